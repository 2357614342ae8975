// The board view's picture and the drawing it is made of. Each board case lists, in the paint
// order, which picture lands where; the test composes that list by hand over the skin, compares
// it with DrawBoardPicture pixel for pixel, and compares both with a committed golden PNG in
// tests/fixtures/board-view/, so a change of art or layout shows up as a reviewed diff.
//
// To regenerate the golden pictures on purpose (after changing the art):
//   ZIBBO_UPDATE_GOLDEN=1 build/default/tests/unit/ui_picture_test

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "res/bitmap_resources.h"
#include "res/icon_resources.h"
#include "ui/picture/art.h"
#include "ui/picture/board_picture.h"
#include "ui/picture/board_view_state.h"
#include "ui/picture/smooth_scale.h"
#include "ui/picture/trans_bmp.h"
#include "ui/picture/transparent_draw.h"
#include "vision/image_file.h"
#include "vision/png_codec.h"
#include "vision/template_override.h"

namespace zibbo {
namespace {

// The colour that transparent drawing leaves out; art pixels of exactly this value let the ground
// show through.
constexpr Colour kWhite = MakeColour(255, 255, 255);

// --- the art ----------------------------------------------------------------------------------

TEST(ArtTest, EveryPictureIsA24BitBitmapOfItsSize) {
    for (const art::ArtEntry& e : art::AllArt()) {
        const auto bytes = BitmapResource(e.id);
        // A bitmap's file header and basic info header take 14 + 40 = 54 bytes. The check is fatal
        // so that reading bytes 28 and 29, the bits per pixel with the low byte first, stays
        // inside the data.
        ASSERT_GE(bytes.size(), 54u) << "bitmap " << e.id << " is missing";
        EXPECT_EQ(bytes[28] | (bytes[29] << 8), 24) << "bitmap " << e.id << " bits per pixel";
        const Image& picture = art::LoadArt(e.id);
        EXPECT_EQ(picture.Width(), e.size.width) << "bitmap " << e.id;
        EXPECT_EQ(picture.Height(), e.size.height) << "bitmap " << e.id;
    }
}

// Screens of 1.5 device pixels per pixel and more draw the skin and the button faces from their
// 2x pictures; everything else (and any other scale) from the 1x ones.
TEST(ArtTest, TheSkinAndTheFacesHave2xPicturesOfTwiceTheirSize) {
    for (const art::ArtEntry& e : art::AllArt()) {
        // Pictures without a 2x version come back in their normal size even when scale 2 is asked
        // for, so callers cannot assume a doubled result.
        const bool doubled = e.id == art::kSkinBackground || e.size == art::kButtonFaceSize;
        const Image& picture = art::LoadArt(e.id, 2);
        EXPECT_EQ(picture.Width(), e.size.width * (doubled ? 2 : 1)) << "bitmap " << e.id;
        EXPECT_EQ(picture.Height(), e.size.height * (doubled ? 2 : 1)) << "bitmap " << e.id;
        // Compares addresses, not pixels: leaving out the scale must give the very same stored
        // picture as scale 1.
        EXPECT_EQ(&art::LoadArt(e.id, 1), &art::LoadArt(e.id)) << "bitmap " << e.id;
    }
    EXPECT_EQ(art::ArtScaleFor(1.0), 1);
    EXPECT_EQ(art::ArtScaleFor(1.25), 1);
    EXPECT_EQ(art::ArtScaleFor(1.5), 2);
    EXPECT_EQ(art::ArtScaleFor(2.0), 2);
    // An id without a picture gives an empty image even at scale 2, so a missing picture is
    // something callers can draw from without a special case.
    EXPECT_TRUE(art::LoadArt(4242, 2).Empty());
}

TEST(ArtTest, IconsArePngsOfTheirSizes) {
    const std::map<int, std::vector<int>> icons = {
        {art::kAppIcon, {16, 32, 64}}, {art::kPlayIcon, {16, 32}}, {art::kFolderIcon, {16, 32}}};
    for (const auto& [id, sizes] : icons) {
        EXPECT_EQ(IconResourceSizes(id), sizes) << "icon " << id;
        for (int size : sizes) {
            Image picture;
            ASSERT_TRUE(DecodePng(IconResource(id, size), picture)) << "icon " << id;
            EXPECT_EQ(picture.Width(), size);
            EXPECT_EQ(picture.Height(), size);
        }
    }
    // A size the icon does not have gives no bytes; the nearest size is not put in its place.
    EXPECT_TRUE(IconResource(art::kAppIcon, 48).empty());
    EXPECT_TRUE(IconResourceSizes(4242).empty());
}

// Sprites sit on the felt: their corners must be transparent, or the card would show a box.
TEST(ArtTest, SpriteCornersAreTransparent) {
    for (const art::ArtEntry& e : art::AllArt()) {
        // The range test relies on the glyph ids from '9' to kGlyphTen lying next to each other in
        // numeric order.
        const bool glyph = e.id >= art::GlyphFor('9') && e.id <= art::kGlyphTen;
        const bool half = e.size == Size{10, 24};
        if (e.id == art::kSkinBackground || e.size == art::kButtonFaceSize || glyph ||
            e.id == art::kGlyphWild || half) {
            continue;  // opaque pictures, glyphs whose ink may touch a corner, slices of a body
        }
        const Image& p = art::LoadArt(e.id);
        EXPECT_EQ(p.At(0, 0), kWhite) << "bitmap " << e.id;
        EXPECT_EQ(p.At(p.Width() - 1, p.Height() - 1), kWhite) << "bitmap " << e.id;
    }
}

// --- transparent drawing ----------------------------------------------------------------------

TEST(TransparentDrawTest, OnlyPureWhiteIsLeftOut) {
    // Differs from every pixel colour tried below, so a drawn pixel can be told from one left out.
    const Colour ground = MakeColour(10, 20, 30);
    struct Case {
        Colour pixel;
        bool drawn;
    };
    // The match is exact, with no tolerance: lowering a single channel from 255 to 254 is enough
    // for a pixel to be drawn.
    for (const Case& c : {Case{kWhite, false}, Case{MakeColour(254, 255, 255), true},
                          Case{MakeColour(255, 254, 255), true},
                          Case{MakeColour(255, 255, 254), true}, Case{MakeColour(0, 0, 0), true}}) {
        Image target(3, 3, ground);
        DrawTransparent(target, Image(1, 1, c.pixel), 1, 1);
        EXPECT_EQ(target.At(1, 1), c.drawn ? c.pixel : ground) << std::hex << c.pixel;
        // The sprite is one pixel placed in the middle, so the corner shows that nothing is drawn
        // beside it.
        EXPECT_EQ(target.At(0, 0), ground);
    }
}

TEST(TransparentDrawTest, TransBmpMaskAndDrawing) {
    Image picture(2, 1);
    picture.Set(0, 0, kWhite);
    // One step away from white in red only, so it must count as ink in both the mask and the
    // drawing.
    picture.Set(1, 0, MakeColour(254, 255, 255));
    const CTransBmp bmp(picture);
    EXPECT_EQ(bmp.GetSize(), (Size{2, 1}));
    const Image mask = bmp.CreateMask();
    // The mask is white where the ground shows through and black where the picture is drawn.
    EXPECT_EQ(mask.At(0, 0), kWhite);
    EXPECT_EQ(mask.At(1, 0), MakeColour(0, 0, 0));

    Image target(2, 1, MakeColour(1, 2, 3));
    bmp.Draw(&target, 0, 0);
    // A null target is accepted and ignored.
    bmp.Draw(nullptr, 0, 0);
    EXPECT_EQ(target.At(0, 0), MakeColour(1, 2, 3));
    EXPECT_EQ(target.At(1, 0), MakeColour(254, 255, 255));
    EXPECT_EQ(CTransBmp(art::kHintArrow).GetSize(), (Size{23, 23}));
    // An id without a bitmap makes an object of size 0 by 0.
    EXPECT_EQ(CTransBmp(4242).GetSize(), (Size{0, 0}));
}

TEST(TransparentDrawTest, ClipsAtEveryEdge) {
    // A 3 x 3 sprite with a distinct colour per pixel, placed partly outside a 4 x 4 target.
    Image sprite(3, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Blue is 1 everywhere, so no sprite pixel is pure white. Transparent and opaque
            // drawing must therefore give the same result, and one expected value serves both.
            sprite.Set(x, y, MakeColour(uint8_t(x * 50), uint8_t(y * 50), 1));
        }
    }
    for (const Point at :
         {Point{-2, -2}, Point{2, 3}, Point{-1, 2}, Point{3, -1}, Point{9, 9}, Point{-9, 0}}) {
        Image target(4, 4, kWhite);
        Image opaque(4, 4, kWhite);
        DrawTransparent(target, sprite, at.x, at.y);
        DrawOpaque(opaque, sprite, at.x, at.y);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                // Maps the target pixel back into the sprite. With the sprite at (-2, -2), target
                // pixel (0, 0) comes from sprite pixel (2, 2), and target pixel (1, 0) would need
                // column 3, which does not exist.
                const int sx = x - at.x;
                const int sy = y - at.y;
                const bool inside = sx >= 0 && sx < 3 && sy >= 0 && sy < 3;
                const Colour want = inside ? sprite.At(sx, sy) : kWhite;
                ASSERT_EQ(target.At(x, y), want)
                    << at.x << "," << at.y << " pixel " << x << "," << y;
                ASSERT_EQ(opaque.At(x, y), want);
            }
        }
    }
}

