/*
 * Stores the board and a pending hint point between paints; Paint passes both to DrawBoardPicture
 * and then drops the hint.
 */
#include "ui/picture/board_view_state.h"

#include <utility>

#include "ui/picture/board_picture.h"

namespace zibbo {

BoardViewState::BoardViewState() : board_(58, '.'), hint_(kNoHint) {}

void BoardViewState::SetBoard(std::string board) {
    board_ = std::move(board);
}

void BoardViewState::SetHint(const std::vector<int>& moves) {
    if (!moves.empty() && moves.front() >= 0 && moves.front() <= 57) {
        // Positions 51, 55 and 56 store kNoHint, replacing a hint still waiting.
        hint_ = BoardPositionPoint(moves.front());
    }
}

void BoardViewState::Paint(Image& out) {
    DrawBoardPicture(board_, hint_, out);
    hint_ = kNoHint;
}

}  // namespace zibbo
