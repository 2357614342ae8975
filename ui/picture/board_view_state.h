#pragma once

// What the board view shows, apart from the widget: the shown board and the hint point, whose
// arrow lives for exactly one paint.

#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/image.h"

namespace zibbo {

class BoardViewState {
  public:
    /// Starts with the empty board (58 '.') and no hint.
    BoardViewState();

    /// Makes `board` the shown board. A string of another length than 58 is shown as far as it
    /// goes (missing positions read as '.').
    void SetBoard(std::string board);

    /// With a non-empty list whose first entry is a board position 0 to 57, the hint point
    /// becomes that position's point (no hint for 51, 55 and 56); otherwise the hint point is left
    /// as it is, so a hint not yet painted stays.
    void SetHint(const std::vector<int>& moves);

    const std::string& Board() const { return board_; }
    Point HintPoint() const { return hint_; }

    /// The picture of one paint, drawn into `out` (its size kept; an empty `out` becomes the
    /// view's size). The hint arrow is in it, and then the hint point is cleared, so every later
    /// paint shows the board alone until the next SetHint.
    void Paint(Image& out);

  private:
    std::string board_;
    Point hint_;
};

}  // namespace zibbo
