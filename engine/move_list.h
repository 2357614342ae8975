#pragma once

#include <cstdint>
#include <vector>

namespace zibbo {

/// The engine's answer: 0 to 3 board positions to click, in order; empty means nothing to do.
/// Hand positions 0..23 click that hand card, 24..30 a play-row card, 36..39 a power-up,
/// 40..49 the pick screen, 50..57 the screen, button or undo that flag reports.
using MoveList = std::vector<std::int32_t>;

}  // namespace zibbo
