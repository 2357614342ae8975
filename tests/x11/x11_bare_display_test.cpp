// The window queries on a display with no window manager, where no EWMH properties exist and
// the window tree itself is all there is. The test runs itself again on a bare display of its
// own (tools/with-xvfb.sh --no-wm).

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "platform/x11/x11_backend.h"
#include "tests/x11/test_desktop.h"

namespace zibbo {
namespace {

using testing::TestDesktop;
using testing::WaitFor;

constexpr char kInnerMark[] = "ZIBBO_BARE_DISPLAY";

bool Inner() {
    return std::getenv(kInnerMark) != nullptr;
}

TEST(X11BareDisplayTest, RunsOnADisplayWithoutAWindowManager) {
    if (Inner()) {
        GTEST_SKIP() << "this is the inner run";
    }
    char self[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    const std::string command = std::string(ZIBBO_SOURCE_DIR) +
                                "/tools/with-xvfb.sh --no-wm -- env " + kInnerMark + "=1 '" + self +
                                "' --gtest_filter='BareDisplay*'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

class BareDisplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!Inner()) {
            GTEST_SKIP() << "runs only on its own bare display";
        }
        ASSERT_NE(desk_.display(), nullptr);
        auto opened = OpenX11Backend();
        ASSERT_TRUE(opened.backend) << opened.error;
        backend_ = std::move(opened.backend);
    }

    WindowSystem& ws() { return backend_->Windows(); }

    TestDesktop desk_;
    std::unique_ptr<Backend> backend_;
};

TEST_F(BareDisplayTest, TheWindowTreeGivesOrderRectanglesAndForeground) {
    const Window a = desk_.CreateUnmapped({.title = "A", .x = 10, .y = 20, .width = 200});
    const Window b = desk_.CreateUnmapped({.title = "B", .x = 100, .y = 50, .width = 200});
    const Window dock = desk_.CreateUnmapped(
        {.title = "Dock", .x = 0, .y = 900, .width = 800, .type = "_NET_WM_WINDOW_TYPE_DOCK"});
    // A window with no WM_CLASS is nobody's application window.
    const Window anonymous =
        XCreateSimpleWindow(desk_.display(), desk_.root(), 700, 10, 50, 50, 0, 0, 0);
    for (Window w : {a, b, dock, anonymous}) {
        desk_.MapBare(w);
    }
    EXPECT_EQ(ws().TopLevelWindows(), (std::vector<WindowId>{b, a}));
    XRaiseWindow(desk_.display(), a);
    XSync(desk_.display(), False);
    EXPECT_EQ(ws().TopLevelWindows(), (std::vector<WindowId>{a, b}));

    // No frame: the outer rectangle is the window itself.
    EXPECT_EQ(ws().OuterRect(a), (Rect{10, 20, 210, 220}));
    EXPECT_EQ(ws().WindowFromPoint({150, 100}), a);
    EXPECT_EQ(ws().WindowFromPoint({250, 100}), b);
    EXPECT_EQ(ws().WindowFromPoint({720, 20}), kNoWindow);
    EXPECT_EQ(ws().Parent(a), kNoWindow);

    // No _NET_ACTIVE_WINDOW: the focus window's top-level client.
    const Window inner = desk_.CreateChild(b, "inner", 5, 5, 20, 20);
    XSetInputFocus(desk_.display(), inner, RevertToParent, CurrentTime);
    XSync(desk_.display(), False);
    EXPECT_EQ(ws().Foreground(), b);
    EXPECT_EQ(ws().Parent(inner), b);
    XDestroyWindow(desk_.display(), anonymous);
}

}  // namespace
}  // namespace zibbo
