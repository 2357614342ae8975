// The X11 window queries against a real server: a private Xvfb display with openbox.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/x11/x11_backend.h"
#include "tests/x11/test_desktop.h"

namespace zibbo {
namespace {

using testing::TestDesktop;
using testing::WaitFor;
using testing::WindowSpec;

// Each test gets its own desktop connection to create and change windows, and a backend that looks
// at them from a separate connection, as it would at another program's windows.
class X11WindowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(desk_.display(), nullptr);
        auto opened = OpenX11Backend();
        ASSERT_TRUE(opened.backend) << opened.error;
        backend_ = std::move(opened.backend);
    }

    WindowSystem& ws() { return backend_->Windows(); }

    // Keeps the order of TopLevelWindows and drops every window that is not in `mine`, so a test
    // can compare whole lists even when the display has other windows.
    std::vector<WindowId> Ours(const std::vector<Window>& mine) {
        std::vector<WindowId> out;
        for (WindowId w : ws().TopLevelWindows()) {
            if (std::find(mine.begin(), mine.end(), Window(w)) != mine.end()) {
                out.push_back(w);
            }
        }
        return out;
    }

    // Members are destroyed in reverse order, so the backend goes away before the desktop it was
    // watching.
    TestDesktop desk_;
    std::unique_ptr<Backend> backend_;
};

TEST_F(X11WindowsTest, EnumeratesClientsTopmostFirstAndFollowsRaising) {
    const Window a = desk_.Create({.title = "A", .x = 50, .y = 60});
    const Window b = desk_.Create({.title = "B", .x = 400, .y = 60});
    const Window c = desk_.Create({.title = "C", .x = 750, .y = 60});
    // Each new window opens above the earlier ones, so creating a, b, c lists c, b, a. Raising a
    // then gives a, c, b: the other two keep their order.
    EXPECT_EQ(Ours({a, b, c}), (std::vector<WindowId>{c, b, a}));

    desk_.Activate(a);
    EXPECT_TRUE(WaitFor(desk_.display(), [&] { return Ours({a, b, c}).front() == a; }));
    EXPECT_EQ(Ours({a, b, c}), (std::vector<WindowId>{a, c, b}));
    // The stacking order and the active window are published separately by the window manager, so
    // one having changed does not mean the other has, and each gets its own wait.
    EXPECT_TRUE(WaitFor(desk_.display(), [&] { return ws().Foreground() == a; }));
}

TEST_F(X11WindowsTest, LeavesOutShellWindowsButReportsMinimisedOnes) {
    const Window app = desk_.Create({.title = "App"});
    const Window dock = desk_.Create({.title = "Panel",
                                      .x = 0,
                                      .y = 1040,
                                      .width = 1920,
                                      .height = 40,
                                      .type = "_NET_WM_WINDOW_TYPE_DOCK"});
    const Window iconic = desk_.Create({.title = "Iconic", .x = 600});
    XIconifyWindow(desk_.display(), iconic, DefaultScreen(desk_.display()));
    // XIconifyWindow only asks the window manager to minimise the window, so the test has to wait
    // for the result before it looks at the lists.
    ASSERT_TRUE(WaitFor(desk_.display(), [&] { return ws().IsMinimized(iconic); }));

    const auto tops = ws().TopLevelWindows();
    EXPECT_NE(std::find(tops.begin(), tops.end(), app), tops.end());
    EXPECT_NE(std::find(tops.begin(), tops.end(), iconic), tops.end());
    EXPECT_EQ(std::find(tops.begin(), tops.end(), dock), tops.end());
    EXPECT_EQ(std::find(tops.begin(), tops.end(), ws().DesktopWindow()), tops.end());
    // A minimised window counts as not visible although TopLevelWindows still lists it.
    EXPECT_FALSE(ws().IsVisible(iconic));
    EXPECT_TRUE(ws().IsVisible(app));
    EXPECT_FALSE(ws().IsMinimized(app));
}

TEST_F(X11WindowsTest, ReadsTitlesAndClassNames) {
    // The literal is split before "bung" because a hex escape takes in every hex digit that
    // follows: "\x9Cb" would be read as one escape that is too large for a char.
    const Window utf8 = desk_.Create({.title = "Spiel \xE2\x80\x93 \xC3\x9C"
                                               "bung",
                                      .instance = "game.example",
                                      .class_name = "Chromium"});
    const Window latin1 =
        desk_.Create({.title = "Caf\xE9", .latin1_wm_name_only = true, .class_name = "Plain"});
    const Window untitled = desk_.Create({.title = "", .x = 500});
    EXPECT_EQ(ws().Title(utf8),
              "Spiel \xE2\x80\x93 \xC3\x9C"
              "bung");
    EXPECT_EQ(ws().ClassName(utf8), "Chromium");
    // The Latin-1 byte E9 must come back as the two UTF-8 bytes C3 A9, so titles have one encoding
    // whichever property they were read from.
    EXPECT_EQ(ws().Title(latin1), "Caf\xC3\xA9");
    EXPECT_EQ(ws().ClassName(latin1), "Plain");
    EXPECT_EQ(ws().Title(untitled), "");
}

