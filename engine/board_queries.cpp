/*
 * Scans fixed stretches of a board, or a text of any length, from left to right. Card slots are
 * taken three characters at a time and judged by IsCardSlot.
 */
#include "engine/board_queries.h"

namespace zibbo {

int CountEmptyHandSlots(const Board& board) {
    int empty = 0;
    for (int offset = kHandRow; offset < kHandRowEnd; offset += 3) {
        if (!IsCardSlot(board.Text(), offset)) {
            ++empty;
        }
    }
    return empty;
}

int CountCardSlots(std::string_view text) {
    int count = 0;
    // An incomplete last slot is visited but not counted: in 26 characters, offset 24 would need
    // index 26.
    for (std::size_t offset = 0; offset < text.size(); offset += 3) {
        if (IsCardSlot(text, static_cast<int>(offset))) {
            ++count;
        }
    }
    return count;
}

int LastCardSlot(std::string_view text) {
    int last = -1;
    for (std::size_t offset = 0; offset < text.size(); offset += 3) {
        if (IsCardSlot(text, static_cast<int>(offset))) {
            last = static_cast<int>(offset);
        }
    }
    return last;
}

int FindPowerUp(const Board& board, char kind) {
    for (int position = kPowerUps; position < kPowerUps + 4; ++position) {
        if (board[position] == kind) {
            return position;
        }
    }
    // No power-up sits at 0, so it can mean none.
    return 0;
}

int FindWildInHand(const Board& board) {
    // Starts at the first slot's symbol, so a hit is at least 2.
    for (int position = kHandRow + 2; position < kHandRowEnd; position += 3) {
        if (board[position] == 'W') {
            return position;
        }
    }
    return 0;
}

}  // namespace zibbo
