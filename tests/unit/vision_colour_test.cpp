#include <gtest/gtest.h>

#include "vision/imaging.h"
#include "vision/template_override.h"

namespace zibbo {
namespace {

constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kBlack = 0;

TEST(CountColorPixelsTest, EachChannelRangeIsInclusive) {
    struct Case {
        int red, green, blue;
        int tolerance;
        bool counted;
    };
    const Case cases[] = {
        {100, 100, 100, 0, true},   {101, 100, 100, 0, false},  {100, 99, 100, 0, false},
        {130, 70, 130, 30, true},   {100, 100, 131, 30, false}, {100, 69, 100, 30, false},
        {100, 100, 100, -1, false}, {0, 255, 0, 155, true},
    };
    for (const Case& c : cases) {
        Image image(3, 2, MakeColour(100, 100, 100));
        image.Set(2, 1, MakeColour(uint8_t(c.red), uint8_t(c.green), uint8_t(c.blue)));
        const int others = c.tolerance >= 0 ? 5 : 0;
        EXPECT_EQ(CountColorPixels(image, MakeColour(100, 100, 100), c.tolerance),
                  others + (c.counted ? 1 : 0))
            << c.red << "," << c.green << "," << c.blue << " tolerance " << c.tolerance;
    }
    EXPECT_EQ(CountColorPixels(Image(), kBlack, 255), 0);
}

TEST(KeyColorFilterTest, ReducesToExactlyTwoColours) {
    Image source(3, 1);
    source.Set(0, 0, MakeColour(30, 20, 10));
    source.Set(1, 0, MakeColour(41, 0, 0));
    source.Set(2, 0, MakeColour(200, 200, 200));
    const Colour key = MakeColour(0, 0, 1);  // not quite black: written back exactly
    Image result(9, 9, kWhite);              // old content and size are replaced
    EXPECT_TRUE(KeyColorFilter(source, key, kWhite, result, 40));
    ASSERT_EQ(GetBitmapSize(result), (Size{3, 1}));
    EXPECT_EQ(result.At(0, 0), key);
    EXPECT_EQ(result.At(1, 0), kWhite);
    EXPECT_EQ(result.At(2, 0), kWhite);
    EXPECT_EQ(source.At(0, 0), MakeColour(30, 20, 10));  // the source is left alone

    // In place.
    EXPECT_TRUE(KeyColorFilter(source, kBlack, kWhite, source, 40));
    EXPECT_EQ(source.At(0, 0), kBlack);
    EXPECT_EQ(source.At(2, 0), kWhite);
}

TEST(KeyColorFilterTest, NoKeyPixelReportsFalseButStillFillsTheResult) {
    const Image source(4, 4, MakeColour(200, 10, 10));
    Image result;
    EXPECT_FALSE(KeyColorFilter(source, kBlack, kWhite, result, 40));
    EXPECT_EQ(CountColorPixels(result, kWhite, 0), 16);
}

// A 17 x 17 "glyph" of `ink` on `paper`, shaped by `shape`, with one brighter and one darker
// pixel so that only a shading-blind comparison can match it.
Image Glyph(int size, int offset, Colour ink, Colour paper, bool (*shape)(int, int)) {
    Image g(size, size, paper);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (shape(x + offset, y + offset)) {
                g.Set(x, y, ink);
            }
        }
    }
    return g;
}
bool Ell(int x, int y) {
    return (x >= 4 && x <= 6 && y >= 3 && y <= 13) || (y >= 11 && y <= 13 && x >= 4 && x <= 12);
}
bool Tee(int x, int y) {
    return (y >= 3 && y <= 5 && x >= 3 && x <= 13) || (x >= 7 && x <= 9 && y >= 3 && y <= 13);
}

TEST(FindResourceKeyedTest, ComparesShapesAndIgnoresShading) {
    const ScopedTemplateOverride ell(
        500, Glyph(17, 0, MakeColour(30, 30, 30), MakeColour(220, 210, 190), Ell));
    const ScopedTemplateOverride tee(
        501, Glyph(17, 0, MakeColour(30, 30, 30), MakeColour(220, 210, 190), Tee));
    // A 15 x 15 capture of the same glyph, differently shaded, cut one pixel in.
    const Image capture = Glyph(15, 1, MakeColour(5, 20, 38), MakeColour(250, 240, 255), Ell);
    Point at;
    ASSERT_TRUE(FindResourceKeyed(500, capture, at, kBlack, 40));
    EXPECT_EQ(at, (Point{8, 8}));  // the capture's centre inside the resource
    EXPECT_FALSE(FindResourceKeyed(501, capture, at, kBlack, 40));
    EXPECT_FALSE(FindResourceKeyed(502, capture, at, kBlack, 40));  // no such resource

    // A capture larger than the resource never matches.
    const Image large = Glyph(17, 0, MakeColour(5, 20, 38), MakeColour(250, 240, 255), Ell);
    const ScopedTemplateOverride small(
        503, Glyph(15, 1, MakeColour(30, 30, 30), MakeColour(220, 210, 190), Ell));
    EXPECT_FALSE(FindResourceKeyed(503, large, at, kBlack, 40));
}

TEST(FindResourceKeyedTest, WhiteKeyUsesBlackAsTheOtherColour) {
    // White glyphs on a dark ground. Were the other colour white too, every picture would
    // filter to plain white and the wrong glyph would match.
    const ScopedTemplateOverride ell(
        510, Glyph(17, 0, MakeColour(250, 250, 250), MakeColour(60, 20, 20), Ell));
    const Image tee = Glyph(15, 1, MakeColour(245, 255, 240), MakeColour(10, 60, 10), Tee);
    const Image ell15 = Glyph(15, 1, MakeColour(245, 255, 240), MakeColour(10, 60, 10), Ell);
    Point at;
    EXPECT_FALSE(FindResourceKeyed(510, tee, at, kWhite, 20));
    EXPECT_TRUE(FindResourceKeyed(510, ell15, at, kWhite, 20));
    EXPECT_EQ(at, (Point{8, 8}));
}

TEST(FindResourceKeyedTest, NoKeyPixelInTheCaptureIsNoMatch) {
    const ScopedTemplateOverride ell(520, Glyph(17, 0, kBlack, kWhite, Ell));
    Point at{1, 2};
    EXPECT_FALSE(FindResourceKeyed(520, Image(15, 15, kWhite), at, kBlack, 40));
    EXPECT_EQ(at, (Point{1, 2}));
}

}  // namespace
}  // namespace zibbo
