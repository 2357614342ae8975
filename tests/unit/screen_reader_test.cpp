// The board and counter readers on synthetic screens: small made-up templates stand in for the
// built-in pictures and are painted where the readers look for them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/fake/fake_desktop.h"
#include "screen/board_reader.h"
#include "screen/counter_reader.h"
#include "screen/game_screen.h"
#include "settings/program_settings.h"
#include "vision/imaging.h"
#include "vision/template_override.h"

namespace zibbo {
namespace {

constexpr Colour kWhite = MakeColour(255, 255, 255);
constexpr Colour kBlack = MakeColour(0, 0, 0);
constexpr int X = 1000;  // the anchor point of every scene
constexpr int Y = 300;

// Every picture the readers compare with; a test replaces the ones its scene shows.
constexpr int kReaderTemplates[] = {
    157, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 183, 184, 185, 186, 187, 188, 189,
    190, 191, 192, 193, 203, 205, 222, 223, 226, 229, 230, 231, 232, 233, 234, 235, 236, 237, 238,
    239, 240, 241, 242, 243, 245, 246, 249, 250, 251, 252, 253, 254, 255, 256, 257, 258};

// A picture of the given size whose pixels follow a pattern unique to `seed`.
Image Pattern(int width, int height, unsigned seed, Colour on, Colour off) {
    Image picture(width, height, off);
    unsigned state = seed * 2654435761u + 12345u;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state = state * 1103515245u + 12345u;
            if ((state >> 16) % 3 == 0) {
                picture.Set(x, y, on);
            }
        }
    }
    return picture;
}

// A glyph as the counter fonts draw it: the top row is full, so the digit has no gap column.
Image Digit(int width, int height, unsigned seed, Colour colour) {
    Image picture = Pattern(width, height, seed, colour, kBlack);
    for (int x = 0; x < width; ++x) {
        picture.Set(x, 0, colour);
    }
    return picture;
}

Image Recolour(const Image& picture, Colour from, Colour to) {
    Image out = picture;
    for (int y = 0; y < out.Height(); ++y) {
        for (int x = 0; x < out.Width(); ++x) {
            if (out.At(x, y) == from) {
                out.Set(x, y, to);
            }
        }
    }
    return out;
}

class ReaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallBackend(&desk);
        for (int id : kReaderTemplates) {
            overrides.push_back(std::make_unique<ScopedTemplateOverride>(id, Image()));
        }
        game = desk.AddWindow("game", "Chromium", {0, 0, 1600, 1000});
        const Image& bar = LoadTemplateBitmap(998);
        ASSERT_FALSE(bar.Empty());
        desk.Paint(game, {X - bar.Width() / 2, Y - bar.Height() / 2}, bar);
        desk.FillRect(game, {X + 35, Y - 8, X + 140, Y + 10}, MakeColour(33, 33, 33));
        desk.FillRect(game, {X + 20, Y + 12, X + 30, Y + 28}, MakeColour(255, 150, 0));
    }
    void TearDown() override {
        while (!overrides.empty()) {
            overrides.pop_back();
        }
        Settings() = ProgramSettings{};
        InstallBackend(nullptr);
    }

    // Makes `picture` the template `id` and paints it with its top-left corner at `at`.
    void Show(int id, const Image& picture, Point at) {
        overrides.push_back(std::make_unique<ScopedTemplateOverride>(id, picture));
        desk.Paint(game, at, picture);
    }
    void Use(int id, const Image& picture) {
        overrides.push_back(std::make_unique<ScopedTemplateOverride>(id, picture));
    }
    void Dot(int x, int y, Colour c) { desk.FillRect(game, {x, y, x, y}, c); }

    // Locates through the region cycle, as the monitor timer does before a reading.
    void Find(GameScreen& screen) {
        for (int i = 0; i < 6 && !screen.Locate(); ++i) {
        }
        ASSERT_TRUE(screen.IsValid());
        ASSERT_EQ(screen.anchorX, X);
        ASSERT_EQ(screen.anchorY, Y);
    }

    FakeDesktop desk{{1920, 1080}};
    WindowId game = kNoWindow;
    std::vector<std::unique_ptr<ScopedTemplateOverride>> overrides;
};

TEST(CardColourTest, FirstRuleWithinItsDistanceWins) {
    struct Case {
        int r, g, b;
        char expected;
    };
    const Case cases[] = {
        {250, 140, 90, 'R'},  {240, 180, 80, 'R'},  // red wins over yellow
        {202, 141, 88, 'Y'},                        // 50 away is not within 50
        {86, 232, 73, 'G'},   {222, 71, 228, 'P'}, {255, 229, 72, 'Y'},
        {255, 255, 255, '.'}, {0, 0, 0, '.'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassifyCardColour(MakeColour(c.r, c.g, c.b)), c.expected)
            << c.r << "," << c.g << "," << c.b;
    }
    EXPECT_EQ(ClassifyCardColour(0xFFFFFFFFu), '.');
}

