#pragma once

// One behaviour for every backend of the platform layer. Each backend's test executable
// includes this header once, supplies a ContractDesktop that makes real windows on its desktop
// (or fake ones), and instantiates the suite:
//
//     INSTANTIATE_TEST_SUITE_P(X11, PlatformContract, ::testing::Values(&MakeX11Desktop),
//                              DesktopName);
//
// The tests speak only through the interfaces of platform/, so a backend that passes them
// behaves as the others do for the locator, the readers and the executor.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"

namespace zibbo::contract {

/// The picture every contract window shows: pixel (x, y) differs from all its neighbours.
inline Colour PatternAt(int x, int y) {
    return MakeColour(uint8_t(x * 3 + y), uint8_t(y * 5 + 17), uint8_t((x ^ y) + 99));
}

/// The test's own side of a desktop: windows made as another program would make them.
class ContractDesktop {
  public:
    virtual ~ContractDesktop() = default;

    /// The backend under test, reaching this desktop.
    virtual Backend& Under() = 0;

    /// A visible top-level window on top of the others, whose content (size `size`, showing
    /// PatternAt) starts at about `at` on the screen; a window manager may add a frame.
    virtual WindowId Create(const std::string& title, const std::string& class_name, Point at,
                            Size size) = 0;
    /// Screen position of the content's pixel (0, 0).
    virtual Point ContentOrigin(WindowId w) = 0;
    /// A child window of `parent` with a title.
    virtual WindowId CreateChild(WindowId parent, const std::string& title) = 0;
    virtual void Minimize(WindowId w) = 0;
    virtual void Activate(WindowId w) = 0;
    virtual void Destroy(WindowId w) = 0;
    /// Button presses the window has received so far, in content coordinates.
    virtual std::vector<Point> Presses(WindowId w) = 0;
    /// Lets the desktop catch up with what was asked (a message loop turn, a server round
    /// trip); nothing on a fake desktop.
    virtual void Settle() = 0;
    /// Whether Sleep() advances virtual time instead of waiting.
    virtual bool VirtualTime() const { return false; }
};

using DesktopFactory = std::unique_ptr<ContractDesktop> (*)();

/// Names the instantiation's one case "Desktop" (instead of the factory's address).
inline std::string DesktopName(const ::testing::TestParamInfo<DesktopFactory>&) {
    return "Desktop";
}

class PlatformContract : public ::testing::TestWithParam<DesktopFactory> {
  protected:
    void SetUp() override {
        desktop_ = GetParam()();
        ASSERT_TRUE(desktop_);
    }

    Backend& B() { return desktop_->Under(); }

