#pragma once

// Notices autoplay clicking the same move on the same board over and over with nothing changing:
// what a page drawn at another zoom level or desktop scale looks like to the readers (the anchor
// bars still match, the rest does not, and every click lands beside its target).

#include <string>

#include "engine/move_list.h"

namespace zibbo {

class StallGuard {
  public:
    enum class Action {
        kNone,       ///< carry on
        kResetZoom,  ///< first stall: send the browser's zoom reset again, skip this click
        kStop,       ///< the zoom reset did not help: stop autoplay and tell the user
    };

    /// Repeats of one move on one board that make a stall.
    static constexpr int kRepeats = 5;

    /// Asked before a move is clicked: acts instead of the click when the same move on the same
    /// board has already been clicked kRepeats - 1 times in a row without changing anything.
    Action Before(const std::string& board, const MoveList& moves);
    /// Told after a move of which at least one click really went out. Moves that the executor
    /// refused or dropped before any click are left out of the count.
    void Clicked(const std::string& board, const MoveList& moves);
    void Reset() { *this = StallGuard{}; }

  private:
    std::string board_;
    MoveList moves_;
    int repeats_ = 0;
    bool zoomResetSent_ = false;
    std::string stalledBoard_;
};

}  // namespace zibbo
