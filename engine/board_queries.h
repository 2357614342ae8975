#pragma once

#include <cstddef>
#include <string_view>

#include "engine/board.h"

namespace zibbo {

// Queries on a board or on a leading part of one (a "text": the hand row, hand and play rows,
// or the chain search's working text). Offsets are board positions. A text shorter than an
// offset's three characters simply holds no card there.

/// True when the slot at offset .. offset + 2 holds a card: the symbol is not '.' and either it
/// is 'W' (a wild whose colours were not read) or at least one colour is not '.'.
inline bool IsCardSlot(std::string_view text, int offset) {
    if (offset < 0 || static_cast<std::size_t>(offset) + 2 >= text.size()) {
        return false;
    }
    const char symbol = text[offset + 2];
    return symbol != '.' && (symbol == 'W' || text[offset] != '.' || text[offset + 1] != '.');
}

/// Hand slots (0, 3, ..., 21) that hold no card: 0 to 8.
int CountEmptyHandSlots(const Board& board);

/// Slots at offsets 0, 3, 6, ... below the text's length that hold a card.
int CountCardSlots(std::string_view text);

/// The largest slot offset that holds a card, or -1.
int LastCardSlot(std::string_view text);

/// The first power-up position of 36 to 39 that holds `kind` ('P', 'W' or 'M'), or 0.
int FindPowerUp(const Board& board, char kind);

/// The first hand symbol position of 2, 5, ..., 23 that holds a wild 'W', or 0.
int FindWildInHand(const Board& board);

}  // namespace zibbo
