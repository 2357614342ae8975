// Synthetic input through XTest, seen by a real client window on a private display.

// GoogleTest before Xlib: X.h defines None and Bool as macros that break gtest's headers.
#include <gtest/gtest.h>

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <string>
#include <vector>

#include "platform/x11/x11_backend.h"
#include "tests/x11/test_desktop.h"

namespace zibbo {
namespace {

using testing::TestDesktop;
using testing::WaitFor;

// Used twice: the window is created selecting these events, and Received() filters by the same
// mask, so an event type left out here is never seen by the tests.
constexpr long kInputMask = ButtonPressMask | ButtonReleaseMask | KeyPressMask | KeyReleaseMask;

// Two clients of one display work together here: backend_ sends the input under test, while desk_
// owns the target window, reads the events it receives and can act as another program or the user.
class X11InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(desk_.display(), nullptr);
        auto opened = OpenX11Backend();
        ASSERT_TRUE(opened.backend) << opened.error;
        backend_ = std::move(opened.backend);
        window_ = desk_.Create({.title = "Target",
                                .x = 300,
                                .y = 200,
                                .width = 400,
                                .height = 300,
                                .event_mask = kInputMask});
        // Root coordinates of the client area's top-left pixel. Events report positions relative
        // to the window, so a pointer at origin_ plus (37, 21) must arrive as "37,21", whatever
        // frame the window manager added.
        origin_ = desk_.ClientOrigin(window_);
    }

    void TearDown() override {
        // Leave the pointer mapping as the display started.
        if (!saved_map_.empty()) {
            // The server answers MappingBusy while a button whose mapping would change is still
            // held, so the request is repeated until it is accepted.
            while (XSetPointerMapping(desk_.display(), saved_map_.data(), int(saved_map_.size())) ==
                   MappingBusy) {
            }
            XSync(desk_.display(), False);
        }
    }

    // Entry i of the map holds the logical number that physical button i + 1 reports. Swapping
    // entries 0 and 2 turns 1, 2, 3 into 3, 2, 1. The old map is saved before the change, so
    // TearDown() can restore it even when a later check fails.
    void SwapButtons() {
        unsigned char map[64] = {};
        const int n = XGetPointerMapping(desk_.display(), map, int(sizeof map));
        saved_map_.assign(map, map + n);
        std::swap(map[0], map[2]);
        ASSERT_EQ(XSetPointerMapping(desk_.display(), map, n), MappingSuccess);
        XSync(desk_.display(), False);
    }

    /// The input events our window received, as text, waiting until `count` have come.
    std::vector<std::string> Received(std::size_t count) {
        std::vector<std::string> out;
        // Each poll empties the queue without blocking and adds to `out`, so events arriving in
        // several batches are kept in order. They are removed as they are read: a second call in
        // the same test starts after them. More than `count` may be returned, which lets an exact
        // comparison catch unexpected extra events.
        WaitFor(desk_.display(), [&] {
            XEvent e;
            while (XCheckWindowEvent(desk_.display(), window_, kInputMask, &e)) {
                out.push_back(Describe(e));
            }
            return out.size() >= count;
        });
        return out;
    }

    std::string Describe(const XEvent& e) {
        switch (e.type) {
            case ButtonPress:
            case ButtonRelease:
                return std::string(e.type == ButtonPress ? "press " : "release ") +
                       std::to_string(e.xbutton.button) + " at " + std::to_string(e.xbutton.x) +
                       "," + std::to_string(e.xbutton.y);
            case KeyPress:
            case KeyRelease: {
                // XLookupKeysym takes a non-const event, hence the copy. Index 0 asks for the
                // keysym without Shift.
                XKeyEvent k = e.xkey;
                const KeySym sym = XLookupKeysym(&k, 0);
                const char* name = XKeysymToString(sym);
                // The state field holds the modifiers as they were just before the event, so
                // pressing Control does not carry "+ctrl" itself, but releasing it does.
                return std::string(e.type == KeyPress ? "key " : "unkey ") + (name ? name : "?") +
                       ((k.state & ControlMask) ? " +ctrl" : "");
            }
        }
        return "other";
    }

    Input& input() { return backend_->InputDevice(); }

    TestDesktop desk_;
    std::unique_ptr<Backend> backend_;
    Window window_ = None;
    Point origin_;
    // Empty until SwapButtons() runs, which tells TearDown() that there is nothing to restore.
    std::vector<unsigned char> saved_map_;
};