    /// Settles until `done` holds, for up to five seconds.
    bool Eventually(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;) {
            desktop_->Settle();
            if (done()) {
                return true;
            }
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    static std::ptrdiff_t IndexOf(const std::vector<WindowId>& list, WindowId w) {
        const auto it = std::find(list.begin(), list.end(), w);
        return it == list.end() ? -1 : it - list.begin();
    }

    std::unique_ptr<ContractDesktop> desktop_;
};

TEST_P(PlatformContract, ListsWindowsTopmostFirstWithTheirNamesAndPlaces) {
    const WindowId lower =
        desktop_->Create("Contract lower", "ContractLower", {100, 120}, {300, 200});
    const WindowId upper = desktop_->Create("Contract upper \xC3\xA4\xE2\x82\xAC", "ContractUpper",
                                            {500, 300}, {260, 180});
    WindowSystem& windows = B().Windows();
    ASSERT_TRUE(Eventually([&] {
        const auto list = windows.TopLevelWindows();
        return IndexOf(list, upper) >= 0 && IndexOf(list, lower) > IndexOf(list, upper);
    }));
    const auto list = windows.TopLevelWindows();
    EXPECT_EQ(IndexOf(list, windows.DesktopWindow()), -1);

    EXPECT_EQ(windows.Title(lower), "Contract lower");
    EXPECT_EQ(windows.Title(upper), "Contract upper \xC3\xA4\xE2\x82\xAC");  // UTF-8 both ways
    EXPECT_EQ(windows.ClassName(upper), "ContractUpper");
    EXPECT_TRUE(windows.IsWindow(lower));
    EXPECT_TRUE(windows.IsVisible(lower));
    EXPECT_FALSE(windows.IsMinimized(lower));
    EXPECT_EQ(windows.Parent(lower), kNoWindow);

    // The outer rectangle holds the content (and any frame around it).
    const std::optional<Rect> outer = windows.OuterRect(upper);
    ASSERT_TRUE(outer);
    const Point origin = desktop_->ContentOrigin(upper);
    EXPECT_LE(outer->left, origin.x);
    EXPECT_LE(outer->top, origin.y);
    EXPECT_GE(outer->right, origin.x + 260);
    EXPECT_GE(outer->bottom, origin.y + 180);
    EXPECT_LT(outer->Width(), 260 + 40);
    EXPECT_LT(outer->Height(), 180 + 60);
}

TEST_P(PlatformContract, CapturesTheWindowsPixelsAndReusesTheImage) {
    const WindowId w = desktop_->Create("Contract pixels", "ContractPixels", {200, 150}, {120, 90});
    ASSERT_TRUE(Eventually([&] { return B().Windows().IsVisible(w); }));
    const Point o = desktop_->ContentOrigin(w);
    ScreenPixels& screen = B().Screen();
    ASSERT_TRUE(Eventually([&] { return screen.Pixel({o.x + 7, o.y + 5}) == PatternAt(7, 5); }));

    Image shot;
    ASSERT_TRUE(screen.Capture({o.x, o.y, o.x + 119, o.y + 89}, shot));
    ASSERT_EQ(shot.Width(), 120);  // inclusive on all four sides
    ASSERT_EQ(shot.Height(), 90);
    int wrong = 0;
    for (int y = 0; y < 90; ++y) {
        for (int x = 0; x < 120; ++x) {
            wrong += shot.At(x, y) != PatternAt(x, y);
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(shot.Row(0)[3], 0) << "the unused fourth byte is 0";

    // A smaller capture into the same image has the smaller size and the right pixels.
    ASSERT_TRUE(screen.Capture({o.x + 10, o.y + 20, o.x + 14, o.y + 22}, shot));
    EXPECT_EQ(shot.Width(), 5);
    EXPECT_EQ(shot.Height(), 3);
    EXPECT_EQ(shot.At(4, 2), PatternAt(14, 22));
}

// A capture shown in place equals a copied one, and stays as captured while the next capture,
// of other pixels, is made.
TEST_P(PlatformContract, InPlaceCapturesMatchCopiesAndHeldFramesStay) {
    const WindowId w =
        desktop_->Create("Contract in place", "ContractInPlace", {220, 160}, {120, 90});
    ASSERT_TRUE(Eventually([&] { return B().Windows().IsVisible(w); }));
    const Point o = desktop_->ContentOrigin(w);
    ScreenPixels& screen = B().Screen();
    ASSERT_TRUE(Eventually([&] { return screen.Pixel({o.x + 7, o.y + 5}) == PatternAt(7, 5); }));

    const Rect whole{o.x, o.y, o.x + 119, o.y + 89};
    const Rect corner{o.x + 60, o.y + 40, o.x + 119, o.y + 89};
    Image held;
    ASSERT_TRUE(screen.CaptureInPlace(whole, held));
    Image copied;
    ASSERT_TRUE(screen.Capture(whole, copied));
    EXPECT_EQ(held, copied);
    EXPECT_EQ(held.Row(0)[3], 0) << "the unused fourth byte is 0";

    // The next in-place capture, of other pixels and of the same size, leaves `held` alone.
    const Rect shifted{o.x + 1, o.y, o.x + 120, o.y + 89};
    for (const Rect& next : {corner, shifted}) {
        Image other;
        ASSERT_TRUE(screen.CaptureInPlace(next, other));
        Image expected;
        ASSERT_TRUE(screen.Capture(next, expected));
        EXPECT_EQ(other, expected);
        EXPECT_EQ(held, copied);
    }

    // Captured again into the same image: the new pixels, and a copy that owns them.
    ASSERT_TRUE(screen.CaptureInPlace(corner, held));
    EXPECT_EQ(held.Width(), 60);
    EXPECT_EQ(held.At(0, 0), PatternAt(60, 40));
    const Image kept = held;
    EXPECT_FALSE(kept.Borrowed());
    ASSERT_TRUE(screen.CaptureInPlace(whole, held));
    EXPECT_EQ(kept.At(59, 49), PatternAt(119, 89));
    EXPECT_EQ(held, copied);
}

TEST_P(PlatformContract, CapturesBeyondTheScreenAsBlack) {
    ScreenPixels& screen = B().Screen();
    const Size size = screen.ScreenSize();
    ASSERT_GT(size.width, 0);
    ASSERT_GT(size.height, 0);
    Image shot;
    EXPECT_TRUE(screen.Capture({size.width - 4, -6, size.width + 5, 3}, shot));
    ASSERT_EQ(shot.Width(), 10);
    ASSERT_EQ(shot.Height(), 10);
    EXPECT_EQ(shot.At(9, 9), 0u) << "right of the screen";
    EXPECT_EQ(shot.At(0, 0), 0u) << "above the screen";
    EXPECT_FALSE(screen.Pixel({-1, 5}));
    EXPECT_FALSE(screen.Pixel({size.width, 5}));
    EXPECT_GE(screen.Dpi(), 72);
}

// A rectangle no screen has (a caller's fault, or coordinates from a vanished window) gives a
// clear refusal, never a gigabyte allocation or an overflowed size.
TEST_P(PlatformContract, RefusesCapturesBeyondTheSizeLimits) {
    ScreenPixels& screen = B().Screen();
    const int32_t side = int32_t(kMaxCaptureSide);
    const struct {
        const char* what;
        Rect rect;
        bool allowed;
    } cases[] = {
        {"the widest allowed", {0, 0, side - 1, 0}, true},
        {"one pixel wider", {0, 0, side, 0}, false},
        {"one pixel taller", {0, 0, 0, side}, false},
        {"sides allowed, area not", {0, 0, side - 1, side - 1}, false},
        {"inside out", {10, 10, 5, 20}, false},
        {"the whole coordinate range", {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, false},
    };
    for (const auto& c : cases) {
        Image shot;
        shot.Reset(3, 3);
        EXPECT_EQ(screen.Capture(c.rect, shot), c.allowed) << c.what;
        EXPECT_EQ(shot.Empty(), !c.allowed) << c.what;
        Image held;
        EXPECT_EQ(screen.CaptureInPlace(c.rect, held), c.allowed) << c.what << ", in place";
        EXPECT_EQ(held.Empty(), !c.allowed) << c.what << ", in place";
    }
}

TEST_P(PlatformContract, FindsTheTopLevelWindowUnderAPointAndItsChildren) {
    const WindowId back = desktop_->Create("Contract back", "ContractBack", {100, 100}, {300, 300});
    const WindowId front =
        desktop_->Create("Contract front", "ContractFront", {250, 250}, {300, 300});
    const WindowId child = desktop_->CreateChild(back, "Tab - Microsoft Edge");
    WindowSystem& windows = B().Windows();
    const Point b = desktop_->ContentOrigin(back);
    const Point f = desktop_->ContentOrigin(front);
    ASSERT_TRUE(Eventually([&] { return windows.WindowFromPoint({f.x + 20, f.y + 20}) == front; }));
    EXPECT_EQ(windows.WindowFromPoint({b.x + 20, b.y + 20}), back);
    EXPECT_EQ(windows.WindowFromPoint({f.x + 10, f.y + 10}), front) << "where both overlap";

    const std::vector<WindowId> below = windows.Descendants(back);
    EXPECT_GE(IndexOf(below, child), 0);
    EXPECT_EQ(windows.Title(child), "Tab - Microsoft Edge");
    EXPECT_EQ(windows.Parent(child), back);
    EXPECT_EQ(IndexOf(windows.Descendants(front), child), -1);
}

TEST_P(PlatformContract, MinimisedActivatedAndVanishedWindows) {
    const WindowId a = desktop_->Create("Contract a", "ContractA", {100, 100}, {200, 150});
    const WindowId b = desktop_->Create("Contract b", "ContractB", {400, 100}, {200, 150});
    WindowSystem& windows = B().Windows();

    desktop_->Activate(a);
    EXPECT_TRUE(Eventually([&] { return windows.Foreground() == a; }));

    desktop_->Minimize(b);
    EXPECT_TRUE(Eventually([&] { return windows.IsMinimized(b); }));
    EXPECT_FALSE(windows.IsMinimized(a));

    desktop_->Destroy(a);
    ASSERT_TRUE(Eventually([&] { return !windows.IsWindow(a); }));
    EXPECT_FALSE(windows.IsVisible(a));
    EXPECT_EQ(windows.Title(a), "");
    EXPECT_EQ(windows.ClassName(a), "");
    EXPECT_FALSE(windows.OuterRect(a));
    EXPECT_EQ(IndexOf(windows.TopLevelWindows(), a), -1);
    EXPECT_TRUE(windows.Descendants(a).empty());
}

TEST_P(PlatformContract, ClicksLandWhereThePointerWasSent) {
    const WindowId w = desktop_->Create("Contract input", "ContractInput", {300, 200}, {400, 300});
    ASSERT_TRUE(Eventually([&] { return B().Windows().IsVisible(w); }));
    const Point o = desktop_->ContentOrigin(w);
    Input& input = B().InputDevice();

    for (const Point at : {Point{20, 30}, Point{399, 299}, Point{0, 0}}) {
        input.MoveMouse({o.x + at.x, o.y + at.y});
        ASSERT_TRUE(Eventually([&] {
            return input.CursorPos() == Point{o.x + at.x, o.y + at.y};
        })) << "pointer at "
            << input.CursorPos().x << "," << input.CursorPos().y;
    }
    input.MoveMouse({o.x + 150, o.y + 120});
    ASSERT_TRUE(Eventually([&] { return input.CursorPos() == Point{o.x + 150, o.y + 120}; }));
    input.MouseButtonEvent(MouseButton::kLeft, true);
    EXPECT_TRUE(Eventually([&] { return input.IsButtonDown(MouseButton::kLeft); }));
    input.MouseButtonEvent(MouseButton::kLeft, false);
    EXPECT_TRUE(Eventually([&] { return !input.IsButtonDown(MouseButton::kLeft); }));
    ASSERT_TRUE(Eventually([&] { return !desktop_->Presses(w).empty(); }));
    EXPECT_EQ(desktop_->Presses(w).front(), (Point{150, 120}));
    EXPECT_FALSE(input.ButtonsSwapped());

    input.KeyEvent(Key::kControl, true);
    EXPECT_TRUE(Eventually([&] { return input.IsControlDown(); }));
    input.KeyEvent(Key::kControl, false);
    EXPECT_TRUE(Eventually([&] { return !input.IsControlDown(); }));
}

TEST_P(PlatformContract, TheClockCountsMilliseconds) {
    Clock& clock = B().Time();
    const uint32_t start = clock.TickCount();
    clock.Sleep(30);
    const uint32_t elapsed = clock.TickCount() - start;
    // Windows counts ticks of about 15.6 ms, so 30 ms of sleep may read as one tick.
    EXPECT_GE(elapsed, desktop_->VirtualTime() ? 30u : 15u);
    EXPECT_LT(elapsed, 2000u);
}

}  // namespace zibbo::contract
