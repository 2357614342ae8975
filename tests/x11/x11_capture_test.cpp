// Screen capture on a real server, through MIT-SHM and through plain XGetImage.

#include <gtest/gtest.h>

#include <X11/Xatom.h>

#include <cstring>

#include "platform/colour_precision.h"
#include "platform/x11/x11_backend.h"
#include "tests/x11/test_desktop.h"

namespace zibbo {
namespace {

using testing::PatternColour;
using testing::TestDesktop;

class X11CaptureTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        ASSERT_NE(desk_.display(), nullptr);
        auto opened = OpenX11Backend({.use_shm = GetParam()});
        ASSERT_TRUE(opened.backend) << opened.error;
        ASSERT_EQ(opened.shm, GetParam()) << opened.notice;
        backend_ = std::move(opened.backend);
    }

    ScreenPixels& screen() { return backend_->Screen(); }
    // The pattern as this screen shows it: cut to the bits its depth keeps.
    Colour Shown(int x, int y) { return ReduceColour(PatternColour(x, y), screen().Precision()); }

    TestDesktop desk_;
    std::unique_ptr<Backend> backend_;
};

INSTANTIATE_TEST_SUITE_P(ShmAndPlain, X11CaptureTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Shm" : "Plain"; });

TEST_P(X11CaptureTest, CapturesAKnownPatternExactly) {
    const Window w = desk_.Create(
        {.title = "Pattern", .x = 200, .y = 150, .width = 320, .height = 240, .pattern = true});
    const Point c = desk_.ClientOrigin(w);
    Image img;
    // Inclusive: the client's 320 x 240 pixels.
    ASSERT_TRUE(screen().Capture({c.x, c.y, c.x + 319, c.y + 239}, img));
    ASSERT_EQ(img.Width(), 320);
    ASSERT_EQ(img.Height(), 240);
    int wrong = 0;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            wrong += img.At(x, y) != Shown(x, y);
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(screen().Pixel({c.x + 17, c.y + 33}), Shown(17, 33));

    // Other sizes through the same buffers, smaller and larger, still land exactly.
    ASSERT_TRUE(screen().Capture({c.x + 5, c.y + 7, c.x + 14, c.y + 9}, img));
    EXPECT_EQ(img.Width(), 10);
    EXPECT_EQ(img.At(9, 2), Shown(14, 9));
    Image full;
    const Size size = screen().ScreenSize();
    ASSERT_TRUE(screen().Capture({0, 0, size.width - 1, size.height - 1}, full));
    EXPECT_EQ(full.At(c.x + 300, c.y + 200), Shown(300, 200));
    ASSERT_TRUE(screen().Capture({c.x, c.y, c.x + 1, c.y + 1}, img));
    EXPECT_EQ(img.At(1, 1), Shown(1, 1));
}

// A frame shown in place stays as captured while it is shown, whatever is captured meanwhile,
// and stays readable after the backend is gone.
TEST_P(X11CaptureTest, FramesShownInPlaceStayAsCaptured) {
    const Window w = desk_.Create(
        {.title = "Pattern", .x = 200, .y = 150, .width = 320, .height = 240, .pattern = true});
    const Point c = desk_.ClientOrigin(w);
    const Rect client{c.x, c.y, c.x + 319, c.y + 239};
    Image frame;
    ASSERT_TRUE(screen().CaptureInPlace(client, frame));
    // Shown in place only through shared memory and in the Image's own layout (depth 24).
    EXPECT_EQ(frame.Borrowed(), GetParam() && DefaultDepth(desk_.display(), 0) == 24);
    ASSERT_EQ(frame.Width(), 320);
    EXPECT_EQ(frame.At(17, 33), Shown(17, 33));
    EXPECT_EQ(frame.At(319, 239), Shown(319, 239));

    // The window turns grey; captures of it, in place and copied, see that; `frame` does not.
    XSetWindowBackground(desk_.display(), w, desk_.Pixel(MakeColour(128, 128, 128)));
    XClearWindow(desk_.display(), w);
    XSync(desk_.display(), False);
    const Colour grey = ReduceColour(MakeColour(128, 128, 128), screen().Precision());
    Image second;
    ASSERT_TRUE(screen().CaptureInPlace(client, second));
    Image copied;
    ASSERT_TRUE(screen().Capture(client, copied));
    EXPECT_EQ(second.At(17, 33), grey);
    EXPECT_EQ(copied.At(17, 33), grey);
    EXPECT_EQ(frame.At(17, 33), Shown(17, 33));

    // Captured again into the same image: the new frame, and a copy that owns its pixels.
    const Image kept = second;
    EXPECT_FALSE(kept.Borrowed());
    ASSERT_TRUE(screen().CaptureInPlace({c.x + 10, c.y + 10, c.x + 19, c.y + 19}, frame));
    EXPECT_EQ(frame.Width(), 10);
    EXPECT_EQ(frame.At(0, 0), grey);
    EXPECT_EQ(kept, second);

    // Off the screen in part: copied, with black where there is no screen.
    ASSERT_TRUE(screen().CaptureInPlace({-5, -5, 4, 4}, frame));
    EXPECT_FALSE(frame.Borrowed());
    EXPECT_EQ(frame.At(0, 0), 0u);

    backend_.reset();
    EXPECT_EQ(second.At(319, 239), grey);
}

TEST_P(X11CaptureTest, PartsOffTheScreenComeOutBlack) {
    const Size size = screen().ScreenSize();
    EXPECT_EQ(size, (Size{DisplayWidth(desk_.display(), 0), DisplayHeight(desk_.display(), 0)}));
    // The desktop itself in a known colour; no window covers the bottom-right corner.
    const Colour desktop = ReduceColour(MakeColour(250, 240, 1), screen().Precision());
    XSetWindowBackground(desk_.display(), desk_.root(), desk_.Pixel(desktop));
    XClearWindow(desk_.display(), desk_.root());
    XSync(desk_.display(), False);

    Image img;
    ASSERT_TRUE(screen().Capture(
        {size.width - 10, size.height - 10, size.width + 9, size.height + 9}, img));
    ASSERT_EQ(img.Width(), 20);
    EXPECT_EQ(img.At(0, 0), desktop);
    EXPECT_EQ(img.At(9, 9), desktop);
    EXPECT_EQ(img.At(10, 0), 0u);
    EXPECT_EQ(img.At(0, 10), 0u);
    EXPECT_EQ(img.At(19, 19), 0u);

    ASSERT_TRUE(screen().Capture({-30, -30, -1, -1}, img));  // wholly off the screen
    EXPECT_EQ(img.Width(), 30);
    EXPECT_EQ(img.At(29, 29), 0u);

    EXPECT_FALSE(screen().Capture({10, 10, 9, 10}, img));  // right < left: nothing to capture
    EXPECT_TRUE(img.Empty());
    EXPECT_FALSE(screen().Capture({0, 0, 99999, 99999}, img));  // no screen is that large
    EXPECT_TRUE(img.Empty());
    EXPECT_EQ(screen().Pixel({size.width, 0}), std::nullopt);
    EXPECT_EQ(screen().Pixel({0, -1}), std::nullopt);
}

TEST(X11ScreenTest, DpiComesFromXftDpiElse96) {
    TestDesktop desk;
    {
        auto opened = OpenX11Backend();
        ASSERT_TRUE(opened.backend) << opened.error;
        EXPECT_EQ(opened.backend->Screen().Dpi(), 96);
    }
    const char resources[] = "Xft.antialias:\t1\nXft.dpi:\t144\n";
    XChangeProperty(desk.display(), desk.root(), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources), int(std::strlen(resources)));
    XSync(desk.display(), False);
    auto opened = OpenX11Backend();  // the resources are read when the display is opened
    ASSERT_TRUE(opened.backend) << opened.error;
    EXPECT_EQ(opened.backend->Screen().Dpi(), 144);
    XDeleteProperty(desk.display(), desk.root(), XA_RESOURCE_MANAGER);
    XSync(desk.display(), False);
}

