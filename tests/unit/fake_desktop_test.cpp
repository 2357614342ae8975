/*
 * Checks the in-memory desktop that stands in for the real platform in tests. Windows are kept in
 * a front-to-back order, which decides what a capture shows, which window a point hits and which
 * window a click activates. Time is virtual and moves on only through Sleep, so recorded events
 * carry exact tick counts. Window rectangles leave out their right and bottom edges, while capture
 * and fill rectangles include them, and many of the numbers below rest on that difference. The
 * last test installs the desktop as the backend and reaches it through Platform().
 */
#include "platform/fake/fake_desktop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zibbo {
namespace {

constexpr Colour kRed = MakeColour(255, 0, 0);
constexpr Colour kGreen = MakeColour(0, 255, 0);
constexpr Colour kBlue = MakeColour(0, 0, 255);
constexpr Colour kGrey = MakeColour(40, 40, 40);

// Turns the events into text so that a whole sequence can be compared at once and a mismatch is
// readable.
std::vector<std::string> Described(const FakeDesktop& d) {
    std::vector<std::string> out;
    for (const FakeEvent& e : d.Events()) {
        out.push_back(Describe(e));
    }
    return out;
}

TEST(FakeDesktopTest, TopLevelWindowsFollowZOrderAndLeaveOutShellWindows) {
    FakeDesktop d;
    const WindowId a = d.AddWindow("A", "ClassA", {0, 0, 100, 100});
    const WindowId dock = d.AddWindow("Panel", "Dock", {0, 0, 1920, 30});
    d.SetShellWindow(dock, true);
    const WindowId b = d.AddWindow("B", "ClassB", {50, 50, 150, 150});
    // A new window goes to the front, so B comes before A, and the dock between them is left out.
    EXPECT_EQ(d.TopLevelWindows(), (std::vector<WindowId>{b, a}));

    d.Raise(a);
    EXPECT_EQ(d.TopLevelWindows(), (std::vector<WindowId>{a, b}));
    d.Lower(a);
    EXPECT_EQ(d.TopLevelWindows(), (std::vector<WindowId>{b, a}));
    // Lower put A beneath the dock, and B does not reach (10,10), so the dock is what the point
    // hits.
    EXPECT_EQ(d.WindowFromPoint({10, 10}), dock);  // shell windows still cover the screen
}

TEST(FakeDesktopTest, DestroyedWindowAndItsChildrenAnswerNoSuchWindow) {
    FakeDesktop d;
    const WindowId w = d.AddWindow("Game - Chromium", "Chromium", {10, 20, 110, 220});
    const WindowId child = d.AddChild(w, "Pane");
    const WindowId grandchild = d.AddChild(child, "Microsoft Edge");
    d.Activate(w);
    // Descendants goes below the direct children but does not include the window itself.
    EXPECT_EQ(d.Descendants(w), (std::vector<WindowId>{child, grandchild}));
    EXPECT_EQ(d.Parent(grandchild), child);
    EXPECT_EQ(d.Parent(w), kNoWindow);

    // Destroying the top window takes the child and grandchild with it and clears the foreground.
    // Queries on the dead ids must give empty answers, since a caller may still hold an id after
    // its window has closed.
    d.Destroy(w);
    for (WindowId gone : {w, child, grandchild}) {
        EXPECT_FALSE(d.IsWindow(gone));
        EXPECT_FALSE(d.IsVisible(gone));
        EXPECT_EQ(d.Title(gone), "");
        EXPECT_EQ(d.ClassName(gone), "");
        EXPECT_EQ(d.OuterRect(gone), std::nullopt);
        EXPECT_TRUE(d.Descendants(gone).empty());
    }
    EXPECT_EQ(d.Foreground(), kNoWindow);
    EXPECT_TRUE(d.TopLevelWindows().empty());
    EXPECT_TRUE(d.IsWindow(d.DesktopWindow()));
}

TEST(FakeDesktopTest, VisibilityFollowsAncestorsAndMinimisedIsSeparate) {
    FakeDesktop d;
    const WindowId w = d.AddWindow("W", "C", {0, 0, 10, 10});
    const WindowId child = d.AddChild(w, "child");
    d.SetMinimized(w, true);
    EXPECT_TRUE(d.IsMinimized(w));
    EXPECT_TRUE(d.IsVisible(w));  // as on Windows: a minimised window keeps its visible style
    // Only the parent is hidden here; the child's own setting is not touched.
    d.SetVisible(w, false);
    EXPECT_FALSE(d.IsVisible(child));
}

TEST(FakeDesktopTest, CaptureComposesWindowsInZOrderAndBlackensOffScreenParts) {
    FakeDesktop d({200, 100});
    d.SetDesktopColour(kGrey);
    const WindowId lower = d.AddWindow("lower", "C", {10, 10, 60, 60}, kRed);
    const WindowId upper = d.AddWindow("upper", "C", {40, 40, 90, 90}, kGreen);
    // Window images use the window's own coordinates, so (0,0) here is (40,40) on the screen.
    d.WindowImage(upper).Set(0, 0, kBlue);
    // This window covers the whole screen in blue and is the frontmost, so if minimised windows
    // were drawn, the grey, red and green cases below would fail.
    const WindowId hidden = d.AddWindow("hidden", "C", {0, 0, 200, 100}, kBlue);
    d.SetMinimized(hidden, true);

    Image img;
    // Both ends count: -5 to 194 is 200 columns and -5 to 94 is 100 rows. Screen point (x,y)
    // therefore lands at (x + 5, y + 5) in the image.
    ASSERT_TRUE(d.Capture({-5, -5, 194, 94}, img));  // inclusive: 200 x 100
    ASSERT_EQ(img.Width(), 200);
    ASSERT_EQ(img.Height(), 100);
    struct Case {
        Point screen;
        Colour want;
    } cases[] = {
        {{-5, -5}, 0},       // off screen
        {{0, 0}, kGrey},     // desktop
        {{10, 10}, kRed},    // lower window's corner
        {{59, 59}, kGreen},  // overlap: upper wins
        {{40, 40}, kBlue},   // upper window's own pixel (0, 0)
        {{60, 30}, kGrey},   // right edge is exclusive
        {{89, 89}, kGreen}, {{90, 89}, kGrey},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(img.At(c.screen.x + 5, c.screen.y + 5), c.want)
            << "at " << c.screen.x << "," << c.screen.y;
        // Off the screen a capture gives black, but Pixel gives no value, as the check at (200,0)
        // shows, so the case at (-5,-5) is left out here.
        if (c.screen.x >= 0) {
            EXPECT_EQ(d.Pixel(c.screen), c.want);
        }
    }
    EXPECT_EQ(d.Pixel({200, 0}), std::nullopt);

    d.Raise(lower);
    // Equal corners capture one pixel. (59,59) is the last pixel of the lower window and was green
    // until the raise.
    ASSERT_TRUE(d.Capture({59, 59, 59, 59}, img));
    EXPECT_EQ(img.At(0, 0), kRed);

    // A failed capture still sizes the image to 10 x 10 and blackens it, so no pixels of the
    // earlier capture remain, and it still adds to the capture count.
    d.SetCaptureFails(true);
    EXPECT_FALSE(d.Capture({0, 0, 9, 9}, img));
    EXPECT_EQ(img.Width(), 10);
    EXPECT_EQ(img.At(5, 5), 0u);
    EXPECT_EQ(d.CaptureCount(), 3);
}

TEST(FakeDesktopTest, ResizingResetsPixelsButMovingKeepsThem) {
    FakeDesktop d;
    const WindowId w = d.AddWindow("W", "C", {0, 0, 10, 10}, kRed);
    // The fill covers 2 to 3 in both directions, so after the move by 100 the pixel at (102,103)
    // is in its bottom row.
    d.FillRect(w, {2, 2, 3, 3}, kBlue);
    d.SetOuterRect(w, {100, 100, 110, 110});
    EXPECT_EQ(d.Pixel({102, 103}), kBlue);
    // One more column changes the size, which repaints the window in the red it was created with.
    // Drawing done before a resize has to be repeated.
    d.SetOuterRect(w, {100, 100, 111, 110});
    EXPECT_EQ(d.Pixel({102, 103}), kRed);
    EXPECT_EQ(d.WindowImage(w).Width(), 11);
}

TEST(FakeDesktopTest, WindowFromPointSkipsMinimisedAndHiddenWindows) {
    FakeDesktop d({300, 300});
    const WindowId back = d.AddWindow("back", "C", {0, 0, 300, 300});
    const WindowId front = d.AddWindow("front", "C", {100, 100, 200, 200});
    EXPECT_EQ(d.WindowFromPoint({150, 150}), front);
    // x = 200 is the front window's right edge and no longer belongs to it, so the point falls
    // through to the window behind.
    EXPECT_EQ(d.WindowFromPoint({200, 150}), back);
    d.SetMinimized(front, true);
    EXPECT_EQ(d.WindowFromPoint({150, 150}), back);
    d.SetVisible(back, false);
    // With nothing left under the point the answer is kNoWindow, not the desktop window.
    EXPECT_EQ(d.WindowFromPoint({150, 150}), kNoWindow);
    EXPECT_EQ(d.WindowFromPoint({-1, 0}), kNoWindow);
}

TEST(FakeDesktopTest, RecordsEveryEventWithVirtualTimeAndCursor) {
    FakeDesktop d({100, 100});
    // The clock starts at 1000, and the two sleeps bring it to 1020 and 1029. Events take no time
    // themselves, so the key events and the last move share 1029.
    d.SetTickCount(1000);
    d.MoveMouse({10, 20});
    d.Sleep(20);
    d.MouseButtonEvent(MouseButton::kLeft, true);
    EXPECT_TRUE(d.IsButtonDown(MouseButton::kLeft));
    d.Sleep(9);
    d.MouseButtonEvent(MouseButton::kLeft, false);
    d.KeyEvent(Key::kControl, true);
    EXPECT_TRUE(d.IsControlDown());
    d.KeyEvent(Key::kDigit0, true);
    d.KeyEvent(Key::kDigit0, false);
    d.KeyEvent(Key::kControl, false);
    // The position is clamped to 0 to 99 on both axes, and the event records the clamped point
    // (99,0), not the one asked for.
    d.MoveMouse({500, -3});  // the pointer stays on the screen

    EXPECT_EQ(Described(d), (std::vector<std::string>{"move (10,20) @1000", "down L (10,20) @1020",
                                                      "up L (10,20) @1029", "key down Ctrl @1029",
                                                      "key down 0 @1029", "key up 0 @1029",
                                                      "key up Ctrl @1029", "move (99,0) @1029"}));
    EXPECT_FALSE(d.IsButtonDown(MouseButton::kLeft));
    EXPECT_FALSE(d.IsControlDown());
    EXPECT_EQ(d.CursorPos(), (Point{99, 0}));
}

TEST(FakeDesktopTest, UserHeldButtonAndControlAreSeparateFromSyntheticOnes) {
    FakeDesktop d;
    d.SetUserButtonDown(MouseButton::kRight, true);
    d.SetUserControlDown(true);
    d.SetButtonsSwapped(true);
    // Pressing and releasing the synthetic button must not let go of the one the user holds. The
    // same goes for Control, where a key up arrives without any key down. These three calls are
    // the only ones recorded.
    d.MouseButtonEvent(MouseButton::kRight, true);
    d.MouseButtonEvent(MouseButton::kRight, false);
    d.KeyEvent(Key::kControl, false);
    EXPECT_TRUE(d.IsButtonDown(MouseButton::kRight));
    EXPECT_FALSE(d.IsButtonDown(MouseButton::kLeft));
    EXPECT_TRUE(d.IsControlDown());
    EXPECT_TRUE(d.ButtonsSwapped());
    d.SetCursorPos({7, 8});
    EXPECT_EQ(d.Events().size(), 3u);  // the user's own actions are not synthetic events
}

TEST(FakeDesktopTest, ButtonDownActivatesTheWindowUnderTheCursor) {
    FakeDesktop d;
    const WindowId a = d.AddWindow("A", "C", {0, 0, 100, 100});
    const WindowId b = d.AddWindow("B", "C", {200, 0, 300, 100});
    d.MoveMouse({50, 50});
    // B was added last and is in front, so the press has to both activate A and raise it.
    d.MouseButtonEvent(MouseButton::kLeft, true);
    EXPECT_EQ(d.Foreground(), a);
    EXPECT_EQ(d.TopLevelWindows().front(), a);
    EXPECT_EQ(d.Events().back().window, a);

    // With activation off, the event still names the window under the cursor, B, while the
    // foreground stays with A.
    d.SetClickActivates(false);
    d.MoveMouse({250, 50});
    d.MouseButtonEvent(MouseButton::kLeft, true);
    EXPECT_EQ(d.Foreground(), a);
    EXPECT_EQ(d.Events().back().window, b);
}

TEST(FakeDesktopTest, InputHandlerCanRepaintTheWindowAsAGameWould) {
    FakeDesktop d({200, 200});
    const WindowId game = d.AddWindow("Game", "Chromium", {0, 0, 200, 200}, kRed);
    // The handler sees each synthetic event and may change the desktop from inside the call. It
    // reacts to the release only, so the pixel is still red after the press.
    d.OnInput([game](FakeDesktop& desk, const FakeEvent& e) {
        if (e.kind == FakeEvent::Kind::kButtonUp && e.window == game) {
            const Rect r = *desk.OuterRect(game);
            // The cursor is in screen coordinates and FillRect takes window coordinates, hence the
            // subtraction. Equal corners then paint a single pixel.
            const Point at{e.cursor.x - r.left, e.cursor.y - r.top};
            desk.FillRect(game, {at.x, at.y, at.x, at.y}, kGreen);
        }
    });
    d.MoveMouse({30, 40});
    d.MouseButtonEvent(MouseButton::kLeft, true);
    EXPECT_EQ(d.Pixel({30, 40}), kRed);
    d.MouseButtonEvent(MouseButton::kLeft, false);
    EXPECT_EQ(d.Pixel({30, 40}), kGreen);
    EXPECT_EQ(d.Pixel({31, 40}), kRed);
}

TEST(FakeDesktopTest, SleepAdvancesVirtualTimeWrapsAndRunsTheHookOncePerCall) {
    FakeDesktop d;
    // This is 16 ticks before the 32-bit counter wraps. Each Sleep(10) adds 10 plus the hook's
    // nested 1, so two calls add 22 and the counter ends at 22 - 16 = 6. Unsigned subtraction
    // still gives the true 22 across the wrap.
    d.SetTickCount(0xFFFFFFF0u);
    int hooks = 0;
    d.OnSleep([&hooks](FakeDesktop& desk) {
        ++hooks;
        desk.Sleep(1);  // nested: advances time, no second hook call
    });
    const uint32_t t0 = d.TickCount();
    d.Sleep(10);
    d.Sleep(10);
    EXPECT_EQ(hooks, 2);
    EXPECT_EQ(d.TickCount(), 6u);  // wrapped
    EXPECT_EQ(d.TickCount() - t0, 22u);
    EXPECT_EQ(d.SleptMs(), 22u);
}

TEST(FakeDesktopTest, ServesAsTheInstalledBackend) {
    FakeDesktop d({640, 480});
    const WindowId w = d.AddWindow("Title", "Class", {1, 2, 3, 4});
    InstallBackend(&d);
    EXPECT_EQ(Platform().Windows().Title(w), "Title");
    EXPECT_EQ(Platform().Screen().ScreenSize(), (Size{640, 480}));
    Platform().Time().Sleep(5);
    Platform().InputDevice().MoveMouse({1, 1});
    // The backend is taken out while d still exists, as d is a local object and ends with this
    // test. The checks above are EXPECTs, which do not return early, so a failure cannot skip this
    // line.
    InstallBackend(nullptr);
    EXPECT_EQ(d.TickCount(), 5u);
    EXPECT_EQ(d.Events().size(), 1u);
    EXPECT_EQ(d.OuterRect(d.DesktopWindow()), (Rect{0, 0, 640, 480}));
}

}  // namespace
}  // namespace zibbo
