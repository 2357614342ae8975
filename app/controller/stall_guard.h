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

    /// Called with each autoplay step's board and the move about to be clicked. Steps that click
    /// nothing are left out of the count.
    Action Observe(const std::string& board, const MoveList& moves);
    void Reset() { *this = StallGuard{}; }

  private:
    std::string board_;
    MoveList moves_;
    int repeats_ = 0;
    bool zoomResetSent_ = false;
    std::string stalledBoard_;
};

}  // namespace zibbo
