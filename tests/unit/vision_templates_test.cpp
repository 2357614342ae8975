/*
 * Checks the template bitmaps looked up by resource id: the exact pixels of the built-in bars,
 * that loading happens once, and what an absent id gives. An override object replaces the picture
 * behind an id while it lives, and searches by id see the replacement, so tests can plant
 * templates of their own. Ids without a picture yield an empty one, on which searches fail and
 * counts are zero.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "res/bitmap_resources.h"
#include "vision/imaging.h"
#include "vision/template_override.h"

namespace zibbo {
namespace {

// The anchor bars, pixel by pixel: two orange columns on the left, yellow to the right.
TEST(AnchorTemplatesTest, UniformBarsHaveTheirExactColours) {
    struct Case {
        int id, width, height;
        Colour orange, yellow;
    };
    for (const Case& c : {Case{996, 7, 25, MakeColour(255, 150, 0), MakeColour(254, 226, 2)},
                          Case{997, 6, 25, MakeColour(255, 150, 0), MakeColour(242, 225, 78)}}) {
        const Image& bar = LoadTemplateBitmap(c.id);
        ASSERT_EQ(GetBitmapSize(bar), (Size{c.width, c.height})) << c.id;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                // An ASSERT, so a wrong bar is reported once and not for each of up to 175 pixels.
                ASSERT_EQ(bar.At(x, y), x < 2 ? c.orange : c.yellow)
                    << c.id << " at " << x << "," << y;
            }
        }
    }
}

TEST(AnchorTemplatesTest, ShadedBarHasOneYellowPerRow) {
    // One value per row from the top. Red falls by 0 or 1 and green by 1 or 2 at irregular places,
    // so the values are listed and not computed.
    constexpr std::array<int, 23> red = {250, 249, 248, 248, 247, 246, 245, 244, 243, 242, 241, 241,
                                         240, 239, 238, 237, 236, 235, 235, 234, 233, 232, 231};
    constexpr std::array<int, 23> green = {221, 220, 218, 217, 216, 215, 214, 213,
                                           211, 210, 209, 208, 207, 206, 205, 203,
                                           202, 201, 200, 199, 198, 196, 195};
    const Image& bar = LoadTemplateBitmap(998);
    ASSERT_EQ(GetBitmapSize(bar), (Size{7, 23}));
    for (int y = 0; y < 23; ++y) {
        // Blue is 2 in rows 0 to 3, 1 in rows 4 to 18 and 0 in rows 19 to 22.
        const int blue = y <= 3 ? 2 : y <= 18 ? 1 : 0;
        const Colour yellow = MakeColour(uint8_t(red[y]), uint8_t(green[y]), uint8_t(blue));
        for (int x = 0; x < 7; ++x) {
            ASSERT_EQ(bar.At(x, y), x < 2 ? MakeColour(238, 145, 12) : yellow)
                << "at " << x << "," << y;
        }
    }
}

TEST(TemplateBitmapsTest, LoadedOnceAndKeptForTheRun) {
    const Image& first = LoadTemplateBitmap(996);
    // Compares addresses, not pixels: a second load must return the same object, so references
    // taken earlier stay usable.
    EXPECT_EQ(&LoadTemplateBitmap(996), &first);
    EXPECT_FALSE(BitmapResource(996).empty());
}

TEST(TemplateBitmapsTest, MissingResourceIsAnEmptyPictureThatFindsAndCountsNothing) {
    // Confirms that the id really has no data; otherwise the checks below would say nothing about
    // absent resources.
    ASSERT_TRUE(BitmapResource(31337).empty());
    const Image& missing = LoadTemplateBitmap(31337);
    EXPECT_TRUE(missing.Empty());
    Point at{4, 5};
    EXPECT_FALSE(FindResourceInBitmap(Image(50, 50, 0), 31337, at));
    EXPECT_FALSE(FindBitmapInResource(31337, Image(1, 1, 0), at));
    // A failed search leaves the caller's point as it was.
    EXPECT_EQ(at, (Point{4, 5}));
    // Tolerance 255 accepts any colour, so a count of 0 means there are no pixels.
    EXPECT_EQ(CountColorPixels(missing, 0, 255), 0);
}

TEST(TemplateOverrideTest, OverridesNestAndRestore) {
    const Image& builtIn = LoadTemplateBitmap(997);
    {
        const ScopedTemplateOverride outer(997, Image(3, 3, 0x0000FF));
        EXPECT_EQ(GetBitmapSize(LoadTemplateBitmap(997)), (Size{3, 3}));
        {
            // An empty picture is an override in its own right: it hides the outer one and does
            // not fall through to it.
            const ScopedTemplateOverride inner(997, Image());
            EXPECT_TRUE(LoadTemplateBitmap(997).Empty());
        }
        EXPECT_EQ(LoadTemplateBitmap(997).At(0, 0), 0x0000FFu);

        const ScopedTemplateOverride added(40000, Image(2, 1, 0x00FF00));
        Point at;
        EXPECT_TRUE(FindResourceInBitmap(Image(4, 4, 0x00FF00), 40000, at));
    }
    // The same address as before shows that overrides only cover the built-in picture and do not
    // replace it.
    EXPECT_EQ(&LoadTemplateBitmap(997), &builtIn);
    EXPECT_TRUE(LoadTemplateBitmap(40000).Empty());
}

TEST(TemplateBitmapsTest, PatchIsAcceptedAnywhereInsideALargerResource) {
    // A 15 x 15 capture against a 17 x 17 reference: any offset up to 2 in each direction.
    Image reference(17, 17, 0x202020);
    for (int i = 0; i < 17; ++i) {
        reference.Set(i, i, 0xFFFFFF);
    }
    const ScopedTemplateOverride resource(4100, reference);
    Image patch;
    // Columns and rows 2 to 16 give 15 x 15 with the diagonal intact, so the patch fits at offsets
    // (0, 0), (1, 1) and (2, 2). The first has its centre at 15 / 2 = 7.
    CropBitmap(reference, Rect{2, 2, 16, 16}, patch);
    Point at;
    ASSERT_TRUE(FindBitmapInResource(4100, patch, at));
    EXPECT_EQ(at, (Point{7, 7}));  // the first offset in scan order where the diagonal fits
    Image crossing(15, 15, 0x202020);
    for (int i = 0; i < 15; ++i) {
        // This diagonal runs the other way, so none of the 3 x 3 possible offsets matches.
        crossing.Set(14 - i, i, 0xFFFFFF);
    }
    EXPECT_FALSE(FindBitmapInResource(4100, crossing, at));
}

TEST(TemplateOverrideTest, OverridesMayEndInAnyOrder) {
    // As when a test keeps its overrides in a container that destroys them front to back.
    auto first = std::make_unique<ScopedTemplateOverride>(996, Image(1, 1, 0x000001));
    auto second = std::make_unique<ScopedTemplateOverride>(996, Image(1, 1, 0x000002));
    // Ending the older override must not uncover the built-in bar while the newer one lives, and
    // ending the newer one must not bring the older back.
    first.reset();
    EXPECT_EQ(LoadTemplateBitmap(996).At(0, 0), 0x000002u);
    second.reset();
    EXPECT_EQ(GetBitmapSize(LoadTemplateBitmap(996)), (Size{7, 25}));
}

}  // namespace
}  // namespace zibbo