TEST(TransparentDrawTest, ClampedCopyRepeatsTheEdgesOutsideTheSource) {
    Image source(3, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            source.Set(x, y, MakeColour(uint8_t(x), uint8_t(y), 7));
        }
    }
    for (const Point from :
         {Point{0, 0}, Point{1, 1}, Point{2, 0}, Point{-2, -1}, Point{5, 5}, Point{-9, 0}}) {
        Image view(4, 3);
        // The size of view decides how much is copied, and the point says which source pixel lands
        // at its top left.
        CopyFromClamped(view, source, from.x, from.y);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                // Each coordinate is held to the source on its own. From (-2, -1) the four view
                // columns read source columns 0, 0, 0, 1 and the three rows read rows 0, 0, 1.
                const int sx = std::clamp(from.x + x, 0, 2);
                const int sy = std::clamp(from.y + y, 0, 1);
                ASSERT_EQ(view.At(x, y), source.At(sx, sy))
                    << "from " << from.x << "," << from.y << " pixel " << x << "," << y;
            }
        }
    }
}

// --- the board picture ------------------------------------------------------------------------

std::string BoardWith(std::initializer_list<std::pair<int, std::string>> parts) {
    // Starts from 58 blank positions and overwrites from each given one, so {0, "RG5"} fills
    // positions 0 to 2. A text running past position 57 would lengthen the board, which the size
    // check in the golden test catches.
    std::string board(58, '.');
    for (const auto& [position, text] : parts) {
        board.replace(std::size_t(position), text.size(), text);
    }
    return board;
}

