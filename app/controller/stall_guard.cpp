#include "app/controller/stall_guard.h"

namespace zibbo {

StallGuard::Action StallGuard::Before(const std::string& board, const MoveList& moves) {
    if (moves.empty() || board != board_ || moves != moves_ || repeats_ < kRepeats - 1) {
        return Action::kNone;
    }
    repeats_ = 0;
    if (!zoomResetSent_) {
        zoomResetSent_ = true;
        stalledBoard_ = board;
        return Action::kResetZoom;
    }
    zoomResetSent_ = false;
    return Action::kStop;
}

void StallGuard::Clicked(const std::string& board, const MoveList& moves) {
    if (moves.empty()) {
        return;
    }
    if (board == board_ && moves == moves_) {
        ++repeats_;
        return;
    }
    board_ = board;
    moves_ = moves;
    repeats_ = 1;
    // A move on another board after the zoom reset is progress. The stalled board itself (read
    // again once the anchor is found at the same wrong scale) is not.
    if (zoomResetSent_ && board != stalledBoard_) {
        zoomResetSent_ = false;
    }
}

}  // namespace zibbo
