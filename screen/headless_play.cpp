/*
 * Plays by reading the board from the screen, counting from it, then clicking what the engine
 * chooses; the counters depend on a latch kept between readings.
 */
#include "screen/headless_play.h"

#include "engine/board.h"
#include "screen/locator_state.h"

namespace zibbo {

bool HeadlessPlayer::FindGame(int calls) {
    for (int call = 0; call < calls; ++call) {
        if (screen_.Locate()) {
            return true;
        }
    }
    return false;
}

PlayStep HeadlessPlayer::Step() {
    PlayStep step;
    step.board = Read();
    step.moves = Play(step.board);
    return step;
}

std::string HeadlessPlayer::Read() {
    std::string board = screen_.ReadBoard();
    UpdateCounters(board);
    return board;
}

MoveList HeadlessPlayer::Play(const std::string& board) {
    MoveList moves = engine_.ChooseMove(Board(board), false);
    screen_.PerformMove(moves);
    return moves;
}

void HeadlessPlayer::UpdateCounters(const std::string& board) {
    if (board.size() != std::size_t(kBoardPositions)) {
        return;
    }
    if (board[51] == 'X') {
        // The latch counts an end screen once however many readings it lasts; a reading without
        // the X, with the game in front, rearms it.
        if (gameEndArmed_) {
            gameEndArmed_ = false;
            // A game whose anchor lies in the left third of the window is not counted.
            if (!AnchorInLeftThird) {
                ++games;
            }
            // Tokens are added even when the game itself is not counted; a reading of -1 or 2000
            // adds 0.
            int t = screen_.ReadTokens();
            if (t < 0 || t >= 2000) {
                t = 0;
            }
            tokens += t;
        }
    } else if (!gameEndArmed_ && screen_.IsForeground()) {
        gameEndArmed_ = true;
    }
    if (board[54] == '.') {
        const int b = screen_.ReadBest();
        // With best at 40, a reading of 41 is taken but 150 is ignored.
        if (b > best && b >= 1 && b <= 149) {
            best = b;
        }
    }
}

}  // namespace zibbo