TEST_F(X11InputTest, AClickLandsOnTheExactWindowPixel) {
    const Point target{origin_.x + 37, origin_.y + 21};
    input().MoveMouse(target);
    EXPECT_EQ(input().CursorPos(), target);
    input().MouseButtonEvent(MouseButton::kLeft, true);
    input().MouseButtonEvent(MouseButton::kLeft, false);
    EXPECT_EQ(Received(2), (std::vector<std::string>{"press 1 at 37,21", "release 1 at 37,21"}));
    // Right after our own click the button reads as free, even while the window manager
    // replays the click.
    EXPECT_FALSE(input().IsButtonDown(MouseButton::kLeft));

    // The last pixel of the 400 x 300 client area; one further in either direction would miss it.
    input().MoveMouse({origin_.x + 399, origin_.y + 299});
    input().MouseButtonEvent(MouseButton::kMiddle, true);
    input().MouseButtonEvent(MouseButton::kMiddle, false);
    EXPECT_EQ(Received(2),
              (std::vector<std::string>{"press 2 at 399,299", "release 2 at 399,299"}));
}

TEST_F(X11InputTest, ButtonStateWhileASyntheticButtonIsHeld) {
    input().MoveMouse({origin_.x + 10, origin_.y + 10});
    EXPECT_FALSE(input().IsButtonDown(MouseButton::kLeft));
    input().MouseButtonEvent(MouseButton::kLeft, true);
    EXPECT_TRUE(input().IsButtonDown(MouseButton::kLeft));
    EXPECT_FALSE(input().IsButtonDown(MouseButton::kRight));
    input().MouseButtonEvent(MouseButton::kLeft, false);
    EXPECT_TRUE(
        WaitFor(desk_.display(), [&] { return !input().IsButtonDown(MouseButton::kLeft); }));
}

TEST_F(X11InputTest, AButtonHeldByAnotherClientCountsAsTheUsersHand) {
    Display* user = desk_.display();
    input().MoveMouse({origin_.x + 10, origin_.y + 10});
    // Sent on the desk's connection, so the backend cannot know of this press from its own calls
    // and has to learn it from the server.
    XTestFakeButtonEvent(user, 3, True, CurrentTime);
    // Requests wait in Xlib's buffer; without the sync the backend, on its own connection, could
    // ask before the press has happened.
    XSync(user, False);
    EXPECT_TRUE(input().IsButtonDown(MouseButton::kRight));
    XTestFakeButtonEvent(user, 3, False, CurrentTime);
    // The server may report the release only once the window manager has replayed the press.
    EXPECT_TRUE(WaitFor(user, [&] { return !input().IsButtonDown(MouseButton::kRight); }));
}

TEST_F(X11InputTest, SwappedButtonsAreReportedAndTheRightButtonIsThePrimaryClick) {
    EXPECT_FALSE(input().ButtonsSwapped());
    SwapButtons();
    EXPECT_TRUE(input().ButtonsSwapped());
    input().MoveMouse({origin_.x + 50, origin_.y + 60});
    input().MouseButtonEvent(MouseButton::kRight, true);
    // The physical right button is held: the left-handed user's primary button.
    EXPECT_TRUE(input().IsButtonDown(MouseButton::kRight));
    EXPECT_FALSE(input().IsButtonDown(MouseButton::kLeft));
    input().MouseButtonEvent(MouseButton::kRight, false);
    // Physical button 3 now maps to logical 1, so the window sees an ordinary primary click
    // although kRight was sent.
    EXPECT_EQ(Received(2), (std::vector<std::string>{"press 1 at 50,60", "release 1 at 50,60"}));
    // The mapping is kept between calls: another client's change back must still be seen.
    ASSERT_EQ(XSetPointerMapping(desk_.display(), saved_map_.data(), int(saved_map_.size())),
              MappingSuccess);
    XSync(desk_.display(), False);
    EXPECT_FALSE(input().ButtonsSwapped());
}

TEST_F(X11InputTest, ControlZeroReachesTheFocusedWindow) {
    // Key events go to the window with the focus, so the test waits for the activation to take
    // effect before typing.
    desk_.Activate(window_);
    ASSERT_TRUE(WaitFor(desk_.display(),
                        [&] { return backend_->Windows().Foreground() == WindowId(window_); }));
    EXPECT_FALSE(input().IsControlDown());
    input().KeyEvent(Key::kControl, true);
    EXPECT_TRUE(input().IsControlDown());
    input().KeyEvent(Key::kDigit0, true);
    input().KeyEvent(Key::kDigit0, false);
    input().KeyEvent(Key::kControl, false);
    EXPECT_FALSE(input().IsControlDown());
    // Control is released last, so both events of the 0 key fall inside the hold and carry
    // "+ctrl".
    EXPECT_EQ(Received(4), (std::vector<std::string>{"key Control_L", "key 0 +ctrl",
                                                     "unkey 0 +ctrl", "unkey Control_L +ctrl"}));
}

}  // namespace
}  // namespace zibbo
