/*
 * Checks the 58-character board text and the queries that read it. A board is one flat string, so
 * a card slot is named by the position of its first character and spans three positions. The tests
 * first pin down which texts Parse, the constructor and Set accept, then run the queries on boards
 * built by Compose. Some queries take a Board and look at a fixed row, while others take plain
 * text, so the caller decides how much of the board is counted.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/board.h"
#include "engine/board_queries.h"

namespace zibbo {
namespace {

// A board from its parts, each padded with '.': hand row (24), play row (12), power-ups (4),
// pick screen flag and grid (10), flags 50 to 57 (8).
Board Compose(std::string hand, std::string play = "", std::string powerUps = "",
              std::string pick = "", std::string flags = "") {
    // resize cuts as well as pads, so a part that is too long loses its tail instead of shifting
    // the parts after it. The widths add up to 24 + 12 + 4 + 10 + 8 = 58.
    hand.resize(24, '.');
    play.resize(12, '.');
    powerUps.resize(4, '.');
    pick.resize(10, '.');
    flags.resize(8, '.');
    return Board(hand + play + powerUps + pick + flags);
}

TEST(EngineBoardTest, RejectsTextThatIsNotABoard) {
    // 6 hand characters, 30 dots and 22 more make 58, which puts the power-ups at 36 and the pick
    // screen flag at 40.
    const std::string good = "RG5YPW" + std::string(30, '.') + "PWBMXC........X...X..X";
    ASSERT_EQ(good.size(), 58u);
    EXPECT_TRUE(Board::Parse(good));

    struct Case {
        std::string text;
        std::string reason;
    };
    // A printable wrong character is quoted in the reason, while a space, a zero byte and 0xff are
    // given in hex.
    const Case cases[] = {
        {"", "board has 0 characters, expected 58"},
        {good.substr(1), "board has 57 characters, expected 58"},
        {good + ".", "board has 59 characters, expected 58"},
        {"r" + good.substr(1), "'r' at position 0 is not a board symbol"},
        {good.substr(0, 57) + "0", "'0' at position 57 is not a board symbol"},
        {good.substr(0, 30) + " " + good.substr(31),
         "byte 0x20 at position 30 is not a board symbol"},
        {good.substr(0, 3) + std::string(1, '\0') + good.substr(4),
         "byte 0x00 at position 3 is not a board symbol"},
        {good.substr(0, 3) + "\xff" + good.substr(4),
         "byte 0xff at position 3 is not a board symbol"},
    };
    for (const Case& c : cases) {
        std::string reason;
        EXPECT_FALSE(Board::Parse(c.text, &reason));
        EXPECT_EQ(reason, c.reason);
        try {
            Board board(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), c.reason);
        }
    }
}

TEST(EngineBoardTest, EmptyBoardAndCheckedAccess) {
    Board board;
    EXPECT_EQ(board.Text(), std::string(58, '.'));
    board.Set(kUndoFlag, 'X');
    EXPECT_EQ(board[57], 'X');
    EXPECT_THROW(board[58], std::out_of_range);
    EXPECT_THROW(board[-1], std::out_of_range);
    EXPECT_THROW(board.Set(58, 'X'), std::out_of_range);
    EXPECT_THROW(board.Set(0, 'x'), std::invalid_argument);
    // The rejected calls above must leave the board as it was.
    EXPECT_EQ(board[57], 'X');
}

TEST(EngineBoardTest, IsCardSlot) {
    struct Case {
        const char* slot;
        bool card;
    };
    // A card needs a symbol and at least one colour on either side, except that a wild needs no
    // colour.
    const Case cases[] = {
        {"R.5", true},  {".G5", true}, {"..5", false}, {"..W", true},
        {"RG.", false}, {"YPT", true}, {"...", false}, {"RGW", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsCardSlot(std::string("RG5") + c.slot, 3), c.card) << c.slot;
    }
    // A slot that runs past the end of the text holds no card.
    EXPECT_FALSE(IsCardSlot("RG5RG", 3));
    EXPECT_FALSE(IsCardSlot("RG5", -3));
    EXPECT_FALSE(IsCardSlot("", 0));
}

TEST(EngineBoardTest, CardSlotCounts) {
    struct Case {
        Board board;
        int emptyHand;
        int cardsInHandAndPlay;
        int lastCard;
    };
    // In the third case "R.5" at 3 and "..W" at 6 are cards, but "..5" and "RG." are not, so six
    // of the eight hand slots count as empty.
    const Case cases[] = {
        {Board(), 8, 0, -1},
        {Compose("RG5"), 7, 1, 0},
        {Compose("..5R.5..WRG.", "", "PWBM"), 6, 2, 6},
        {Compose(std::string(24, '.'), "......YP7"), 8, 1, 30},
        {Compose("RG5GY7PR2YP9RR1GG2YY3PPT", "RG5GY7PR2YP9"), 0, 12, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board.Text());
        EXPECT_EQ(CountEmptyHandSlots(c.board), c.emptyHand);
        EXPECT_EQ(CountCardSlots(c.board.Text().substr(0, 36)), c.cardsInHandAndPlay);
        EXPECT_EQ(LastCardSlot(c.board.Text().substr(0, 36)), c.lastCard);
    }
    // Over the whole board the power-up characters "PWB" read as a card at 36.
    const Board powerUps = Compose("", "", "PWBM");
    EXPECT_EQ(CountCardSlots(powerUps.Text()), 1);
    EXPECT_EQ(LastCardSlot(powerUps.Text()), 36);
    EXPECT_EQ(CountCardSlots("RG5RG"), 1);
}

TEST(EngineBoardTest, FindPowerUpAndWild) {
    // P stands at 38 and 39, and the first one wins. W is missing from the power-ups, and 0 can
    // mean "none" because their positions start at 36.
    const Board board = Compose("RGWYP5..W", "RGW", ".BPP");
    EXPECT_EQ(FindPowerUp(board, 'P'), 38);
    EXPECT_EQ(FindPowerUp(board, 'B'), 37);
    EXPECT_EQ(FindPowerUp(board, 'W'), 0);
    EXPECT_EQ(FindPowerUp(Compose("", "", "MWMW"), 'M'), 36);
    EXPECT_EQ(FindPowerUp(Compose("", "", "MWMW"), 'W'), 37);
    // The result is the position of the W itself, here 2, not the start of its slot.
    EXPECT_EQ(FindWildInHand(board), 2);
    EXPECT_EQ(FindWildInHand(Compose("RG5YP5..W", "RGW")), 8);
    // Only symbol positions of the hand row count; the play row's wild does not.
    EXPECT_EQ(FindWildInHand(Compose("W..", "RGW")), 0);
}

}  // namespace
}  // namespace zibbo
