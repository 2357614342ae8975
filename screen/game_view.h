#pragma once

#include <span>
#include <vector>

#include "platform/geometry.h"
#include "platform/image.h"
#include "platform/window_system.h"
#include "vision/game_scale.h"

namespace zibbo {

/// The game's picture on its own pixel grid, in which the anchor, the click points and every
/// reading are expressed. At 1:1 it is the window's capture itself; at another scale each
/// rectangle asked for is brought back to the game's grid from the capture when it is asked for,
/// so a step costs what it reads, not the whole window, and no reading can see a pixel left over
/// from an earlier step. Rectangles are in game coordinates, inclusive, as GrabRect takes them.
class GameView {
  public:
    /// `capture` is the window's latest snapshot; `columns` a working table the owner keeps alive.
    GameView(const Image& capture, WindowId window, const GameScale& scale,
             std::vector<int32_t>& columns)
        : capture_(capture), window_(window), scale_(scale), columns_(columns) {}

    /// The size of the whole game-grid picture.
    Size GameSize() const;
    /// GrabRect of the game's picture.
    bool Grab(Rect rect, Image& out) const;
    /// FindResourceInRect in the game's picture: the first of `resourceIds` found, with `found`
    /// in game coordinates; -1 when none is. The rectangle is cut once for all of them.
    int FindFirst(std::span<const int> resourceIds, Point& found, Rect rect,
                  int tolerance = 0) const;
    /// CountColorPixelsInRect in the game's picture.
    int CountColour(Colour colour, Rect rect, int tolerance) const;

  private:
    const Image& capture_;
    WindowId window_;
    const GameScale& scale_;
    std::vector<int32_t>& columns_;
};

}  // namespace zibbo