TEST_F(ReaderTest, NoGameReadsTheEmptyBoard) {
    desk.Destroy(game);
    GameScreen screen;
    EXPECT_EQ(screen.ReadBoard(), std::string(58, '.'));
    EXPECT_EQ(screen.ReadTokens(), 0);
    EXPECT_EQ(screen.ReadBest(), 0);
}

TEST_F(ReaderTest, ReadsCardsPowerUpsAndThePlayScreen) {
    const Image one = Pattern(17, 17, 1, kBlack, kWhite);
    const Image two = Pattern(17, 17, 2, kBlack, kWhite);
    const Image wild = Pattern(17, 17, 3, kBlack, kWhite);
    // Hand slot 0 at (X - 518, Y + 259): red and green halves, the glyph of 1 (which 7 shares).
    Show(161, one, {X - 518 - 11, Y + 259 - 8});
    Use(167, one);
    Dot(X - 518 - 17, Y + 259, MakeColour(252, 141, 88));
    Dot(X - 518 + 16, Y + 259, MakeColour(86, 232, 73));
    // Hand slot 1: a wild whose halves show no card colour.
    Show(160, wild, {X - 450 - 11, Y + 259 - 8});
    // Play slot 0 at (X - 530, Y + 89): purple and yellow, the play-row glyph of 2.
    Show(185, two, {X - 530 - 8, Y + 89 - 8});
    Dot(X - 530 - 2, Y + 89 - 34, MakeColour(222, 71, 228));
    Dot(X - 530 + 13, Y + 89 + 1, MakeColour(255, 229, 72));
    // Power-ups: slot 0 shows the blue and the grey plus-two picture, slot 1 the wild's green,
    // slot 2 the grey wild, slot 3 the part of the grey plus-two without blue.
    Image plusTwoGrey = Pattern(32, 27, 4, MakeColour(90, 90, 90), MakeColour(200, 200, 200));
    plusTwoGrey.Set(7, 7, MakeColour(42, 115, 246));
    Show(223, plusTwoGrey, {X - 520, Y + 137});
    Dot(X - 450 + 7, Y + 137 + 7, MakeColour(37, 239, 127));
    Show(222, Pattern(35, 24, 5, MakeColour(90, 90, 90), MakeColour(200, 200, 200)),
         {X - 145 - 10, Y + 137 - 5});
    desk.Paint(game, {X - 83 - 16, Y + 137 - 10}, plusTwoGrey);
    // In play, with the play-again picture and the undo button also on screen.
    Show(232, Pattern(17, 17, 6, kBlack, kWhite), {X - 313 - 1, Y + 325 - 1});
    Show(230, Pattern(37, 27, 7, kBlack, kWhite), {X - 257 - 10, Y + 257 - 5});
    Show(246, Pattern(15, 15, 8, kBlack, kWhite), {X - 219, Y + 347});

    GameScreen screen;
    Find(screen);
    const std::string board = screen.ReadBoard();
    EXPECT_EQ(board.substr(0, 24), "RG1..W" + std::string(18, '.'));
    EXPECT_EQ(board.substr(24, 12), "PY2" + std::string(9, '.'));
    EXPECT_EQ(board.substr(36, 4), "PWMB");
    EXPECT_EQ(board.substr(40), std::string("..........") + "....X..X");
    EXPECT_EQ(board.size(), 58u);

    Settings().UsePowerUps = false;
    Settings().UseUndos = false;
    const std::string without = screen.ReadBoard();
    EXPECT_EQ(without.substr(36, 4), "....");
    EXPECT_EQ(without[57], '.');
}

TEST_F(ReaderTest, ReadsTheScreensBetweenPlays) {
    // The pick screen with one pickable box, the OK button, the picture of flag 56.
    Show(203, Pattern(17, 17, 10, kBlack, kWhite), {X - 313 - 1, Y + 325 - 1});
    Show(205, Pattern(50, 38, 11, kBlack, kWhite), {X - 242 - 25, Y + 83 - 19});
    const Image ok = Pattern(45, 40, 12, kBlack, MakeColour(120, 200, 120));
    Show(233, ok, {X - 300, Y + 230});
    Show(245, Pattern(17, 17, 13, kBlack, kWhite), {X - 287 - 1, Y + 404 - 1});

    GameScreen screen;
    Find(screen);
    const std::string board = screen.ReadBoard();
    // The anchor's own bar, with orange below it, is no play-again button without the end
    // screen's numbers.
    EXPECT_EQ(board.substr(40), std::string("X.C.......") + "....." + "XX" + ".");
    EXPECT_EQ(screen.clickPoints[51], (Point{X - 250, Y + 264}));
    EXPECT_EQ(screen.clickPoints[55], (Point{X - 300 + 22, Y + 230 + 20}));

    // The pickable box without the pick marker is not read.
    Use(203, Image());
    EXPECT_EQ(screen.ReadBoard().substr(40, 10), "..........");
}