TEST_F(X11WindowsTest, OuterRectIncludesTheFrameAndMatchesThePixels) {
    const Window w = desk_.Create({.title = "Framed",
                                   .x = 300,
                                   .y = 250,
                                   .width = 400,
                                   .height = 300,
                                   .colour = MakeColour(10, 200, 30)});
    const auto r = ws().OuterRect(w);
    ASSERT_TRUE(r);
    const Point client = desk_.ClientOrigin(w);
    // openbox draws a title bar above the client and a border around it.
    EXPECT_LT(r->top, client.y - 10);
    EXPECT_LE(r->left, client.x);
    EXPECT_GE(r->Width(), 400);
    // The client is 300 high and the frame must start more than 10 pixels above it, hence at least
    // 310 in total.
    EXPECT_GE(r->Height(), 310);
    // With a border of 1, for example, left is client.x - 1 and right is client.x + 401, so both
    // sides of the comparison are 1.
    EXPECT_EQ(r->right - (client.x + 400), client.x - r->left);  // borders alike left and right

    // The frame's corners belong to the window; just outside them is the desktop.
    EXPECT_EQ(ws().WindowFromPoint({r->left, r->top}), w);
    // `right` and `bottom` are exclusive: the pixel at right - 1, bottom - 1 is the last one of
    // the window, and the pixel at `right` is already outside it.
    EXPECT_EQ(ws().WindowFromPoint({r->right - 1, r->bottom - 1}), w);
    EXPECT_EQ(ws().WindowFromPoint({client.x + 5, client.y + 5}), w);
    EXPECT_EQ(ws().WindowFromPoint({r->right, r->top}), kNoWindow);
    EXPECT_EQ(ws().WindowFromPoint({r->left, r->top - 1}), kNoWindow);
    EXPECT_EQ(ws().WindowFromPoint({-1, 5}), kNoWindow);
    EXPECT_EQ(backend_->Screen().Pixel({client.x + 5, client.y + 5}), MakeColour(10, 200, 30));
}

TEST_F(X11WindowsTest, WindowFromPointFindsTheTopmostOfOverlappingWindows) {
    const Window under = desk_.Create({.title = "Under", .x = 100, .y = 100});
    const Window over = desk_.Create({.title = "Over", .x = 200, .y = 150});
    const Point in_both = desk_.ClientOrigin(over);
    // The second window is 100 to the right of the first and 50 below it, so this point is about
    // 110 by 60 into the first one. The test relies on the default size from Create being larger
    // than that.
    EXPECT_EQ(ws().WindowFromPoint({in_both.x + 10, in_both.y + 10}), over);
    desk_.Activate(under);
    EXPECT_TRUE(WaitFor(desk_.display(), [&] {
        return ws().WindowFromPoint({in_both.x + 10, in_both.y + 10}) == under;
    }));
}

TEST_F(X11WindowsTest, ChildWindowsAreDescendantsWithTheirTitles) {
    const Window top = desk_.Create({.title = "Browser"});
    const Window pane = desk_.CreateChild(top, "Pane", 0, 0, 100, 100);
    const Window inner = desk_.CreateChild(pane, "Microsoft Edge", 5, 5, 20, 20);
    const auto all = ws().Descendants(top);
    // The window itself is not among its descendants, and a parent comes before its child.
    EXPECT_EQ(all, (std::vector<WindowId>{pane, inner}));
    EXPECT_EQ(ws().Title(inner), "Microsoft Edge");
    EXPECT_EQ(ws().Parent(inner), pane);
    EXPECT_EQ(ws().Parent(pane), top);
    EXPECT_EQ(ws().Parent(top), kNoWindow);  // not the window manager's frame
    const Point origin = desk_.ClientOrigin(inner);
    // The point lies on the innermost child, yet the answer is the top-level window that holds it.
    EXPECT_EQ(ws().WindowFromPoint({origin.x + 1, origin.y + 1}), top);
}

