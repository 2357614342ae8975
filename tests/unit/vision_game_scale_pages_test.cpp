// The game's scale measured in windows whose page around the game is hard on the search for the
// dark score bar: a dark page of the bar's own colour cut by thin upright lines.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "vision/game_scale.h"
#include "vision/image_file.h"

namespace zibbo {
namespace {

constexpr Colour kDarkPage = MakeColour(33, 33, 33);  // #212121, as dark themes paint
constexpr Colour kLine = MakeColour(200, 200, 200);

void StripeDark(Image& picture, int top, int bottom) {
    picture.FillRect(0, top, picture.Width(), bottom, kDarkPage);
    for (int x = 1; x < picture.Width(); x += 2) {
        picture.FillRect(x, top, x + 1, bottom, kLine);
    }
}

TEST(GameScalePages, TheBarIsFoundBelowADarkStripedPageInTheSameColumns) {
    Image game;
    ASSERT_TRUE(ReadImageFile(
        std::string(ZIBBO_SOURCE_DIR) + "/tests/fixtures/scaled/play-seed7-d1.5z100.png", game));
    const std::optional<GameScale> alone = MeasureGameScale(game);
    ASSERT_TRUE(alone);
    ASSERT_DOUBLE_EQ(alone->factor, 1.5);

    // The stripes' dark runs end right above the game's picture, in every column the score bar
    // has: each is measured once, and the bar's own runs further down are still measured.
    for (const int above : {40, 201}) {
        Image window(game.Width(), game.Height() + above, 0);
        StripeDark(window, 0, above);
        for (int y = 0; y < game.Height(); ++y) {
            for (int x = 0; x < game.Width(); ++x) {
                window.Set(x, above + y, game.At(x, y));
            }
        }
        const std::optional<GameScale> measured = MeasureGameScale(window);
        ASSERT_TRUE(measured) << above;
        EXPECT_DOUBLE_EQ(measured->factor, alone->factor) << above;
        EXPECT_DOUBLE_EQ(measured->originX, alone->originX) << above;
    }
}

TEST(GameScalePages, ADarkStripedPageAloneHasNoGame) {
    Image page(1600, 1000, 0);
    StripeDark(page, 0, page.Height());
    EXPECT_FALSE(MeasureGameScale(page));
}

}  // namespace
}  // namespace zibbo
