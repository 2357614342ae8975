/*
 * Runs window snapshots, grabs, template searches and colour counts against a fake desktop whose
 * windows are painted by the tests. The usual path is to paint a window, take a snapshot of it and
 * then ask for rectangles: a request naming the window is answered from the snapshot, one naming
 * the desktop from the live screen. These rectangles include both corners, so 0 to 9 is ten
 * pixels. The last two tests need no desktop and check cropping and growing on plain values.
 */
#include <gtest/gtest.h>

#include "platform/fake/fake_desktop.h"
#include "vision/imaging.h"
#include "vision/template_override.h"

namespace zibbo {
namespace {

constexpr Colour kDesktop = MakeColour(0, 0, 90);
constexpr Colour kFelt = MakeColour(10, 110, 30);
constexpr Colour kMark = MakeColour(240, 150, 0);

// A game-sized window of felt on a blue desktop, with the fake desktop installed as the platform.
class CaptureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        desktop_.SetDesktopColour(kDesktop);
        // Right and bottom of a window rectangle lie just outside it: 900 - 100 = 800 columns and
        // 650 - 50 = 600 rows, so the last felt pixel is (799, 599) in window coordinates.
        game_ = desktop_.AddWindow("Game", "Browser", Rect{100, 50, 900, 650}, kFelt);
        InstallBackend(&desktop_);
    }
    void TearDown() override {
        snapshot_.Clear();
        // The installed pointer refers to a member of this fixture, so it has to be withdrawn
        // before the fixture is destroyed or it would dangle.
        InstallBackend(nullptr);
    }
    WindowId Desktop() { return desktop_.DesktopWindow(); }

    FakeDesktop desktop_;
    WindowId game_ = kNoWindow;
    Image snapshot_;
};

TEST_F(CaptureTest, SnapshotIsOnePixelLargerThanTheWindowRectangle) {
    desktop_.FillRect(game_, Rect{799, 599, 799, 599}, kMark);
    ASSERT_TRUE(TakeWindowSnapshot(game_, snapshot_));
    EXPECT_EQ(GetBitmapSize(snapshot_), (Size{801, 601}));
    EXPECT_EQ(snapshot_.At(0, 0), kFelt);
    EXPECT_EQ(snapshot_.At(799, 599), kMark);
    // The extra column and row come from whatever lies just outside the window.
    EXPECT_EQ(snapshot_.At(800, 300), kDesktop);
    EXPECT_EQ(snapshot_.At(400, 600), kDesktop);
}

TEST_F(CaptureTest, FailedOrImpossibleSnapshotsReportFalse) {
    desktop_.SetCaptureFails(true);
    EXPECT_FALSE(TakeWindowSnapshot(game_, snapshot_));
    // A failed capture still gets the size of the window and is filled with black, so all 481,401
    // pixels match colour 0 at tolerance 0. Once the window is destroyed there is no size to go by
    // and the picture becomes empty.
    EXPECT_EQ(GetBitmapSize(snapshot_), (Size{801, 601}));
    EXPECT_EQ(CountColorPixels(snapshot_, 0, 0), 801 * 601);  // blank, finds nothing

    desktop_.SetCaptureFails(false);
    desktop_.Destroy(game_);
    EXPECT_FALSE(TakeWindowSnapshot(game_, snapshot_));
    EXPECT_TRUE(snapshot_.Empty());
}

TEST_F(CaptureTest, GrabsOfAWindowAllComeFromTheSnapshot) {
    desktop_.FillRect(game_, Rect{10, 20, 13, 22}, kMark);
    ASSERT_TRUE(TakeWindowSnapshot(game_, snapshot_));
    // Repainting after the snapshot tells the two sources apart: a grab from the live window would
    // find no marked pixel, while the snapshot still holds 4 x 3 = 12.
    desktop_.FillRect(game_, Rect{0, 0, 799, 599}, kDesktop);  // the next frame

    Image grab;
    EXPECT_TRUE(GrabRect(snapshot_, game_, Rect{10, 20, 13, 22}, grab));
    EXPECT_EQ(GetBitmapSize(grab), (Size{4, 3}));
    EXPECT_EQ(CountColorPixels(grab, kMark, 0), 12);

    // Beyond the snapshot the grab is black; the operation still succeeds.
    EXPECT_TRUE(GrabRect(snapshot_, game_, Rect{798, -1, 802, 0}, grab));
    // Columns 798 to 802 and rows -1 to 0 give 5 x 2. Grab columns 0 and 1 are felt, column 2 is
    // the snapshot's extra column 800, and columns 3 and 4 lie beyond it. Grab row 0 is row -1, so
    // it is black throughout.
    EXPECT_EQ(GetBitmapSize(grab), (Size{5, 2}));
    EXPECT_EQ(grab.At(0, 0), 0u);
    EXPECT_EQ(grab.At(0, 1), kFelt);
    EXPECT_EQ(grab.At(2, 1), kDesktop);
    EXPECT_EQ(grab.At(3, 1), 0u);
}

TEST_F(CaptureTest, EachSnapshotKeepsItsOwnWindowsFrame) {
    const WindowId other = desktop_.AddWindow("Other", "Browser", Rect{0, 0, 99, 99}, kMark);
    ASSERT_TRUE(TakeWindowSnapshot(game_, snapshot_));
    Image otherSnapshot;
    ASSERT_TRUE(TakeWindowSnapshot(other, otherSnapshot));

    Image grab;
    // Both grabs use the same rectangle, so the colour found depends on the snapshot passed in.
    // The second snapshot must not disturb the first.
    ASSERT_TRUE(GrabRect(snapshot_, game_, Rect{0, 0, 9, 9}, grab));
    EXPECT_EQ(CountColorPixels(grab, kFelt, 0), 100);
    ASSERT_TRUE(GrabRect(otherSnapshot, other, Rect{0, 0, 9, 9}, grab));
    EXPECT_EQ(CountColorPixels(grab, kMark, 0), 100);
}

