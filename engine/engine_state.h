#pragma once

#include <cstdint>
#include <vector>

namespace zibbo {

/// The engine's memory between calls, kept by its Engine; never saved.
struct EngineMemory {
    /// Code of the last action chosen in a played (not merely shown) call: 36 plus-two power-up,
    /// 37 wild power-up, 40..56 that board position, 0 a card or nothing to do.
    std::int32_t lastAction = 0;
    /// While true the rainbow search answers -1 at once.
    bool rainbowSuspended = false;
    /// Board positions held back for a rainbow set: each reserved card adds s, s + 1, s + 2.
    std::vector<std::int32_t> rainbowReserve;
};

}  // namespace zibbo
