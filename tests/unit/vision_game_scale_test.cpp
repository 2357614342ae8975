// The game's scale measured from its anchor, and the capture brought back to the game's grid.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "vision/game_scale.h"
#include "vision/image_file.h"
#include "vision/imaging.h"

namespace zibbo {
namespace {

// A game picture with the anchor at (X, Y) = (300, 60): the yellow bar with its orange edge and
// the dark score bar in the header, cards of the game's sizes in different colours placed one or
// a few pixels apart, whose outlines give the game's pixel edges, and rows of bars 17 pixels
// apart across and down. As in the game's own picture, edges fall on columns and rows of every
// remainder by ten: at scale 1.1 a phase a tenth of a pixel off shows only at those of one.
Image GamePicture() {
    Image game(640, 480, MakeColour(24, 64, 56));
    constexpr int X = 300;
    constexpr int Y = 60;
    uint32_t seed = 12345;
    const auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int top = 110; top + 80 < game.Height(); top += 81 + int(next(3))) {
        for (int left = 1; left + 55 < game.Width(); left += 55 + int(next(4))) {
            game.FillRect(left, top, left + 54, top + 77,
                          MakeColour(uint8_t(next(256)), uint8_t(next(256)), 90));
            game.FillRect(left + 14, top + 28, left + 35, top + 49, MakeColour(250, 248, 240));
        }
    }
    for (int left = 3; left + 9 < game.Width(); left += 17) {
        game.FillRect(left, 95, left + 8, 107, MakeColour(200, uint8_t(left / 3), 70));
    }
    game.FillRect(440, 100, 500, 470, MakeColour(30, 40, 60));
    for (int top = 104; top + 9 < 470; top += 17) {
        game.FillRect(446, top, 494, top + 8, MakeColour(uint8_t(90 + top / 4), 160, 120));
    }
    game.FillRect(X - 30, Y - 24, X + 214, Y + 34, MakeColour(44, 36, 84));
    game.FillRect(X + 36, Y - 12, X + 206, Y + 13, MakeColour(33, 33, 33));
    for (int row = 0; row < 23; ++row) {
        game.FillRect(X - 3, Y - 11 + row, X - 1, Y - 10 + row, MakeColour(238, 145, 12));
        game.FillRect(X - 1, Y - 11 + row, X + 4, Y - 10 + row,
                      MakeColour(uint8_t(250 - row * 19 / 22), uint8_t(221 - row * 26 / 22), 1));
    }
    return game;
}

// The picture as a browser draws it at `scale`, game pixel (0, 0) beginning at its origin: each
// screen pixel shows the game pixel under its centre.
Image Drawn(const Image& game, const GameScale& scale) {
    Image screen(int(game.Width() * scale.factor + scale.originX),
                 int(game.Height() * scale.factorY + scale.originY), 0);
    for (int y = 0; y < screen.Height(); ++y) {
        for (int x = 0; x < screen.Width(); ++x) {
            // Screen pixels before the origin show no game pixel: (-1, y) and (x, -1) are off it.
            const Point g = scale.ToGame({x, y});
            if (g.x >= 0 && g.y >= 0 && g.x < game.Width() && g.y < game.Height()) {
                screen.Set(x, y, game.At(g.x, g.y));
            }
        }
    }
    return screen;
}

struct ScaleCase {
    double factor, originX, originY;
    double factorY = 0.0;  // 0: the same as across

