// The screen changes size while the program runs (a monitor added, a resolution changed with
// RandR): captures and clicks in the new area work, and an area that went away reads black.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/x11/x11_backend.h"
#include "tests/x11/test_desktop.h"

namespace zibbo {
namespace {

using testing::TestDesktop;
using testing::WaitFor;

Size ServerScreenSize(Display* d) {
    Window root = None;
    int x = 0;
    int y = 0;
    unsigned w = 0;
    unsigned h = 0;
    unsigned border = 0;
    unsigned depth = 0;
    XGetGeometry(d, DefaultRootWindow(d), &root, &x, &y, &w, &h, &border, &depth);
    return {int(w), int(h)};
}

// Sets the screen's size as `xrandr --fb` does. xrandr may complain that the output stays
// larger; the screen's size is what counts, so the test checks that instead of its status.
void ResizeScreen(Display* d, int width, int height) {
    const std::string command =
        "xrandr --fb " + std::to_string(width) + "x" + std::to_string(height) + " >/dev/null 2>&1";
    (void)std::system(command.c_str());
    ASSERT_TRUE(WaitFor(d,
                        [&] {
                            const Size now = ServerScreenSize(d);
                            return now.width == width && now.height == height;
                        }))
        << "the X server did not take the size " << width << "x" << height;
}

class X11ScreenResizeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(desk_.display(), nullptr);
        full_ = ServerScreenSize(desk_.display());
        ASSERT_GE(full_.width, 1600);
        ASSERT_GE(full_.height, 900);
        // The program starts on a small screen.
        ResizeScreen(desk_.display(), 1024, 768);
        auto opened = OpenX11Backend();
        ASSERT_TRUE(opened.backend) << opened.error;
        backend_ = std::move(opened.backend);
        ASSERT_EQ(backend_->Screen().ScreenSize().width, 1024);
    }
    void TearDown() override {
        backend_.reset();
        ResizeScreen(desk_.display(), full_.width, full_.height);
    }

    TestDesktop desk_;
    Size full_;
    std::unique_ptr<Backend> backend_;
};

TEST_F(X11ScreenResizeTest, TheNewAreaIsCapturedAndFoundUnderThePoint) {
    ResizeScreen(desk_.display(), full_.width, full_.height);
    const Colour green = MakeColour(20, 200, 40);
    const Window window = desk_.Create({.title = "In the new area",
                                        .x = 1300,
                                        .y = 800,
                                        .width = 200,
                                        .height = 80,
                                        .colour = green});
    const Point origin = desk_.ClientOrigin(window);
    ASSERT_GT(origin.x, 1024);

    EXPECT_EQ(backend_->Screen().ScreenSize().width, full_.width);
    Image picture;
    ASSERT_TRUE(backend_->Screen().Capture(
        Rect{origin.x + 10, origin.y + 10, origin.x + 29, origin.y + 19}, picture));
    EXPECT_EQ(picture.At(0, 0), green);
    EXPECT_EQ(picture.At(19, 9), green);
    EXPECT_EQ(backend_->Screen().Pixel({origin.x + 50, origin.y + 40}), green);
    // A click there is not refused: the point is on the screen and over the window.
    EXPECT_EQ(backend_->Windows().WindowFromPoint({origin.x + 50, origin.y + 40}), window);
}

TEST_F(X11ScreenResizeTest, AnAreaThatWentAwayReadsBlack) {
    ResizeScreen(desk_.display(), full_.width, full_.height);
    Image picture;
    ASSERT_TRUE(backend_->Screen().Capture(Rect{1000, 700, 1099, 799}, picture));
    ResizeScreen(desk_.display(), 1024, 768);
    ASSERT_TRUE(backend_->Screen().Capture(Rect{1000, 700, 1099, 799}, picture));
    EXPECT_EQ(picture.At(99, 99), Colour(0));
    EXPECT_EQ(backend_->Windows().WindowFromPoint({1050, 750}), kNoWindow);
}

}  // namespace
}  // namespace zibbo
