/*
 * Checks the search for a small picture inside a larger one, first on hand-made images whose
 * answers are worked out in advance, then on random ones. FindBitmap and the plain
 * FindBitmapReference get the same input and must agree on both the verdict and the reported
 * point. The hand-made tests mostly paint a pattern at a known place and go through the fixture's
 * Find, which reads the shared tolerance, so a test sets that first. The random tests call both
 * searches directly and count the matches to prove that hits and misses both occurred.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "vision/find_bitmap_reference.h"
#include "vision/imaging.h"

namespace zibbo {
namespace {

// Neither colour can occur in a Pattern, whose blue is 180 throughout, so at tolerance 0 the
// background never matches part of one.
constexpr Colour kGround = MakeColour(20, 120, 40);
constexpr Colour kMark = MakeColour(200, 60, 10);

// A template of distinct colours, so a match can only be where it was painted.
Image Pattern(int w, int h) {
    // Red tells the column and green the row: pixel (2, 3) is (114, 65, 180).
    Image p(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            p.Set(x, y, MakeColour(uint8_t(100 + 7 * x), uint8_t(50 + 5 * y), 180));
        }
    }
    return p;
}

// Nothing is clipped here, so the caller must place the picture wholly inside the image.
void Paint(Image& image, const Image& picture, int atX, int atY) {
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            image.Set(atX + x, atY + y, picture.At(x, y));
        }
    }
}

class FindBitmapTest : public ::testing::Test {
  protected:
    // Both searches must agree; the fast one is what the program uses.
    std::pair<bool, Point> Find(const Image& image, const Image& templ) const {
        // Both points start equal, so after a miss they still agree only if both searches treat
        // the point alike.
        Point fast{-7, -7};
        Point reference{-7, -7};
        const bool found = FindBitmap(image, templ, fast, tolerance);
        EXPECT_EQ(found, FindBitmapReference(image, templ, tolerance, reference));
        EXPECT_EQ(fast, reference);
        return {found, fast};
    }

    // Read by Find at the time of the call. Each test gets a fresh fixture and so starts from an
    // exact comparison.
    int tolerance = 0;
};

TEST_F(FindBitmapTest, ReportsTheCentreOfTheMatch) {
    struct Case {
        int w, h, atX, atY;
        Point centre;
    };
    // The centre is the top left corner plus half the size, rounded down: 17 / 2 = 8 takes (10,
    // 20) to (18, 28). The third case touches the right edge and the last sits on the final pixel.
    for (const Case& c : {Case{17, 17, 10, 20, {18, 28}}, Case{10, 24, 0, 0, {5, 12}},
                          Case{7, 25, 33, 14, {36, 26}}, Case{1, 1, 39, 49, {39, 49}}}) {
        Image image(40, 50, kGround);
        const Image templ = Pattern(c.w, c.h);
        Paint(image, templ, c.atX, c.atY);
        EXPECT_EQ(Find(image, templ), std::make_pair(true, c.centre)) << c.w << "x" << c.h;
    }
}

TEST_F(FindBitmapTest, TemplateOfTheImageSizeIsComparedAtOnePosition) {
    const Image image = Pattern(12, 9);
    EXPECT_EQ(Find(image, image), std::make_pair(true, Point{6, 4}));
    Image other = image;
    // Only the bottom right pixel differs, so the comparison has to reach the very end to notice.
    other.Set(11, 8, kMark);
    EXPECT_FALSE(Find(image, other).first);
}

TEST_F(FindBitmapTest, TemplateLargerThanTheImageIsNeverFound) {
    tolerance = 255;  // would match anywhere it fits
    const Image image(12, 9, kGround);
    EXPECT_FALSE(Find(image, Image(13, 9, kGround)).first);
    EXPECT_FALSE(Find(image, Image(12, 10, kGround)).first);
    EXPECT_TRUE(Find(image, Image(12, 9, kGround)).first);
}

TEST_F(FindBitmapTest, EmptyPicturesMatchNothingAndLeaveThePointAlone) {
    tolerance = 255;
    Point p{3, 4};
    EXPECT_FALSE(FindBitmap(Image(), Image(2, 2, kGround), p, tolerance));
    EXPECT_FALSE(FindBitmap(Image(5, 5, kGround), Image(), p, tolerance));
    EXPECT_FALSE(FindBitmap(Image(), Image(), p, tolerance));
    tolerance = 0;
    // A miss between two non-empty pictures must leave the point alone as well.
    EXPECT_FALSE(FindBitmap(Image(5, 5, kGround), Image(2, 2, kMark), p, tolerance));
    EXPECT_EQ(p, (Point{3, 4}));
}

TEST_F(FindBitmapTest, ToleranceIsPerChannelAndInclusive) {
    struct Case {
        int tolerance;
        int blue, green, red;  // offsets applied to one template pixel
        bool found;
    };
    // Channels are judged separately, so 35, -35 and 35 together pass at tolerance 35 while a
    // single 36 fails. A tolerance of -1 rejects even identical pictures.
    const Case cases[] = {
        {0, 0, 0, 0, true},     {0, 1, 0, 0, false},     {0, 0, -1, 0, false},
        {0, 0, 0, 1, false},    {35, 35, -35, 35, true}, {35, 36, 0, 0, false},
        {35, 0, -36, 0, false}, {35, 0, 0, 36, false},   {95, -95, 95, -95, true},
        {95, 0, 96, 0, false},  {-1, 0, 0, 0, false},
    };
    const Colour base = MakeColour(120, 120, 120);
    for (const Case& c : cases) {
        tolerance = c.tolerance;
        // Black is 120 away from the base colour, beyond the largest tolerance of 95, so the
        // template can match only where it was painted.
        Image image(30, 20, MakeColour(0, 0, 0));
        Image templ(5, 6, base);
        Paint(image, templ, 11, 7);
        // Changed after painting, so the image keeps the base colour and the offset remains as a
        // difference.
        templ.Set(4, 5,
                  MakeColour(uint8_t(120 + c.red), uint8_t(120 + c.green), uint8_t(120 + c.blue)));
        const auto [found, at] = Find(image, templ);
        EXPECT_EQ(found, c.found) << "tolerance " << c.tolerance << " offsets " << c.blue << ","
                                  << c.green << "," << c.red;
        if (found) {
            EXPECT_EQ(at, (Point{13, 10}));
        }
    }
}

// Rows are scanned from the top and each row from the left, so the higher match wins even when
// another lies further left.
TEST_F(FindBitmapTest, FirstInScanOrderWinsATie) {
    const Image templ = Pattern(6, 4);
    Image image(50, 40, kGround);
    Paint(image, templ, 30, 10);  // higher, further right
    Paint(image, templ, 2, 11);   // lower, further left
    EXPECT_EQ(Find(image, templ), std::make_pair(true, Point{33, 12}));
    Paint(image, templ, 20, 10);  // same height, further left
    EXPECT_EQ(Find(image, templ), std::make_pair(true, Point{23, 12}));
}

TEST_F(FindBitmapTest, UnusedFourthByteIsIgnored) {
    Image image(20, 10, kGround);
    const Image templ = Pattern(7, 5);
    Paint(image, templ, 9, 3);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            image.Row(y)[x * Image::kBytesPerPixel + 3] = 0xFF;
        }
    }
    EXPECT_EQ(Find(image, templ), std::make_pair(true, Point{12, 5}));
}

// Random pictures from a few colours, so that partial and full matches are common, and templates
// cut from them with small changes: the fast search must answer exactly as the plain one.
class RandomPictures {
  public:
    // A fixed seed makes runs repeatable with one standard library; another may turn the same seed
    // into other pictures. An added or removed draw changes all those after it.
    explicit RandomPictures(uint32_t seed) : rng_(seed) {}

    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    Image Picture(int w, int h, int colours) {
        std::vector<Colour> palette;
        for (int i = 0; i < colours; ++i) {
            palette.push_back(MakeColour(uint8_t(Uniform(0, 255)), uint8_t(Uniform(0, 255)),
                                         uint8_t(Uniform(0, 255))));
        }
        Image p(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                p.Set(x, y, palette[std::size_t(Uniform(0, colours - 1))]);
                // Noise in the unused byte, which neither search may let affect its answer.
                p.Row(y)[x * Image::kBytesPerPixel + 3] = uint8_t(Uniform(0, 255));
            }
        }
        return p;
    }

    // A piece of `image` (or of a fresh picture), sometimes with a few channels nudged.
    Image Template(const Image& image, int w, int h) {
        Image t(w, h);
        // Three in four templates that fit are cut from the image. The size test comes first, as
        // an oversized one would give the offsets below a negative upper bound.
        const bool cut = w <= image.Width() && h <= image.Height() && Uniform(0, 3) != 0;
        const int ox = cut ? Uniform(0, image.Width() - w) : 0;
        const int oy = cut ? Uniform(0, image.Height() - h) : 0;
        const Image other = cut ? Image() : Picture(w, h, 2);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                t.Set(x, y, cut ? image.At(ox + x, oy + y) : other.At(x, y));
            }
        }
        // Up to three nudges of at most 100 each, clamped to a byte. The last offset stops at 2 to
        // stay off the unused byte.
        for (int n = Uniform(0, 3); n > 0; --n) {
            uint8_t* p = t.Row(Uniform(0, h - 1)) + Uniform(0, w - 1) * Image::kBytesPerPixel +
                         Uniform(0, 2);
            *p = uint8_t(std::clamp(*p + Uniform(-100, 100), 0, 255));
        }
        return t;
    }

    int Tolerance() {
        // 0 and 35 are listed twice to be drawn more often. -1 matches nothing, while 255 and 300
        // accept any place where the template fits. One draw in five ignores the list.
        static const int kChoices[] = {0, 0, 35, 35, 95, 1, 36, 96, -1, 254, 255, 300};
        return Uniform(0, 4) == 0 ? Uniform(0, 130) : kChoices[Uniform(0, 11)];
    }

  private:
    std::mt19937 rng_;
};

TEST_F(FindBitmapTest, FastSearchAnswersAsThePlainSearchOnRandomInput) {
    RandomPictures random(20261214);
    int matches = 0;
    for (int i = 0; i < 4000; ++i) {
        const int W = random.Uniform(1, 40);
        const int H = random.Uniform(1, 30);
        const Image image = random.Picture(W, H, random.Uniform(1, 4));
        // Sizes reach one past the image, so templates that cannot fit are tried too.
        const Image templ =
            random.Template(image, random.Uniform(1, W + 1), random.Uniform(1, H + 1));
        tolerance = random.Tolerance();
        Point fast{-1, -1};
        Point reference{-1, -1};
        const bool found = FindBitmap(image, templ, fast, tolerance);
        // Stops at the first disagreement, since the case number is enough to find it again.
        ASSERT_EQ(found, FindBitmapReference(image, templ, tolerance, reference)) << "case " << i;
        ASSERT_EQ(fast, reference) << "case " << i;
        matches += found;
    }
    // Both outcomes must be well represented for the comparison to mean anything.
    EXPECT_GT(matches, 800);
    // Together the bounds demand that between 20% and 80% of the 4000 cases match.
    EXPECT_LT(matches, 3200);
}

TEST_F(FindBitmapTest, FastSearchAnswersAsThePlainSearchOnLargeRegions) {
    // Large enough that the fast search samples the image to choose its first pixels.
    RandomPictures random(7);
    int matches = 0;
    for (int i = 0; i < 60; ++i) {
        const Image image = random.Picture(random.Uniform(150, 260), random.Uniform(120, 200),
                                           random.Uniform(2, 5));
        // Small templates leave thousands of positions to try in each image.
        const Image templ = random.Template(image, random.Uniform(6, 7), random.Uniform(23, 25));
        tolerance = random.Tolerance();
        Point fast{-1, -1};
        Point reference{-1, -1};
        const bool found = FindBitmap(image, templ, fast, tolerance);
        ASSERT_EQ(found, FindBitmapReference(image, templ, tolerance, reference)) << "case " << i;
        ASSERT_EQ(fast, reference) << "case " << i;
        matches += found;
    }
    // Of 60 cases, at least 11 must match and at least 6 must not.
    EXPECT_GT(matches, 10);
    EXPECT_LT(matches, 55);
}

}  // namespace
}  // namespace zibbo
