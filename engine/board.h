#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zibbo {

// Board positions. A card slot is three characters: left colour, right colour, symbol.
inline constexpr int kHandRow = 0;      // 8 card slots, slot k at 3k .. 3k + 2
inline constexpr int kHandRowEnd = 24;  // one past the hand row
inline constexpr int kPlayRow = 24;     // 4 card slots, slot k at 24 + 3k .. 26 + 3k
inline constexpr int kPlayRowEnd = 36;  // one past the play row
inline constexpr int kPowerUps = 36;    // 4 power-up slots, 36 .. 39
inline constexpr int kPickScreenFlag = 40;
inline constexpr int kPickGrid = 41;  // 3 x 3 cells row by row, cell r,c at 41 + 3r + c
inline constexpr int kScreenFlag50 = 50;
inline constexpr int kPlayAgainFlag = 51;
inline constexpr int kScreenFlag52 = 52;
inline constexpr int kScreenFlag53 = 53;
inline constexpr int kInPlayFlag = 54;
inline constexpr int kOkFlag = 55;
inline constexpr int kScreenFlag56 = 56;
inline constexpr int kUndoFlag = 57;

/// True for every character a board state string may hold: '.', the colours R G P Y, the
/// symbols 1-9 T W, the power-up kinds P W B M, the flag X and the pickable cell C.
bool IsBoardSymbol(char c);

/// One reading of the game screen: exactly 58 characters of the board alphabet, positions 0 to
/// 57 as the constants above lay them out. The type cannot hold a string of another length or
/// a character outside the alphabet, so the engine never reads past the end of a board.
class Board {
  public:
    static constexpr int kLength = 58;

    /// The empty board: 58 '.' (nothing recognised, every flag clear).
    Board() { chars_.fill('.'); }

    /// Throws std::invalid_argument, with the reason Parse() gives, when `text` is not a board.
    explicit Board(std::string_view text);

    /// The board that `text` spells, or nothing; `reason` (when given) then says what is wrong.
    static std::optional<Board> Parse(std::string_view text, std::string* reason = nullptr);

    /// Character at `position` (0 to 57); throws std::out_of_range outside that.
    char operator[](int position) const;

    /// Throws std::out_of_range for a bad position, std::invalid_argument for a bad symbol.
    void Set(int position, char symbol);

    std::string_view Text() const { return {chars_.data(), chars_.size()}; }

    friend bool operator==(const Board&, const Board&) = default;

  private:
    std::array<char, kLength> chars_;
};

}  // namespace zibbo
