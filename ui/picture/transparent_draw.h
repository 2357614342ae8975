#pragma once

// Drawing pictures onto the project's Image. Coordinates are image pixels from the top-left
// corner; whatever falls outside the target is cut off, and nothing outside the source is read.

#include "platform/geometry.h"
#include "platform/image.h"

namespace zibbo {

/// The one transparent colour of the sprites: pure white. (254, 255, 255) and every other colour
/// is drawn.
inline constexpr Colour kTransparentColour = MakeColour(255, 255, 255);

/// Draws `sprite` with its top-left corner at (x, y) of `target`, in its natural size, leaving
/// the target unchanged wherever the sprite is pure white. An empty sprite draws nothing.
void DrawTransparent(Image& target, const Image& sprite, int x, int y);

/// Copies `source` 1:1 to (x, y) of `target`, every pixel, cut to the target.
void DrawOpaque(Image& target, const Image& source, int x, int y);

/// Fills all of `target` (its size is kept) from `source`, target pixel (tx, ty) taking source
/// pixel (sx + tx, sy + ty). Where that lies outside the source the nearest source pixel on its
/// edge is used instead (past the right edge: the last column), so a view wider than what is left
/// of the skin continues the skin's edge. An empty source leaves the target unchanged.
void CopyFromClamped(Image& target, const Image& source, int sx, int sy);

}  // namespace zibbo