// One picture by its bitmap id, with the point in view pixels where its top left corner goes.
struct Draw {
    int id;
    int x, y;
};

struct PictureCase {
    // Also the file name of the golden picture, so it must be unique among the cases and usable in
    // a path.
    std::string name;
    std::string board;
    // Only the first entry places the arrow: {1, 5} points at position 1, whose card stands at (5,
    // 90). The arrow goes 12 pixels above that, at (5, 78).
    std::vector<int> hint;  // the move list handed to SetHint before the paint
    // In paint order, because a later picture covers an earlier one where they overlap.
    std::vector<Draw> draws;
};

// A card takes three characters, two colours and a symbol: positions 0 to 23 are eight hand slots
// and 24 to 35 four play slots. Power-ups follow at 36 to 39. An 'X' at 40 opens the pick screen,
// whose cells 41 to 49 form a grid of three by three, 45 pixels apart across and 35 down. Cell 48
// is the eighth, in column 1 of row 2, and lands at (30 + 45, 20 + 70) = (75, 90). A hand or play
// card lacking a colour it needs draws nothing, not even its symbol.
const std::vector<PictureCase>& Cases() {
    // Hand slot k is drawn at (5 + 25k, 90), play slot k at (5 + 25k, 20).
    static const std::vector<PictureCase> cases = {
        {"empty", std::string(58, '.'), {}, {}},
        {"two-colours", BoardWith({{0, "RG5"}}), {}, {{158, 5, 90}, {213, 14, 90}, {178, 12, 102}}},
        {"missing-colour",
         BoardWith({{0, "R.5"}, {3, "..5"}, {6, ".G3"}, {9, "RR."}, {12, "RG."}}),
         {},
         {}},
        {"wild-cases",
         BoardWith({{0, "..W"}, {3, "RRW"}, {6, "RGW"}, {9, "Y.W"}}),
         {},
         {{171, 5, 90},
          {158, 30, 90},
          {171, 30, 90},
          {158, 55, 90},
          {213, 64, 90},
          {171, 80, 90},
          {198, 11, 103},
          {198, 36, 103},
          {198, 61, 103},
          {198, 86, 103}}},
        {"hand-symbols",
         BoardWith({{0, "GG1"}, {3, "PP9"}, {6, "YYT"}, {21, "PY8"}}),
         {},
         {{159, 5, 90},
          {172, 30, 90},
          {171, 55, 90},
          {172, 180, 90},
          {208, 189, 90},
          {174, 13, 102},
          {173, 38, 102},
          {182, 60, 102},
          {181, 188, 102}}},
        {"play-row",
         BoardWith({{24, "PY1"}, {27, "YY5"}, {30, "GGT"}, {33, "..W"}}),
         {},
         {{196, 5, 20},
          {218, 5, 20},
          {194, 30, 20},
          {195, 55, 20},
          {194, 80, 20},
          {174, 12, 32},
          {178, 36, 32},
          {182, 59, 32},
          {198, 85, 33}}},
        {"power-ups",
         BoardWith({{36, "WPBM"}}),
         {},
         {{201, 6, 60}, {202, 36, 60}, {224, 122, 60}, {225, 152, 60}}},
        {"in-play-undo",
         BoardWith({{0, "YY7"}, {54, "X"}, {57, "X"}}),
         {},
         {{247, 60, 130}, {248, 100, 140}, {171, 5, 90}, {180, 13, 102}}},
        // The pick screen hides the cards and power-ups the string still holds.
        {"pick-screen",
         BoardWith({{0, "RR1"}, {24, "GG2"}, {36, "W"}, {40, "XC...C..C"}, {57, "X"}}),
         {},
         {{247, 60, 130},
          {248, 100, 140},
          {206, 30, 20},
          {207, 75, 20},
          {207, 120, 20},
          {207, 30, 55},
          {206, 75, 55},
          {207, 120, 55},
          {207, 30, 90},
          {206, 75, 90},
          {207, 120, 90}}},
        // The arrow comes first: the card on the same spot covers its lower part.
        {"hint-hand",
         BoardWith({{0, "RR3"}}),
         {1, 5},
         {{244, 5, 78}, {158, 5, 90}, {176, 13, 102}}},
        {"hint-undo", BoardWith({{57, "X"}}), {57}, {{244, 100, 128}, {248, 100, 140}}},
        {"hint-power-up", BoardWith({{38, "B"}}), {38}, {{244, 122, 48}, {224, 122, 60}}},
        {"hint-play-again", BoardWith({{51, "X"}}), {51}, {}},
    };
    return cases;
}

