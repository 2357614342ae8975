/*
 * Holds a board to 58 characters of a fixed alphabet by checking wherever characters come in.
 * Parse tests a whole text and builds the board only from symbols that passed, and the throwing
 * constructor relies on it. Indexing and Set test the position before touching the array, and a
 * Set that throws leaves the board unchanged.
 */
#include "engine/board.h"

#include <cstdio>
#include <stdexcept>

namespace zibbo {
namespace {

std::string Describe(char c) {
    char buf[16];
    // Through a signed char, a byte such as 0xe9 would be negative and print as 0xffffffe9. A
    // space is below 0x21, so it shows as byte 0x20.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x21 && byte < 0x7f) {
        std::snprintf(buf, sizeof buf, "'%c'", c);
    } else {
        std::snprintf(buf, sizeof buf, "byte 0x%02x", byte);
    }
    return buf;
}

void CheckPosition(int position) {
    if (position < 0 || position >= Board::kLength) {
        throw std::out_of_range("board position " + std::to_string(position) +
                                " is outside 0 to 57");
    }
}

}  // namespace

bool IsBoardSymbol(char c) {
    if (c >= '1' && c <= '9') {
        return true;
    }
    switch (c) {
        case '.':
        case 'R':
        case 'G':
        case 'P':
        case 'Y':
        case 'T':
        case 'W':
        case 'B':
        case 'M':
        case 'X':
        case 'C':
            return true;
        default:
            return false;
    }
}

Board::Board(std::string_view text) {
    std::string reason;
    std::optional<Board> board = Parse(text, &reason);
    if (!board) {
        throw std::invalid_argument(reason);
    }
    *this = *board;
}

std::optional<Board> Board::Parse(std::string_view text, std::string* reason) {
    // This must come before the loop, which reads text[i] up to index 57 without a bounds check.
    if (text.size() != kLength) {
        if (reason) {
            *reason = "board has " + std::to_string(text.size()) + " characters, expected 58";
        }
        return std::nullopt;
    }
    Board board;
    for (int i = 0; i < kLength; ++i) {
        if (!IsBoardSymbol(text[i])) {
            if (reason) {
                *reason = Describe(text[i]) + " at position " + std::to_string(i) +
                          " is not a board symbol";
            }
            return std::nullopt;
        }
        board.chars_[i] = text[i];
    }
    return board;
}

char Board::operator[](int position) const {
    CheckPosition(position);
    return chars_[position];
}

void Board::Set(int position, char symbol) {
    // With both arguments bad, the position error is the one thrown.
    CheckPosition(position);
    if (!IsBoardSymbol(symbol)) {
        throw std::invalid_argument(Describe(symbol) + " is not a board symbol");
    }
    chars_[position] = symbol;
}

}  // namespace zibbo
