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

}  // namespace
}  // namespace zibbo