// What a step asks for ahead is the screen as the server saw it then: the frame shown keeps its
// pixels until the rows are taken, each capture is taken once, and whatever is not taken is let go
// at the next frame. Through shared memory only; without it Prefetch asks nothing and every call
// captures afresh.
TEST_P(X11CaptureTest, PrefetchedAnswersShowTheScreenAsItWasWhenAsked) {
    const Window w = desk_.Create(
        {.title = "Pattern", .x = 200, .y = 150, .width = 320, .height = 240, .pattern = true});
    const Point c = desk_.ClientOrigin(w);
    const Rect client{c.x, c.y, c.x + 319, c.y + 239};
    const Rect line{c.x + 5, c.y + 100, c.x + 204, c.y + 100};
    const Rect block{c.x + 30, c.y + 40, c.x + 59, c.y + 69};
    const Rect lines[] = {line, block};
    const Colour grey = ReduceColour(MakeColour(128, 128, 128), screen().Precision());
    auto paint = [&](bool pattern) {
        if (pattern) {
            desk_.SetPattern(w, 320, 240);
        } else {
            XSetWindowBackground(desk_.display(), w, desk_.Pixel(MakeColour(128, 128, 128)));
        }
        XClearWindow(desk_.display(), w);
        XSync(desk_.display(), False);
    };
    // As a step does: the pointer's buttons asked after the prefetch, which the server answers
    // after it has read the screen for the prefetch.
    auto askPointer = [&] { backend_->InputDevice().CursorPos(); };

    Image frame;
    ASSERT_TRUE(screen().CaptureInPlace(client, frame));
    const bool inPlace = frame.Borrowed();
    const bool prefetched = GetParam();  // the line and block, at any depth
    screen().Prefetch(client, 90, 109, frame, lines);
    askPointer();
    paint(false);
    EXPECT_EQ(frame.At(17, 95), Shown(17, 95));  // untouched until taken
    EXPECT_EQ(screen().RecaptureRows(client, 90, 109, frame), inPlace);
    if (inPlace) {
        EXPECT_EQ(frame.At(17, 95), Shown(17, 95));
        EXPECT_EQ(frame.At(300, 230), Shown(300, 230));  // the rest of the frame is whole
    }
    Image got;
    ASSERT_TRUE(screen().Capture(block, got));
    EXPECT_EQ(got.At(3, 4), prefetched ? Shown(33, 44) : grey);
    ASSERT_TRUE(screen().Capture(block, got));
    EXPECT_EQ(got.At(3, 4), grey);  // taken once
    ASSERT_TRUE(screen().Capture(line, got));
    EXPECT_EQ(got.At(12, 0), prefetched ? Shown(17, 100) : grey);

    // The next step: the rows are written over, in a segment of their own, into a frame that
    // shows every other row of the capture before.
    screen().Prefetch(client, 90, 109, frame, lines);
    askPointer();
    paint(true);
    EXPECT_EQ(frame.At(17, 95), Shown(17, 95));
    EXPECT_EQ(screen().RecaptureRows(client, 90, 109, frame), inPlace);
    if (inPlace) {
        EXPECT_EQ(frame.At(17, 95), grey);
        EXPECT_EQ(frame.At(17, 89), Shown(17, 89));
    }

    // Answers not taken: a RecaptureRows of other rows, or a new frame, lets them go.
    screen().Prefetch(client, 90, 109, frame, lines);
    askPointer();
    paint(false);
    EXPECT_EQ(screen().RecaptureRows(client, 0, 9, frame), inPlace);
    if (inPlace) {
        EXPECT_EQ(frame.At(17, 5), grey);
    }
    ASSERT_TRUE(screen().CaptureInPlace(client, frame));
    ASSERT_TRUE(screen().Capture(block, got));
    EXPECT_EQ(got.At(3, 4), grey);
    EXPECT_EQ(frame.At(17, 95), grey);

    // Parts off the screen are not asked ahead; Capture makes them black as ever.
    const Size size = screen().ScreenSize();
    const Rect edge{size.width - 4, 0, size.width + 3, 0};
    const Rect offScreen[] = {edge};
    screen().Prefetch(client, 90, 109, frame, offScreen);
    ASSERT_TRUE(screen().Capture(edge, got));
    EXPECT_EQ(got.At(7, 0), 0u);
}

}  // namespace
}  // namespace zibbo