// The server destroys child windows together with their parent, so one Destroy makes both ids
// stale. Every query must then give its "nothing" answer; Xlib's default error handler would end
// the whole process on a BadWindow error.
TEST_F(X11WindowsTest, AWindowDestroyedBetweenCallsIsNoSuchWindow) {
    const Window w = desk_.Create({.title = "Short-lived"});
    const Window child = desk_.CreateChild(w, "child", 0, 0, 10, 10);
    ASSERT_TRUE(ws().IsWindow(w));
    desk_.Destroy(w);
    // Also ids that never named a window, and one too large for the wire.
    for (WindowId gone : {WindowId(w), WindowId(child), WindowId(0x1FFFFFFE), WindowId(1) << 40}) {
        SCOPED_TRACE(gone);
        EXPECT_FALSE(ws().IsWindow(gone));
        EXPECT_FALSE(ws().IsVisible(gone));
        EXPECT_FALSE(ws().IsMinimized(gone));
        EXPECT_EQ(ws().Title(gone), "");
        EXPECT_EQ(ws().ClassName(gone), "");
        EXPECT_EQ(ws().OuterRect(gone), std::nullopt);
        EXPECT_EQ(ws().Parent(gone), kNoWindow);
        EXPECT_TRUE(ws().Descendants(gone).empty());
    }
    // The connection is still good afterwards.
    EXPECT_TRUE(ws().IsWindow(ws().DesktopWindow()));
    // The window manager updates its list of clients some time after the window is gone, so this
    // one needs a wait.
    EXPECT_TRUE(WaitFor(desk_.display(), [&] { return Ours({w}).empty(); }));
}

// The game window is asked after at every step. Its answers are kept while nothing changes (a
// step then sends no request for them), and whatever another program does to it between two
// steps is seen at the next one, as a backend without the watch sees it.
TEST_F(X11WindowsTest, AWatchedWindowIsAskedAgainOnlyAfterItChanged) {
    // The four answers are compared as one value, so a difference in any of them counts as a
    // change.
    struct Answers {
        bool exists;
        bool visible;
        bool minimized;
        std::optional<Rect> outer;
        bool operator==(const Answers&) const = default;
    };
    auto ask = [](WindowSystem& windows, Window w) {
        return Answers{windows.IsWindow(w), windows.IsVisible(w), windows.IsMinimized(w),
                       windows.OuterRect(w)};
    };
    auto reference = OpenX11Backend();  // asks the server every time
    ASSERT_TRUE(reference.backend) << reference.error;
    // Each step begins with a round trip of its own (the pointer's buttons).
    auto step = [&] { (void)backend_->InputDevice().CursorPos(); };

    Display* d = desk_.display();
    // The changes go through the test's own connection, so the backend learns of them only from
    // the server. Each runs on a fresh window and cannot affect the next.
    const struct {
        const char* name;
        std::function<void(Window)> change;
    } changes[] = {
        {"moved", [&](Window w) { XMoveWindow(d, w, 420, 310); }},
        {"resized", [&](Window w) { XResizeWindow(d, w, 350, 260); }},
        {"minimised", [&](Window w) { XIconifyWindow(d, w, DefaultScreen(d)); }},
        {"unmapped", [&](Window w) { XUnmapWindow(d, w); }},
        {"destroyed", [&](Window w) { desk_.Destroy(w); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        const Window w = desk_.Create({.title = c.name, .x = 100, .y = 120});
        ws().WatchWindow(w);
        const Answers before = ask(reference.backend->Windows(), w);
        // The window has to be visible at the start, or minimising and unmapping it would not show
        // up in that answer.
        ASSERT_TRUE(before.visible);
        // Nothing changes: once the window manager is done with the new window, the answers
        // come without a request.
        unsigned long sent = 0;
        // Retried because the window manager may still be changing the new window, which makes the
        // backend ask again. Both conditions are needed: equal answers alone could come from fresh
        // requests, and no requests alone could mean stale answers.
        EXPECT_TRUE(WaitFor(d,
                            [&] {
                                step();
                                // The count starts after step(), so the round trip made there is
                                // not counted.
                                const unsigned long start = X11RequestsSent(*backend_);
                                const bool same = ask(ws(), w) == before;
                                sent = X11RequestsSent(*backend_) - start;
                                return same && sent == 0;
                            }))
            << sent << " requests";

        c.change(w);
        // The unwatched backend shows when the change has taken effect on the server.
        ASSERT_TRUE(WaitFor(d, [&] { return !(ask(reference.backend->Windows(), w) == before); }));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the manager's last steps
        XSync(d, False);
        // A reply arrives behind the events the server sent before it, so this round trip brings
        // in the news of the change. The comparison below is made once, without a retry, because
        // the very next step must already be right.
        step();
        EXPECT_TRUE(ask(ws(), w) == ask(reference.backend->Windows(), w));
    }
}

}  // namespace
}  // namespace zibbo