Image Compose(const std::vector<Draw>& draws) {
    Image expected(kBoardViewSize.width, kBoardViewSize.height);
    // The view is a window into the skin that begins at skin pixel (11, 11); the same offset is
    // used in the edge test further down.
    CopyFromClamped(expected, art::LoadArt(art::kSkinBackground), 11, 11);
    for (const Draw& d : draws) {
        DrawTransparent(expected, art::LoadArt(d.id), d.x, d.y);
    }
    return expected;
}

std::string GoldenPath(const std::string& name) {
    return std::string(ZIBBO_SOURCE_DIR) + "/tests/fixtures/board-view/" + name + ".png";
}

// Reports the first differing pixel, which says more than "images differ".
::testing::AssertionResult SamePicture(const Image& want, const Image& got) {
    // Sizes are compared first, so the loops below read inside both pictures.
    if (want.Width() != got.Width() || want.Height() != got.Height()) {
        return ::testing::AssertionFailure() << "size " << got.Width() << "x" << got.Height()
                                             << ", want " << want.Width() << "x" << want.Height();
    }
    for (int y = 0; y < want.Height(); ++y) {
        for (int x = 0; x < want.Width(); ++x) {
            if (want.At(x, y) != got.At(x, y)) {
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << " is " << std::hex << got.At(x, y)
                       << ", want " << want.At(x, y);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(BoardPictureTest, EachCaseDrawsItsPicturesAtTheirPoints) {
    // Only the presence of the variable counts, so even a value of 0 regenerates the files.
    const bool update = std::getenv("ZIBBO_UPDATE_GOLDEN") != nullptr;
    for (const PictureCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.board.size(), 58u);
        BoardViewState view;
        // Goes through the view state instead of calling DrawBoardPicture, so the hint list is
        // handled as in use. The hint has to be set before Paint, which consumes it.
        view.SetBoard(c.board);
        view.SetHint(c.hint);
        Image got;
        view.Paint(got);
        // Runs when regenerating too, so a new golden picture that disagrees with the listed draws
        // still fails the test, although the file is written.
        EXPECT_TRUE(SamePicture(Compose(c.draws), got));
        if (update) {
            ASSERT_TRUE(WriteImageFile(GoldenPath(c.name), got));
            continue;
        }
        Image golden;
        ASSERT_TRUE(ReadImageFile(GoldenPath(c.name), golden))
            << "missing golden picture; see the comment at the top of this file";
        EXPECT_TRUE(SamePicture(golden, got)) << "differs from " << GoldenPath(c.name);
    }
}

TEST(BoardPictureTest, PositionPoints) {
    struct Case {
        int position;
        Point point;
    };
    // The three characters of a card share one point, so positions 0 and 2 agree, and 23 belongs
    // to slot 7 at 5 + 25 * 7 = 180. Positions 51, 55 and 56 lie on the board but have no point,
    // and so give kNoHint just like -1 and 58 outside it.
    for (const Case& c :
         {Case{0, {5, 90}}, Case{2, {5, 90}}, Case{23, {180, 90}}, Case{24, {5, 20}},
          Case{35, {80, 20}}, Case{36, {6, 60}}, Case{39, {152, 60}}, Case{40, {60, 130}},
          Case{41, {30, 20}}, Case{45, {75, 55}}, Case{49, {120, 90}}, Case{50, {60, 130}},
          Case{51, kNoHint}, Case{54, {60, 130}}, Case{55, kNoHint}, Case{56, kNoHint},
          Case{57, {100, 140}}, Case{58, kNoHint}, Case{-1, kNoHint}}) {
        EXPECT_EQ(BoardPositionPoint(c.position), c.point) << c.position;
    }
}

TEST(BoardPictureTest, WrongLengthBoardsAreDrawnAsFarAsTheyGo) {
    const std::string full = BoardWith({{0, "RG5"}, {54, "X"}});
    Image want;
    DrawBoardPicture(full, kNoHint, want);

    Image shorter;
    DrawBoardPicture(full.substr(0, 55), kNoHint, shorter);  // 55 to 57 missing: all '.'
    EXPECT_TRUE(SamePicture(want, shorter));
    Image longer;
    // Characters after position 57 are ignored.
    DrawBoardPicture(full + "XXXX", kNoHint, longer);
    EXPECT_TRUE(SamePicture(want, longer));
    Image none;
    // With no characters at all the bare skin is drawn, the same picture as for a board of blanks.
    DrawBoardPicture("", kNoHint, none);
    EXPECT_TRUE(SamePicture(Compose({}), none));
}

// Whatever bytes a corrupt reading holds, the picture is made without reading outside anything:
// characters outside the board alphabet draw nothing.
TEST(BoardPictureTest, AnyBytesMakeAPicture) {
    // A fixed seed makes each run try the same boards, so a failure can be repeated.
    std::mt19937 random(7);
    Image picture;
    for (int round = 0; round < 200; ++round) {
        // Lengths run from 0 to 69, on both sides of the expected 58.
        std::string board(std::size_t(random() % 70), '.');
        for (char& c : board) {
            c = char(random() % 256);
        }
        // Positions run up to 59, two past the last board position, so points without an arrow are
        // tried as well.
        DrawBoardPicture(board, BoardPositionPoint(int(random() % 60)), picture);
        ASSERT_EQ(picture.Width(), kBoardViewSize.width);
    }
    std::string strange(58, '\xff');
    Image none;
    DrawBoardPicture(strange, kNoHint, none);
    EXPECT_TRUE(SamePicture(Compose({}), none));
}

TEST(BoardPictureTest, AMissingPictureDrawsNothing) {
    // Replaces the red face with an empty image for as long as this object lives, so it must stay
    // in scope until the picture is drawn.
    const ScopedTemplateOverride noRedFace(art::kHandFaceRed, Image());
    Image got;
    DrawBoardPicture(BoardWith({{0, "RG5"}}), kNoHint, got);
    // Only the first of the three pictures is gone; the second colour and the symbol keep their
    // places.
    EXPECT_TRUE(SamePicture(Compose({{213, 14, 90}, {178, 12, 102}}), got));
}

TEST(BoardPictureTest, KeepsTheSizeItIsGivenAndRepeatsTheSkinsEdge) {
    // A picture that already has a size keeps it, whereas the empty ones passed in the other tests
    // come back as kBoardViewSize.
    Image wide(240, 200);
    DrawBoardPicture(std::string(58, '.'), kNoHint, wide);
    ASSERT_EQ(wide.Width(), 240);
    const Image& skin = art::LoadArt(art::kSkinBackground);
    // View column 215 is skin column 226, the skin's last; further right repeats it.
    EXPECT_EQ(wide.At(239, 5), skin.At(226, 16));
    // Both coordinates lie within the skin here, at 5 + 11 = 16 and 199 + 11 = 210, so this pixel
    // is a plain copy.
    EXPECT_EQ(wide.At(5, 199), skin.At(16, 210));
}

// --- the hint's one-paint life ----------------------------------------------------------------

bool ShowsArrow(BoardViewState& view) {
    Image picture;
    // Painting uses up the pending hint, so calling this helper changes the view and a second call
    // gives a different answer.
    view.Paint(picture);
    Image plain;
    // The same board drawn without a hint, so any difference between the two pictures comes from
    // the arrow.
    DrawBoardPicture(view.Board(), kNoHint, plain);
    return !(picture == plain);
}

TEST(BoardViewStateTest, TheArrowLivesForOnePaint) {
    BoardViewState view;
    view.SetHint({57});
    EXPECT_TRUE(ShowsArrow(view));
    EXPECT_FALSE(ShowsArrow(view));  // a repaint (window uncovered) shows no arrow
}

// The window's pictures made larger or smaller by its scale: a flat colour stays exactly that
// colour at every scale (no dark seams at the edges), a picture drawn twice as large comes back
// pixel for pixel when halved (the 2x art at 1), and a hard edge enlarged by 1.5 stays one
// blended pixel wide, with both colours whole on either side.
TEST(SmoothScaleTest, KeepsColoursAndEdges) {
    const Colour cream = MakeColour(240, 228, 190);
    Image out;
    // The sizes are about a quarter, one and a half times and half of the source, then one
    // squeezed far more in height than in width.
    for (const Size size : {Size{57, 82}, Size{340, 492}, Size{114, 164}, Size{200, 41}}) {
        SmoothScale(Image(227, 328, cream), size, out);
        ASSERT_EQ(out.Width(), size.width);
        ASSERT_EQ(out.Height(), size.height);
        // The corners are where samples reach past the source, so a wrong treatment of the edge
        // would show there first.
        for (const Point p : {Point{0, 0}, Point{size.width - 1, size.height - 1},
                              Point{size.width / 2, size.height / 3}}) {
            EXPECT_EQ(out.At(p.x, p.y), cream) << size.width << " x " << size.height;
        }
    }

    std::mt19937 random(7);
    Image small(13, 9);
    Image doubled(26, 18);
    for (int y = 0; y < small.Height(); ++y) {
        for (int x = 0; x < small.Width(); ++x) {
            // Keeps the low 24 bits, eight for each channel.
            const Colour c = Colour(random() & 0xFFFFFF);
            small.Set(x, y, c);
            // Every small pixel becomes a block of 2 by 2 equal pixels, so halving averages four
            // equal values and must give the original exactly.
            doubled.FillRect(2 * x, 2 * y, 2 * x + 2, 2 * y + 2, c);
        }
    }
    SmoothScale(doubled, Size{13, 9}, out);
    EXPECT_EQ(out, small);

    // Black in columns 0 to 3 and white in 4 to 7. Scaled from 8 to 12 pixels, the edge moves from
    // 4 to 6, between output columns 5 and 6. Those two must be blended, while 4 and 7 keep the
    // pure colours.
    Image edge(8, 1, MakeColour(0, 0, 0));
    edge.FillRect(4, 0, 8, 1, MakeColour(255, 255, 255));
    SmoothScale(edge, Size{12, 1}, out);
    EXPECT_EQ(out.At(4, 0), MakeColour(0, 0, 0));
    EXPECT_EQ(out.At(7, 0), MakeColour(255, 255, 255));
    EXPECT_NE(out.At(5, 0), MakeColour(0, 0, 0));
    EXPECT_NE(out.At(6, 0), MakeColour(255, 255, 255));

    // The output still holds the previous result at this point; an empty source must clear it
    // instead of leaving the old picture.
    SmoothScale(Image(), Size{10, 10}, out);
    EXPECT_TRUE(out.Empty());
}

TEST(BoardViewStateTest, AnEmptyOrBadListKeepsAHintNotYetPainted) {
    BoardViewState view;
    view.SetHint({0});
    view.SetHint({});
    // The first entry alone decides: 58 is off the board, so the whole list is ignored although
    // the 0 after it would be valid.
    view.SetHint({58, 0});
    view.SetHint({-1});
    EXPECT_EQ(view.HintPoint(), (Point{5, 90}));
    EXPECT_TRUE(ShowsArrow(view));
    // Once the arrow has been painted there is nothing left to keep, and an empty list does not
    // bring it back.
    view.SetHint({});
    EXPECT_FALSE(ShowsArrow(view));
}

TEST(BoardViewStateTest, ANewBoardKeepsThePendingHint) {
    BoardViewState view;
    // Position 24 is the first play slot, at (5, 20). The hint is set before the board here to
    // show that a new board neither clears nor moves it.
    view.SetHint({24});
    view.SetBoard(BoardWith({{24, "GG4"}}));
    EXPECT_EQ(view.HintPoint(), (Point{5, 20}));
    EXPECT_TRUE(ShowsArrow(view));
}

TEST(BoardViewStateTest, PositionsWithoutAPointShowNoArrowAndClearTheHint) {
    // These positions are on the board, so unlike 58 or -1 they are accepted and replace the
    // pending hint at position 0, but having no point they leave no arrow.
    for (int position : {51, 55, 56}) {
        BoardViewState view;
        view.SetHint({0});
        view.SetHint({position});
        EXPECT_EQ(view.HintPoint(), kNoHint) << position;
        EXPECT_FALSE(ShowsArrow(view)) << position;
    }
}

}  // namespace
}  // namespace zibbo
