#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/board.h"
#include "engine/engine.h"
#include "engine/engine_state.h"
#include "settings/program_settings.h"

namespace zibbo {
namespace {

// A board from its parts, each padded with '.': hand row (24), play row (12), power-ups (4),
// pick screen flag and grid (10), flags 50 to 57 (8).
Board Compose(std::string hand, std::string play = "", std::string powerUps = "",
              std::string pick = "", std::string flags = "") {
    hand.resize(24, '.');
    play.resize(12, '.');
    powerUps.resize(4, '.');
    pick.resize(10, '.');
    flags.resize(8, '.');
    return Board(hand + play + powerUps + pick + flags);
}

const std::string kInPlay = "....X...";
const std::string kInPlayUndo = "....X..X";
const std::string kFlag50Undo = "X......X";
// Hand cards that no other hand card may follow, so the chain search finds nothing.
const std::string kLoners = "RR1GG2";

class ChooseMoveTest : public ::testing::Test {
  protected:
    void SetUp() override { Settings() = ProgramSettings(); }
    Engine engine{1u};
};

struct FlagCase {
    const char* name;
    Board board;
    bool rainbow;
    int lastBefore;
    MoveList moves;
    int lastAfter;
};

// Every case runs played and shown: the same list, and a shown call leaves the last action alone.
TEST_F(ChooseMoveTest, FlagRules) {
    const FlagCase cases[] = {
        {"empty board", Board(), false, 51, {}, 0},
        {"between screens", Compose("RG5RG6", "", "P"), false, 51, {}, 0},
        {"flag 50 beats 52", Compose("", "", "", "", "X.X"), false, 0, {50}, 50},
        {"52 beats 51", Compose("", "", "", "", ".XX"), false, 0, {52}, 52},
        {"51 beats 53", Compose("", "", "", "", ".X.X"), false, 0, {51}, 51},
        {"53 beats pick screen", Compose("", "", "", "XC", "...X"), false, 0, {53}, 53},
        {"pick screen beats 55", Compose("", "", "", "X", ".....X"), false, 0, {40}, 40},
        {"55 beats 56", Compose("", "", "", "", ".....XX"), false, 0, {55}, 55},
        {"56 beats play", Compose("RG5RG6", "", "", "", "....X.X"), false, 0, {56}, 56},
        // Flag 50: with three or more empty hand slots plus-two first, else wild first; the
        // code names the kind, not the slot.
        {"50, 3 empty, P first", Compose("RG1RG2RG3RG4RG5", "", "WP", "", "X"), false, 0, {37}, 36},
        {"50, 2 empty, W first",
         Compose("RG1RG2RG3RG4RG5RG6", "", "WP", "", "X"),
         false,
         0,
         {36},
         37},
        {"50, only W", Compose("", "", "..W", "", "X"), false, 0, {38}, 37},
        {"50, grey plus-two unused", Compose("", "", "B", "", "X"), false, 36, {50}, 50},
        {"50, undo after plus-two, grey wild",
         Compose("", "", "B.M", "", kFlag50Undo),
         false,
         36,
         {57, 57, 38},
         36},
        {"50, undo after plus-two", Compose("", "", "", "", kFlag50Undo), false, 36, {57, 50}, 50},
        {"50, undo for grey wild", Compose("", "", "...M", "", kFlag50Undo), false, 0, {57, 39}, 0},
        {"50, undo shown, nothing to undo",
         Compose("", "", "", "", kFlag50Undo),
         false,
         0,
         {50},
         50},
        {"50, no undo button", Compose("", "", "..M", "", "X"), false, 36, {50}, 50},
        {"50, power-up beats undo", Compose("", "", "..MW", "", kFlag50Undo), false, 36, {39}, 37},
        // In play.
        {"chain card", Compose("RG5YP5", "", "P", "", kInPlay), false, 36, {0}, 0},
        {"plus-two when no card", Compose(kLoners, "", "WBMP", "", kInPlay), false, 0, {39}, 36},
        {"wild in hand slot 3",
         Compose(kLoners + "...P.W", "", "WBM", "", kInPlayUndo),
         false,
         51,
         {11},
         51},
        {"nothing, rainbow off", Compose(kLoners, "", "W", "", kInPlay), false, 51, {}, 0},
        {"nothing, rainbow on", Compose(kLoners, "", "W", "", kInPlay), true, 51, {54}, 54},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().rainbow = c.rainbow;
        for (const bool displayOnly : {false, true}) {
            engine.memory.lastAction = c.lastBefore;
            EXPECT_EQ(engine.ChooseMove(c.board, displayOnly), c.moves);
            EXPECT_EQ(engine.memory.lastAction, displayOnly ? c.lastBefore : c.lastAfter);
        }
    }
}

// r is the engine's rand() % 3; the test draws the same number from the same seed.
TEST_F(ChooseMoveTest, PickScreenTakesRandomCellOfFirstPickableRow) {
    struct Case {
        std::string grid;  // cells 41 to 49
        int firstOfRow;    // expected cell before adding r, or 40
    };
    const Case cases[] = {
        {"CCCCCCCCC", 41}, {"...C.....", 44}, {".CC...C..", 47},  // only a row's first cell counts
        {".CC.CC.CC", 40}, {".........", 40},
    };
    for (const Case& c : cases) {
        for (unsigned seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(c.grid + " seed " + std::to_string(seed));
            SeedRandom(seed);
            const int r = std::rand() % 3;
            const int next = std::rand();
            SeedRandom(seed);
            const int expected = c.firstOfRow == 40 ? 40 : c.firstOfRow + r;
            EXPECT_EQ(engine.ChooseMove(Compose("", "", "", "X" + c.grid), false),
                      MoveList{expected});
            EXPECT_EQ(engine.memory.lastAction, expected);
            // One draw per pick screen, even when no cell is taken: the click jitter draws next.
            EXPECT_EQ(std::rand(), next);
        }
    }
    // Pickable cells without the pick screen flag are not a pick screen.
    EXPECT_EQ(engine.ChooseMove(Compose("", "", "", ".CCCCCCCCC"), false), MoveList{});
}

TEST_F(ChooseMoveTest, UndoFollowsAPlayedPlusTwoAcrossShownHints) {
    const Board plusTwo = Compose(kLoners, "", "..P", "", kInPlay);
    const Board flag52 = Compose("", "", "", "", "..X");
    const Board flag50 = Compose(kLoners, "", "..B", "", kFlag50Undo);

    EXPECT_EQ(engine.ChooseMove(plusTwo, true), MoveList{38});
    EXPECT_EQ(engine.ChooseMove(flag50, false), MoveList{50});  // a shown plus-two is no link

    EXPECT_EQ(engine.ChooseMove(plusTwo, false), MoveList{38});
    EXPECT_EQ(engine.ChooseMove(flag52, true), MoveList{52});
    EXPECT_EQ(engine.ChooseMove(flag50, true), (MoveList{57, 50}));
    EXPECT_EQ(engine.ChooseMove(flag50, false), (MoveList{57, 50}));
    EXPECT_EQ(engine.memory.lastAction, 50);
    EXPECT_EQ(engine.ChooseMove(flag50, false), MoveList{50});  // undone once only
}

TEST_F(ChooseMoveTest, CardStepResetsRainbowState) {
    // A reserve left over from an earlier call never blocks this call's chain search.
    engine.memory.rainbowReserve = {0, 1, 2, 3, 4, 5};
    EXPECT_EQ(engine.ChooseMove(Compose("RG5YP5", "", "", "", kInPlay), false), MoveList{0});
    EXPECT_TRUE(engine.memory.rainbowReserve.empty());

    // Eight cards in hand and play row lift the suspension, seven do not, whatever the setting.
    const Board seven = Compose("RG1RG2RG3RG4RG5", "RG6RG7", "", "", kInPlay);
    const Board eight = Compose("RG1RG2RG3RG4RG5", "RG6RG7RG8", "", "", kInPlay);
    engine.memory.rainbowSuspended = true;
    engine.ChooseMove(seven, false);
    EXPECT_TRUE(engine.memory.rainbowSuspended);
    engine.ChooseMove(eight, true);
    EXPECT_FALSE(engine.memory.rainbowSuspended);
}

TEST_F(ChooseMoveTest, RainbowCardComesFirstAndHoldsItsCardsBack) {
    Settings().rainbow = true;
    engine.memory.lastAction = 36;
    // Four 5s in four colours: the set is complete, so its first card is played even though
    // the chain search would start elsewhere.
    const Board complete = Compose("YY1YY2RG5GY5PR5YP5YY3", "", "", "", kInPlay);
    EXPECT_EQ(engine.ChooseMove(complete, false), MoveList{6});
    EXPECT_EQ(engine.memory.lastAction, 0);

    // Three 5s only: they stay reserved and the chain search plays the others.
    const Board incomplete = Compose("RG5GY5PR5GG1GG2GY3PP4", "", "", "", kInPlay);
    EXPECT_EQ(engine.ChooseMove(incomplete, false), MoveList{9});
    EXPECT_EQ(engine.memory.rainbowReserve.size(), 9u);
    Settings().rainbow = false;
    EXPECT_EQ(engine.ChooseMove(incomplete, false), MoveList{0});
}

}  // namespace
}  // namespace zibbo