    GameScale Truth() const { return {factor, factorY > 0.0 ? factorY : factor, originX, originY}; }
};

class GameScaleTest : public ::testing::TestWithParam<ScaleCase> {};

// Measured at the browser's scale with a phase under which the whole game area reads back pixel
// for pixel, and points of the game land inside the screen pixels that show them.
TEST_P(GameScaleTest, MeasuresTheScaleAndBringsThePictureBackExactly) {
    const ScaleCase c = GetParam();
    const Image game = GamePicture();
    const GameScale truth = c.Truth();
    const Image screen = Drawn(game, truth);

    const std::optional<GameScale> scale = MeasureGameScale(screen);
    ASSERT_TRUE(scale.has_value());
    // A stretched picture's factors are fitted, to well within what moves a pixel over its size.
    const double near = c.factorY > 0.0 ? 2e-4 : 1e-9;
    EXPECT_NEAR(scale->factor, truth.factor, near);
    EXPECT_NEAR(scale->factorY, truth.factorY, near);

    Image back;
    std::vector<int32_t> columns;
    const Size size = scale->GameSize({screen.Width(), screen.Height()});
    CropGamePicture(screen, *scale, {0, 0, size.width - 1, size.height - 1}, back, columns);
    ASSERT_GE(back.Width(), game.Width() - 1);
    ASSERT_GE(back.Height(), game.Height() - 1);
    // Each pixel brought back is the game's own, and the grid is not shifted anywhere.
    const Point shift = truth.ToGame(scale->ToWindow({1, 1}));
    int wrong = 0;
    for (int y = 1; y < game.Height() - 1; ++y) {
        for (int x = 1; x < game.Width() - 1; ++x) {
            const Point g = truth.ToGame(scale->ToWindow({x, y}));
            if (g.x - x != shift.x - 1 || g.y - y != shift.y - 1 ||
                back.At(x, y) != game.At(g.x, g.y)) {
                ++wrong;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(BrowserScales, GameScaleTest,
                         ::testing::Values(ScaleCase{1.25, 0.0, 0.0}, ScaleCase{1.25, 0.6, 0.3},
                                           ScaleCase{1.5, 0.5, 1.0}, ScaleCase{1.75, 1.2, 0.4},
                                           ScaleCase{2.0, 1.0, 0.0}, ScaleCase{1.65, 0.2, 0.9},
                                           ScaleCase{1.375, 0.7, 0.1}, ScaleCase{3.0, 2.5, 1.5},
                                           ScaleCase{1.1, 0.0, 0.0}, ScaleCase{1.1, 0.5, 0.3},
                                           ScaleCase{1.1, 0.9, 0.7}, ScaleCase{1.1, 0.33, 0.87},
                                           // Firefox at 1.1 (12/11) stretches the 640 x 480
                                           // picture onto 698 x 524 pixels.
                                           ScaleCase{698.0 / 640, 0.4, 0.1, 524.0 / 480}));

// The top left corner of the game's dark score bar, found by its colour and size alone.
std::optional<Point> ScoreBarCorner(const Image& image) {
    const auto dark = [&image](int x, int y) {
        const Colour c = image.At(x, y);
        return std::abs(RedOf(c) - 33) <= 4 && std::abs(GreenOf(c) - 33) <= 4 &&
               std::abs(BlueOf(c) - 33) <= 4;
    };
    for (int y = 0; y + 20 < image.Height(); ++y) {
        for (int x = 0; x + 150 < image.Width(); ++x) {
            bool bar = true;
            for (int i = 0; i < 150 && bar; ++i) {
                bar = dark(x + i, y);
            }
            for (int j = 0; j < 20 && bar; ++j) {
                bar = dark(x, y + j);
            }
            if (bar) {
                return Point{x, y};
            }
        }
    }
    return std::nullopt;
}

// Chromium draws the whole game picture itself at a page zoom, so every Chromium capture above
// 100 % (scaled/, "desktop scale 1") brought back to the game's grid at the measured scale is
// the 1:1 capture of the same screen pixel for pixel, over the game's cards, panels and bars. The
// readers forgive a few wrong pixels, so a phase off by a tenth of a pixel at 110 % still reads.
TEST(GameScale, ChromiumPageZoomCapturesComeBackPixelForPixel) {
    namespace fs = std::filesystem;
    const fs::path fixtures = fs::path(ZIBBO_SOURCE_DIR) / "tests" / "fixtures";
    int tried = 0;
    for (const auto& entry : fs::directory_iterator(fixtures / "scaled")) {
        if (entry.path().extension() != ".png") {
            continue;
        }
        std::ifstream description(fs::path(entry.path()).replace_extension(".txt"));
        std::string query;
        std::string drawn;
        double zoom = 0.0;
        for (std::string line; std::getline(description, line);) {
            if (line.rfind("query=", 0) == 0) {
                query = line.substr(6);
            } else if (line.rfind("drawn=desktop scale 1, page zoom ", 0) == 0) {
                drawn = line;
                zoom = std::stod(line.substr(33));
            }
        }
        if (drawn.empty() || zoom <= 100.0) {
            continue;
        }
        // The 1:1 capture of the same screen: the name before the scale's.
        const std::string name = entry.path().stem().string();
        const fs::path one = fixtures / ("practice-" + name.substr(0, name.rfind("-d1z")) + ".png");
        SCOPED_TRACE(entry.path().string());
        Image capture;
        Image reference;
        ASSERT_TRUE(ReadImageFile(entry.path().string(), capture));
        ASSERT_TRUE(ReadImageFile(one.string(), reference));
        const std::optional<GameScale> scale = MeasureGameScale(capture);
        ASSERT_TRUE(scale.has_value());
        EXPECT_NEAR(scale->factor, zoom / 100.0, 1e-9);
        Image back;
        std::vector<int32_t> columns;
        const Size size = scale->GameSize({capture.Width(), capture.Height()});
        CropGamePicture(capture, *scale, {0, 0, size.width - 1, size.height - 1}, back, columns);
        const std::optional<Point> at = ScoreBarCorner(back);
        const std::optional<Point> want = ScoreBarCorner(reference);
        ASSERT_TRUE(at && want);
        // From the cards at the left to the score bar's end, the header to the buttons below.
        int wrong = 0;
        for (int y = -50; y <= 420; ++y) {
            for (int x = -590; x <= 170; ++x) {
                const Point g{at->x + x, at->y + y};
                const Point r{want->x + x, want->y + y};
                ASSERT_TRUE(g.x >= 0 && g.y >= 0 && g.x < back.Width() && g.y < back.Height());
                ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x < reference.Width() &&
                            r.y < reference.Height());
                wrong += back.At(g.x, g.y) != reference.At(r.x, r.y) ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0);
        ++tried;
    }
    EXPECT_GE(tried, 8);
}

// A reader brings back only the rectangle it reads: that must be, pixel for pixel, the same
// rectangle as cut from the whole picture brought back, with 0 where it leaves the picture.
TEST(GameScale, ARectangleBroughtBackAloneIsTheSameAsCutFromTheWholePicture) {
    const GameScale scale{1.5, 0.5, 1.0};
    const Image screen = Drawn(GamePicture(), scale);
    const Size size = scale.GameSize({screen.Width(), screen.Height()});
    std::vector<int32_t> columns;
    Image whole;
    CropGamePicture(screen, scale, {0, 0, size.width - 1, size.height - 1}, whole, columns);
    const int32_t w = size.width;
    const int32_t h = size.height;
    for (const Rect rect :
         {Rect{293, 48, 307, 62}, Rect{-5, -3, 20, 10}, Rect{w - 8, h - 4, w + 6, h + 9},
          Rect{-40, -40, -30, -30}, Rect{w + 10, 10, w + 20, 20}, Rect{100, 100, 100, 100}}) {
        Image alone;
        CropGamePicture(screen, scale, rect, alone, columns);
        Image cut;
        CropBitmap(whole, rect, cut);
        EXPECT_TRUE(alone == cut) << "rectangle " << rect.left << "," << rect.top << " to "
                                  << rect.right << "," << rect.bottom;
    }
}

TEST(GameScale, NoAnchorBarNoScaleAndScalesBelowOneAreMeasuredToo) {
    EXPECT_FALSE(MeasureGameScale(Image(300, 200, MakeColour(24, 64, 56))).has_value());
    EXPECT_FALSE(MeasureGameScale(Image()).has_value());
    const std::optional<GameScale> small = MeasureGameScale(Drawn(GamePicture(), {0.8, 0.0, 0.0}));
    ASSERT_TRUE(small.has_value());
    EXPECT_NEAR(small->factor, 0.8, 1e-9);
}

TEST(GameScale, OneToOneMapsEveryPointToItself) {
    const GameScale one;
    EXPECT_TRUE(one.OneToOne());
    for (const Point p : {Point{0, 0}, Point{517, 260}, Point{-3, 7}}) {
        EXPECT_EQ(one.ToWindow(p), p);
        EXPECT_EQ(one.ToGame(p), p);
    }
    EXPECT_EQ(one.GameSize({1601, 1001}), (Size{1601, 1001}));
}

}  // namespace
}  // namespace zibbo
