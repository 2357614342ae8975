#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/board.h"
#include "engine/card_search.h"
#include "engine/chain_search_reference.h"
#include "engine/engine_state.h"

namespace zibbo {
namespace {

// A board from its hand row and play row, each padded with '.', in play.
Board Compose(std::string hand, std::string play = "") {
    hand.resize(24, '.');
    play.resize(12, '.');
    return Board(hand + play + std::string(14, '.') + "....X...");
}

std::vector<std::int32_t> Reserve(std::initializer_list<int> slots) {
    std::vector<std::int32_t> entries;
    for (const int s : slots) {
        entries.insert(entries.end(), {s, s + 1, s + 2});
    }
    return entries;
}

class CardSearchTest : public ::testing::Test {
  protected:
    EngineMemory memory;
};

TEST_F(CardSearchTest, CardsMatch) {
    struct Case {
        const char* cards;  // card i at 0, card j at 3
        bool match;
    };
    const Case cases[] =
        {
            {"RG5RY7", true},  {"RG5YR7", true},  {"GR5RY7", true},
            {"YG5RG7", true},  {"RG5YP5", true},  {"RGWYP7", true},
            {"RG5YPW", true},  {"RG5YP7", false}, {".G5.Y7", true},  // '.' colours are equal
            {"R.5GY7", false},  // but '.' never equals a colour
            {"RG.RY7", true},   // card i is not tested for being a card
            {"RG5RY.", false},  // card j is
            {"RG5..W", true},
        };
    for (const Case& c : cases) {
        EXPECT_EQ(CardsMatch(0, 3, c.cards, memory), c.match) << c.cards;
    }
    EXPECT_FALSE(CardsMatch(3, 6, "RG5RY7", memory));  // j past the end
    EXPECT_FALSE(CardsMatch(6, 3, "RG5RY7", memory));  // i past the end
    EXPECT_FALSE(CardsMatch(-3, 3, "RG5RY7", memory));
    memory.rainbowReserve = Reserve({3});
    EXPECT_FALSE(CardsMatch(0, 3, "RG5RY7", memory));
    EXPECT_FALSE(CardsMatch(3, 0, "RY7RG5", memory));
}

TEST_F(CardSearchTest, ChainLengthCountsTheLongestSequenceAfterA) {
    // RR1 -> RG2 (red) -> GG3 (green) -> YY3 (symbol); nothing else links.
    const std::string line = std::string("RR1RG2GG3YY3") + std::string(12, '.');
    EXPECT_EQ(ChainLength(line, 0, 3, memory), 3);
    EXPECT_EQ(ChainLength(line, 3, 6, memory), 2);  // RG2 is played, so GG3 only reaches YY3
    EXPECT_EQ(ChainLength(line, 6, 9, memory), 1);
    // b holds no card: the search starts from the next card after it.
    EXPECT_EQ(ChainLength(std::string("......RG2GG3") + std::string(12, '.'), 0, 3, memory), 2);
    // Eight cards that all match: every card once.
    std::string alike;
    for (int k = 0; k < 8; ++k) {
        alike += "RG5";
    }
    EXPECT_EQ(ChainLength(alike, 0, 3, memory), 7);
}

TEST_F(CardSearchTest, ClearHandWildsOnlyTouchesHandSymbols) {
    EXPECT_EQ(ClearHandWilds(std::string("RG....W..") + std::string(15, '.') + "RGW"),
              std::string("RG....W..") + std::string(15, '.') + "RGW");
    EXPECT_EQ(ClearHandWilds("RGW"), "RG.");
}

TEST_F(CardSearchTest, PickChainStart) {
    struct Case {
        const char* name;
        const char* hand;
        const char* play;
        std::vector<std::int32_t> reserve;
        int start;
    };
    const Case cases[] = {
        {"symbols match, tie keeps the left", "RG5YP5", "", {}, 0},
        {"no match", "RG5YP7", "", {}, -1},
        {"single card without play row", "RG5", "", {}, -1},
        {"only slot 1 follows the play card", "RG5PR2", "YP7", {}, 3},
        {"rightmost play card anchors", "RR5GY6", "RR1GG2", {}, 3},
        {"play card after a gap anchors", "RR5GY6", "......GG2", {}, 3},
        {"wild in hand never starts", "RGWYP7", "", {}, -1},
        {"wild in hand is not a link", "RR1RGWGG2", "", {}, -1},
        {"wild play card lets any start", "RG5YP7YY9", "..W", {}, 3},
        {"longer chain beats the left", "RR1GG2GY3YY4", "", {}, 3},
        {"no hand card follows the play card", "RG5", "YP7", {}, -1},
        {"reserved hand cards are skipped", "RG5RY5GG1", "", Reserve({0, 3}), -1},
        // The anchor sits at offset 24 of the working text, so a reserved play-row slot 0
        // blocks it even though the anchor is the card at 30.
        {"reserved slot 24 blocks any anchor", "YP3", "RG5...YY7", Reserve({24}), -1},
        {"same without the reserve", "YP3", "RG5...YY7", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        memory.rainbowReserve = c.reserve;
        EXPECT_EQ(PickChainStart(Compose(c.hand, c.play), memory), c.start);
    }
}

TEST_F(CardSearchTest, PickRainbowCard) {
    struct Case {
        const char* name;
        const char* hand;
        const char* play;
        int card;
        std::vector<std::int32_t> reserve;
        bool suspended;
    };
    const Case cases[] = {
        {"complete set, empty play row", "RG5GY5PR5YP5RR1GG2YY3", "", 0, Reserve({0, 3, 6, 9}),
         false},
        // (R,G) qualifies through G but records R, so (G,.) still counts as new.
        {"right colour records the left", "RY5RG5G.5PP5RR1GG2YY3", "", 0, Reserve({0, 3, 6, 9}),
         false},
        {"three of four stay reserved", "RG5GY5PR5RR1GG2YY3PP4", "", -1, Reserve({0, 3, 6}), false},
        {"ties take the first card's symbol", "RG7RG5GY7GY5PR7PR5YP7YP5", "", 0,
         Reserve({0, 6, 12, 18}), false},
        {"six cards, empty play row", "RG5GY5PR5YP5RR1GG2", "", -1, {}, true},
        {"few cards but a play card", "GY5", "RG5", -1, {}, false},
        // Play card with the set's symbol: the first reserved hand card.
        {"play card has the symbol", "RR1GY5PR5YP5", "RG5", 3, Reserve({3, 6, 9, 24}), false},
        // Otherwise left against left, right against right: (G,Y) does not match (Y,P) here.
        {"play card's colour, same side", "RG5GY5PR5YP5", "YP7", 9, Reserve({0, 3, 6, 9}), false},
        {"play-row card of the set", "GY5PR5YP5", "RG5R.7", 24, Reserve({0, 3, 6, 24}), false},
        {"no same-side colour", "RY5RG5G.5PP5", ".R7", -1, Reserve({0, 3, 6, 9}), false},
        {"every card collected", "GY5PR5", "RG5", -1, {}, false},
        {"all four in the play row", "", "RG5GY5PR5YP5", -1, {}, false},
        {"four in the play row and more", "GG1", "RG5GY5PR5YP5", -1, Reserve({24, 27, 30, 33}),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        memory = {};
        EXPECT_EQ(PickRainbowCard(Compose(c.hand, c.play), memory), c.card);
        EXPECT_EQ(memory.rainbowReserve, c.reserve);
        EXPECT_EQ(memory.rainbowSuspended, c.suspended);
    }
}

TEST_F(CardSearchTest, SuspendedRainbowSearchDoesNothing) {
    memory.rainbowSuspended = true;
    EXPECT_EQ(PickRainbowCard(Compose("RG5GY5PR5YP5RR1GG2YY3"), memory), -1);
    EXPECT_TRUE(memory.rainbowReserve.empty());
}

// The chain search remembers the chains it has measured; it must answer exactly as the plain
// exhaustive search does, ties included, on every kind of board.
TEST_F(CardSearchTest, PickChainStartAgreesWithThePlainSearch) {
    // The worst cases: eight cards that all follow each other, so every ordering is a chain.
    std::vector<Board> boards = {
        Compose("RG5RG5RG5RG5RG5RG5RG5RG5"),
        Compose("RG5RG5RG5RG5RG5RG5RG5RG5", "PP9......RG3"),
        Compose("RG1RY2RP3GR4YR5PR6RR7RGT", "..W"),
        Compose("R.5.G5R.5..WR.7.R5R.1G.2", "YY1"),
    };
    // Random boards from a small alphabet, so that most cards link and chains run long; some
    // slots empty or wild, some play rows empty.
    std::mt19937 random(2024);
    const std::string colours = "RGPY.";
    const std::string symbols = "1234T5W.";
    const auto card = [&](bool hand) {
        std::string c;
        c += colours[random() % (hand ? 4 : 5)];
        c += colours[random() % 5];
        c += symbols[random() % (hand && random() % 4 ? 6 : symbols.size())];
        return c;
    };
    for (int n = 0; n < 1000; ++n) {
        std::string hand;
        std::string play;
        for (int slot = 0; slot < 8; ++slot) {
            hand += random() % 8 ? card(true) : "...";
        }
        for (int slot = 0, count = int(random() % 5); slot < count; ++slot) {
            play += card(false);
        }
        boards.push_back(Compose(hand, play));
    }
    for (std::size_t n = 0; n < boards.size(); ++n) {
        memory.rainbowReserve.clear();
        if (n % 7 == 3) {
            memory.rainbowReserve = Reserve({int(n % 8) * 3, int(n % 3) * 3 + 24});
        }
        ASSERT_EQ(PickChainStart(boards[n], memory), PickChainStartReference(boards[n], memory))
            << std::string(boards[n].Text()) << " reserve " << memory.rainbowReserve.size();
    }
}

}  // namespace
}  // namespace zibbo
