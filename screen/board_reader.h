#pragma once

#include <array>
#include <cstdint>

#include "platform/geometry.h"
#include "vision/game_scale.h"

namespace zibbo {

/// The screen rectangles whose pixels give the card colours, read live from the screen: the hand
/// row's sample line, then the two rows of the play row's samples, for a game with its anchor at
/// (`X`, `Y`) drawn at `scale` in a window whose top-left corner is at `origin` on the screen.
std::array<Rect, 2> LiveColourRects(Point origin, const GameScale& scale, int32_t X, int32_t Y);

/// The card half colour a pixel shows: 'R', 'G', 'P', 'Y', or '.' for none of them. `colour` is
/// 0x00BBGGRR; an unreadable pixel (0xFFFFFFFF) gives '.'.
char ClassifyCardColour(Colour colour);

}  // namespace zibbo