TEST_F(ReaderTest, PlayAgainPictureKeepsTheAnchorsClickPoint) {
    Show(230, Pattern(37, 27, 7, kBlack, kWhite), {X - 257 - 10, Y + 257 - 5});
    GameScreen screen;
    Find(screen);
    EXPECT_EQ(screen.ReadBoard()[51], 'X');
    EXPECT_EQ(screen.clickPoints[51], (Point{X - 250, Y + 264}));
}

TEST_F(ReaderTest, InPlayHidesTheOtherScreenFlags) {
    Show(232, Pattern(17, 17, 6, kBlack, kWhite), {X - 313 - 1, Y + 325 - 1});
    Show(233, Pattern(45, 40, 12, kBlack, kWhite), {X - 300, Y + 230});
    GameScreen screen;
    Find(screen);
    EXPECT_EQ(screen.ReadBoard().substr(50, 7), "....X..");
}

class CounterTest : public ReaderTest {
  protected:
    void SetUp() override {
        ReaderTest::SetUp();
        for (int d = 0; d < 10; ++d) {
            tokenDigits[d] = Digit(8, 13, 100 + d, kWhite);
            bestDigits[d] = Digit(9, 23, 200 + d, kBestGreen);
            Use(kTokenDigitPictures[d], tokenDigits[d]);
            Use(kBestDigitPictures[d], bestDigits[d]);
        }
        desk.FillRect(game, {X - 280, Y + 190, X - 215, Y + 230}, kBlack);
        desk.FillRect(game, {X - 460, Y + 340, X - 380, Y + 395}, kBlack);
    }
    // Paints token digits at the given strip columns.
    void Tokens(const std::vector<std::pair<int, Image>>& digits) {
        for (const auto& [column, picture] : digits) {
            desk.Paint(game, {X - 263 + column, Y + 204}, picture);
        }
    }

    static constexpr Colour kBestGreen = MakeColour(167, 228, 96);
    Image tokenDigits[10];
    Image bestDigits[10];
};

TEST_F(CounterTest, ReadsTokenDigitsLeftToRight) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, Image>> digits;
        int expected;
    };
    const Image unknown(8, 13, kWhite);
    const Image nearWhite = Recolour(tokenDigits[7], kWhite, MakeColour(254, 255, 255));
    const Case cases[] = {
        {"125", {{2, tokenDigits[1]}, {11, tokenDigits[2]}, {20, tokenDigits[5]}}, 125},
        {"unknown middle digit", {{2, tokenDigits[1]}, {11, unknown}, {20, tokenDigits[5]}}, 15},
        {"first digit on the left edge", {{0, tokenDigits[3]}, {11, tokenDigits[9]}}, 9},
        {"not exactly white", {{2, nearWhite}}, 0},
        {"no digits", {}, 0},
    };
    GameScreen screen;
    Find(screen);
    for (const Case& c : cases) {
        desk.FillRect(game, {X - 263, Y + 204, X - 232, Y + 217}, kBlack);
        Tokens(c.digits);
        ASSERT_TRUE(screen.Locate()) << c.what;
        EXPECT_EQ(screen.ReadTokens(), c.expected) << c.what;
    }
}

// Without its button's picture the end screen is known by the anchor's bar and its own numbers
// (a shown 0 among them); the bar alone, where nothing else matched, is no game end.
TEST_F(CounterTest, TheBarIsThePlayAgainBarOnlyBesideTheEndScreensNumbers) {
    GameScreen screen;
    Find(screen);
    EXPECT_EQ(screen.ReadBoard(), std::string(58, '.'));
    EXPECT_EQ(screen.locator.failure, LocateFailure::kUnrecognised);
    Tokens({{2, tokenDigits[0]}});
    const std::string board = screen.ReadBoard();
    EXPECT_EQ(board[51], 'X');
    EXPECT_EQ(screen.clickPoints[51], (Point{X + 90, Y}));
    EXPECT_EQ(screen.locator.failure, LocateFailure::kNone);
}

TEST_F(CounterTest, ReadsBestDigitsWithinTheirTolerance) {
    // (200, 200, 150) lies within 100 of the best digits' green on every channel.
    const Colour pale = MakeColour(200, 200, 150);
    desk.Paint(game, {X - 443 + 2, Y + 357}, Recolour(bestDigits[4], kBestGreen, pale));
    desk.Paint(game, {X - 443 + 13, Y + 357}, bestDigits[9]);
    GameScreen screen;
    Find(screen);
    EXPECT_EQ(screen.ReadBest(), 49);
    EXPECT_EQ(screen.ReadTokens(), 0);
    screen.anchorX = 0;
    EXPECT_EQ(screen.ReadBest(), 0);
}

}  // namespace
}  // namespace zibbo
