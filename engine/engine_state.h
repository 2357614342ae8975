#pragma once

#include <cstdint>
#include <vector>

namespace zibbo {

// The engine's memory between calls. Plain process-wide values, touched only by the
// user-interface thread; never saved.

/// Code of the last action chosen in a played (not merely shown) call: 36 plus-two power-up,
/// 37 wild power-up, 40..56 that board position, 0 a card or nothing to do.
extern std::int32_t LastAction;

/// While true the rainbow search answers -1 at once.
extern bool RainbowSuspended;

/// Board positions held back for a rainbow set: each reserved card adds s, s + 1, s + 2.
extern std::vector<std::int32_t> RainbowReserve;

/// Back to the start-up state: 0, false, empty.
void ResetEngineState();

}  // namespace zibbo
