// The game locator's window rules on real Win32 windows: which top-level windows are
// candidates, which are browsers that get the zoom reset (Edge's frame only with its Edge
// child), and that the zoom reset's keys reach the browser.

#include "tests/win32/test_windows.h"  // first: windows.h before the rest

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/win32/win32_backend.h"
#include "screen/window_finder.h"

namespace zibbo {
namespace {

// HWND is a pointer type, so the handle goes through uintptr_t to become a number the tests can
// compare with the ids the locator returns.
WindowId Id(HWND w) {
    return WindowId(reinterpret_cast<uintptr_t>(w));
}

class Win32LocatorTest : public ::testing::Test {
  protected:
    // A failed open stops here, before a null backend is installed. InstallBackend gets a raw
    // pointer, so the fixture must keep owning the backend for as long as it is installed.
    void SetUp() override {
        auto opened = OpenWin32Backend();
        ASSERT_TRUE(opened.backend) << opened.error;
        backend_ = std::move(opened.backend);
        InstallBackend(backend_.get());
    }
    // Runs before the fixture's members are destroyed, so the global backend is cleared while
    // backend_ still exists.
    void TearDown() override { InstallBackend(nullptr); }

    HWND Make(const std::string& title, const std::string& cls, Size size, Point at = {50, 50}) {
        return windows_.Create(title, cls, at, Image(size.width, size.height, 0x336699));
    }

    std::unique_ptr<Backend> backend_;
    testing::TestWindows windows_;
};

TEST_F(Win32LocatorTest, TakesLargeVisibleApplicationWindowsTopmostFirst) {
    // The size limits are exclusive: 451 x 401 is a candidate, while one pixel less in width (450)
    // or in height (400) is not.
    const HWND exact = Make("Game - exact", "GameHost", {451, 401});
    const HWND narrow = Make("Game - narrow", "GameHost", {450, 401});
    const HWND low = Make("Game - low", "GameHost", {451, 400});
    // Large enough and titled, so its class, which contains "Button", is what rules it out. The
    // next window is ruled out by its title instead.
    const HWND button = Make("Game - button", "MyButtonHostWnd", {800, 600});
    const HWND store = Make("Microsoft Store", "GameHost", {800, 600});
    const HWND untitled = Make("", "GameHost", {800, 600});
    const HWND minimised = Make("Game - minimised", "GameHost", {800, 600});
    ShowWindow(minimised, SW_MINIMIZE);
    const HWND hidden = Make("Game - hidden", "GameHost", {800, 600});
    ShowWindow(hidden, SW_HIDE);
    // Created last, so that it lies above "exact" and must come first in the result.
    const HWND top = Make("Game - top", "Chrome_WidgetWin_1", {800, 600});
    testing::Pump();

    std::vector<WindowId> candidates;
    CollectCandidateWindows(candidates);
    std::vector<WindowId> ours;
    // The session's desktop may hold windows of other programs, so only the test's own are
    // compared. This loop gathers them in creation order, which says nothing about the locator's
    // order.
    for (HWND w : {exact, narrow, low, button, store, untitled, minimised, hidden, top}) {
        if (std::find(candidates.begin(), candidates.end(), Id(w)) != candidates.end()) {
            ours.push_back(Id(w));
        }
    }
    // Restores the locator's order by comparing positions in candidates: {exact, top} becomes
    // {top, exact} when top was listed earlier. Both searches succeed, because ours holds only ids
    // found there.
    std::sort(ours.begin(), ours.end(), [&](WindowId a, WindowId b) {
        return std::find(candidates.begin(), candidates.end(), a) <
               std::find(candidates.begin(), candidates.end(), b);
    });
    EXPECT_EQ(ours, (std::vector<WindowId>{Id(top), Id(exact)}));
}

TEST_F(Win32LocatorTest, EdgesFrameIsABrowserOnlyWithItsEdgeChild) {
    const HWND chrome = Make("Game - Chromium", "Chrome_WidgetWin_1", {800, 600});
    const HWND firefox = Make("Game - Firefox", "MozillaWindowClass", {800, 600});
    const HWND other = Make("Game - other", "SomeViewer", {800, 600});
    // The frame and the store app share a class, so the class alone cannot tell them apart; only
    // the frame gets child windows.
    const HWND frame = Make("Game", "ApplicationFrameWindow", {800, 600});
    const HWND store_app = Make("Calculator", "ApplicationFrameWindow", {800, 600});
    // Edge's title sits on a window inside the frame's child, not on the frame.
    HWND core = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, frame,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    // A grandchild of the frame with the name in capitals, so the search must go below direct
    // children and ignore case. Destroying the frame destroys both children too.
    CreateWindowExW(0, L"STATIC", L"Game and 2 more pages - MICROSOFT EDGE", WS_CHILD | WS_VISIBLE,
                    0, 0, 10, 10, core, nullptr, GetModuleHandleW(nullptr), nullptr);
    testing::Pump();

    EXPECT_TRUE(IsBrowserWindow(Id(chrome)));
    EXPECT_TRUE(IsBrowserWindow(Id(firefox)));
    EXPECT_FALSE(IsBrowserWindow(Id(other)));
    EXPECT_TRUE(IsBrowserWindow(Id(frame)));
    EXPECT_FALSE(IsBrowserWindow(Id(store_app)));
}

TEST_F(Win32LocatorTest, TheZoomResetKeysReachTheForegroundBrowser) {
    const HWND browser = Make("Game - Chromium", "Chrome_WidgetWin_1", {800, 600});
    SetForegroundWindow(browser);
    SetFocus(browser);
    testing::Pump();
    // Windows may refuse a foreground change. Stopping here keeps the injected keys from going to
    // some other window.
    ASSERT_EQ(Platform().Windows().Foreground(), Id(browser));

    Input& input = Platform().InputDevice();
    // Control encloses the digit as in a real Ctrl+0, and both keys are released so that none
    // stays down for the session.
    input.KeyEvent(Key::kControl, true);
    input.KeyEvent(Key::kDigit0, true);
    input.KeyEvent(Key::kDigit0, false);
    input.KeyEvent(Key::kControl, false);
    std::vector<unsigned> keys;
    // Injected input arrives asynchronously, so this pumps until both key-downs are seen, or gives
    // up after 200 rounds of at least 5 ms, about a second.
    for (int i = 0; i < 200 && keys.size() < 2; ++i) {
        testing::Pump();
        keys = windows_.KeyDowns(browser);
        Sleep(5);
    }
    EXPECT_EQ(keys, (std::vector<unsigned>{VK_CONTROL, '0'}));
    EXPECT_FALSE(input.IsControlDown());
}

}  // namespace
}  // namespace zibbo