TEST_F(CaptureTest, GrabOfTheDesktopReadsTheLiveScreen) {
    Image grab;
    // No snapshot has been taken here, and the desktop grab succeeds without one. The two screen
    // points sit on either side of the window's top-left corner at (100, 50).
    ASSERT_TRUE(GrabRect(snapshot_, Desktop(), Rect{99, 49, 100, 50}, grab));
    EXPECT_EQ(grab.At(0, 0), kDesktop);
    EXPECT_EQ(grab.At(1, 1), kFelt);
    desktop_.FillRect(game_, Rect{0, 0, 0, 0}, kMark);
    ASSERT_TRUE(CaptureScreenRect(Desktop(), Rect{100, 50, 100, 50}, grab));
    EXPECT_EQ(grab.At(0, 0), kMark);
}

TEST_F(CaptureTest, CaptureOfAnotherWindowOrAnInvertedRectangleFails) {
    Image grab;
    // A window other than the desktop is refused, yet the output is still sized to the request. An
    // inverted rectangle has no size, so it leaves the output empty.
    EXPECT_FALSE(CaptureScreenRect(game_, Rect{0, 0, 9, 9}, grab));
    EXPECT_EQ(GetBitmapSize(grab), (Size{10, 10}));
    EXPECT_FALSE(CaptureScreenRect(Desktop(), Rect{10, 10, 9, 20}, grab));
    EXPECT_TRUE(grab.Empty());
}

TEST_F(CaptureTest, FoundPointIsInTheCoordinatesOfTheRectangle) {
    // A 5 x 7 mark whose centre lands at (7, 9) inside the grab of (100, 50, 199, 149).
    desktop_.FillRect(game_, Rect{105, 56, 109, 62}, kMark);
    ASSERT_TRUE(TakeWindowSnapshot(game_, snapshot_));
    const Image templ(5, 7, kMark);
    Point at;
    ASSERT_TRUE(FindTemplateInRect(snapshot_, game_, templ, at, Rect{100, 50, 199, 149}));
    // The match at (7, 9) in the grab is moved by the rectangle's corner: 100 + 7 and 50 + 9. The
    // next search ends at column 108 and cuts off the mark's last column, 109, so a partial
    // template does not count.
    EXPECT_EQ(at, (Point{107, 59}));
    EXPECT_FALSE(FindTemplateInRect(snapshot_, game_, templ, at, Rect{100, 50, 108, 149}));

    const ScopedTemplateOverride resource(4242, templ);
    ASSERT_TRUE(FindResourceInRect(snapshot_, Desktop(), 4242, at, Rect{200, 100, 299, 199}));
    // Window position (105, 56) is (205, 106) on the screen; half the template, 2 and 3, leads to
    // the centre.
    EXPECT_EQ(at, (Point{207, 109}));  // screen coordinates for the desktop
    EXPECT_FALSE(FindResourceInRect(snapshot_, game_, 4243, at, Rect{100, 50, 199, 149}));
}

TEST_F(CaptureTest, CountInRectCoversTheRectangleInclusively) {
    desktop_.FillRect(game_, Rect{30, 40, 39, 49}, kMark);
    ASSERT_TRUE(TakeWindowSnapshot(game_, snapshot_));
    EXPECT_EQ(CountColorPixelsInRect(snapshot_, game_, kMark, Rect{30, 40, 39, 49}, 0), 100);
    EXPECT_EQ(CountColorPixelsInRect(snapshot_, game_, kMark, Rect{31, 41, 39, 49}, 0), 81);
    // This rectangle ends at column 29 and row 39, one short of the mark in both directions.
    EXPECT_EQ(CountColorPixelsInRect(snapshot_, game_, kMark, Rect{20, 20, 29, 39}, 0), 0);
}

TEST(CropTest, CutsInclusiveRectanglesAndBlacksOutTheRest) {
    Image source(4, 3, kFelt);
    source.Set(3, 2, kMark);
    Image out;
    EXPECT_TRUE(CropBitmap(source, Rect{2, 1, 4, 3}, out));
    // Output (1, 1) is source (3, 2), the last pixel. Output column 2 and row 2 would be source
    // column 4 and row 3, which do not exist.
    EXPECT_EQ(GetBitmapSize(out), (Size{3, 3}));
    EXPECT_EQ(out.At(0, 0), kFelt);
    EXPECT_EQ(out.At(1, 1), kMark);
    EXPECT_EQ(out.At(2, 1), 0u);
    EXPECT_EQ(out.At(0, 2), 0u);
    EXPECT_TRUE(CropBitmap(source, Rect{-3, -3, -2, -2}, out));
    EXPECT_EQ(CountColorPixels(out, 0, 0), 4);

    // Into itself, as a caller that narrows its own picture does.
    EXPECT_TRUE(CropBitmap(source, Rect{3, 2, 3, 2}, source));
    // With one object as input and output, the marked pixel survives only if it is read before the
    // picture is resized.
    EXPECT_EQ(GetBitmapSize(source), (Size{1, 1}));
    EXPECT_EQ(source.At(0, 0), kMark);
}

TEST(GrowRectTest, MovesEveryEdgeOutwards) {
    EXPECT_EQ(GrowRect(Rect{10, 20, 30, 40}, 5), (Rect{5, 15, 35, 45}));
    EXPECT_EQ(GrowRect(Rect{10, 20, 30, 40}, -2), (Rect{12, 22, 28, 38}));
}

}  // namespace
}  // namespace zibbo
