#pragma once

// The board view's picture: a board state string (and, for one paint, the spot of a hint) drawn
// with the view's own small pictures over the skin. Plain C++ so that tools and tests make
// exactly the picture the window shows.

#include <string_view>

#include "platform/geometry.h"
#include "platform/image.h"

namespace zibbo {

/// The view's size on screens above 96 dots per inch; the picture is made at any size.
inline constexpr Size kBoardViewSize{220, 180};

/// The hint point that means "no hint".
inline constexpr Point kNoHint{-1, -1};

/// Where the view draws board position `position` (0 to 57), in view pixels from its top-left
/// corner: the top-left corner of the position's picture and the spot a hint arrow marks. The
/// three positions of a card slot share one point. Positions 51, 55, 56 and any number outside
/// 0 to 57 give kNoHint: nothing is drawn there and no hint is shown for them.
Point BoardPositionPoint(int position);

/// Draws `board` as the view shows it into `out`, whose size is kept (an empty `out` becomes
/// kBoardViewSize). The background is the skin from its pixel (11, 11); past the skin's right or
/// bottom edge its last column or row is repeated. With `hint` at or right of and below (0, 0)
/// the red arrow is drawn first, at (hint.x, hint.y - 12), so cards cover its lower part.
///
/// A board shorter than 58 characters reads as '.' at the missing positions; characters past
/// position 57 are ignored. A missing picture draws nothing.
void DrawBoardPicture(std::string_view board, Point hint, Image& out);

}  // namespace zibbo
