#include <algorithm>
#include <optional>
#include <vector>

#include "platform/platform.h"
#include "screen/game_screen.h"
#include "screen/locator_state.h"
#include "screen/window_finder.h"
#include "vision/imaging.h"

namespace zibbo {
namespace {

// The yellow bars beside the game's orange edge, tried in this order; 157 is the knob that
// stands in when no bar is visible.
constexpr int kAnchorBars[] = {998, 997, 996};
constexpr int kAnchorKnob = 157;
// Regions 1 to 6 cover the window once.
constexpr int kSearchRegions = 6;
constexpr int kAnchorTolerance = 35;
// The browser needs the window in front for a while before it takes the zoom shortcut reliably.
constexpr uint32_t kZoomResetDelayMs = 3000;

constexpr Colour kDarkBar = MakeColour(33, 33, 33);
constexpr Colour kBlack = MakeColour(0, 0, 0);
constexpr Colour kOrange = MakeColour(255, 150, 0);

Rect SearchRegion(const LocatorState& state, int index, int32_t W, int32_t H) {
    switch (index) {
        case 1:
            return {0, 0, W / 2, H / 2};
        case 2:
            return {W / 2, 0, W, H / 2};
        case 3:
            return {0, H / 2, W / 2, H};
        case 4:
            return {W / 2, H / 2, W, H};
        case 5:
            return {W / 2 - 30, 0, W / 2 + 30, H};
        case 6:
            return {0, H / 2 - 30, W, H / 2 + 30};
        default: {
            const Point p = state.lastAnchorMatch;
            return {p.x - 25, p.y - 25, p.x + 25, p.y + 25};
        }
    }
}

// The bar is only the game's anchor when the dark score bar runs to its right and the orange
// edge continues above or below it.
bool ConfirmAnchor(const Image& snapshot, WindowId window, Point p) {
    const Rect darkBar{p.x + 35, p.y - 8, p.x + 140, p.y + 10};
    if (CountColorPixelsInRect(snapshot, window, kDarkBar, darkBar, 5) < 50 &&
        CountColorPixelsInRect(snapshot, window, kBlack, darkBar, 5) < 50) {
        return false;
    }
    const Rect below{p.x + 20, p.y + 12, p.x + 30, p.y + 28};
    const Rect above{p.x + 20, p.y - 23, p.x + 30, p.y - 7};
    return CountColorPixelsInRect(snapshot, window, kOrange, below, kAnchorTolerance) >= 10 ||
           CountColorPixelsInRect(snapshot, window, kOrange, above, kAnchorTolerance) >= 10;
}

// Whether any of a grid of points over the window shows the window itself: a window entirely
// covered by others cannot show the game.
bool PartlyVisible(WindowId window) {
    WindowSystem& windows = Platform().Windows();
    const std::optional<Rect> rect = windows.OuterRect(window);
    if (!rect) {
        return false;
    }
    constexpr int kSteps = 6;
    for (int i = 0; i < kSteps; ++i) {
        for (int j = 0; j < kSteps; ++j) {
            const Point p{
                rect->left + int32_t(int64_t(rect->Width()) * (2 * j + 1) / (2 * kSteps)),
                rect->top + int32_t(int64_t(rect->Height()) * (2 * i + 1) / (2 * kSteps))};
            if (TopLevelAncestor(windows.WindowFromPoint(p)) == window) {
                return true;
            }
        }
    }
    return false;
}

bool SearchedWithoutGame(const LocatorState& state, WindowId window) {
    return std::find(state.windowsWithoutGame.begin(), state.windowsWithoutGame.end(), window) !=
           state.windowsWithoutGame.end();
}

// The first candidate, topmost first, whose search cycle has not yet come up empty; below the
// topmost only windows that show at least part of themselves.
WindowId NextCandidate(const LocatorState& state, const std::vector<WindowId>& candidates) {
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const WindowId w = candidates[i];
        if (!SearchedWithoutGame(state, w) && (i == 0 || PartlyVisible(w))) {
            return w;
        }
    }
    return kNoWindow;
}

SearchedWindow* Remembered(LocatorState& state, WindowId window) {
    for (SearchedWindow& s : state.searchedWindows) {
        if (s.window == window) {
            return &s;
        }
    }
    return nullptr;
}

// The locator turns from one window to another: the one it leaves keeps its zoom reset and its
// place in the region cycle for when the round comes back to it.
void SwitchWindow(LocatorState& state, WindowId from, WindowId to, uint32_t now) {
    if (from != kNoWindow) {
        SearchedWindow* s = Remembered(state, from);
        if (!s) {
            state.searchedWindows.push_back({from});
            s = &state.searchedWindows.back();
        }
        s->zoomResetPending = state.zoomResetPending;
        s->seenTime = state.windowSeenTime;
        s->searchRegionIndex = state.searchRegionIndex;
    }
    state.failedSearches = 0;
    if (const SearchedWindow* s = Remembered(state, to)) {
        state.zoomResetPending = s->zoomResetPending;
        state.windowSeenTime = s->seenTime;
        state.searchRegionIndex = s->searchRegionIndex;
        return;
    }
    state.zoomResetPending = true;
    state.windowSeenTime = now;
    state.searchRegionIndex = 0;  // a full cycle for the new window
}

void SendZoomReset() {
    Input& input = Platform().InputDevice();
    input.KeyEvent(Key::kControl, true);
    input.KeyEvent(Key::kDigit0, true);
    input.KeyEvent(Key::kDigit0, false);
    input.KeyEvent(Key::kControl, false);
}

}  // namespace

void GameScreen::ArmZoomReset() {
    locator.zoomResetPending = true;
    locator.windowSeenTime = Platform().Time().TickCount() - kZoomResetDelayMs;
    locator.lastLocated = false;
}

bool GameScreen::FindGameWindow() {
    WindowSystem& windows = Platform().Windows();
    const WindowId desktop = windows.DesktopWindow();
    gameWindow = kNoWindow;

    const WindowId sticky = locator.stickyGameWindow;
    // IsVisible is false for a window that no longer exists, so it also answers IsWindow.
    if (sticky != kNoWindow && windows.IsVisible(sticky) && !windows.IsMinimized(sticky) &&
        sticky != desktop) {
        gameWindow = sticky;
        return true;
    }

    std::vector<WindowId> candidates;
    CollectCandidateWindows(candidates);
    std::erase_if(candidates,
                  [this, desktop](WindowId w) { return w == ownWindow || w == desktop; });
    std::erase_if(locator.windowsWithoutGame, [&](WindowId w) {
        return std::find(candidates.begin(), candidates.end(), w) == candidates.end();
    });
    const bool anchorFound = anchorX != 0 || anchorY != 0;
    if (anchorFound && std::find(candidates.begin(), candidates.end(),
                                 locator.previousWindowHandle) != candidates.end()) {
        // The window the anchor was just found in is the one to confirm below.
        gameWindow = locator.previousWindowHandle;
    } else {
        gameWindow = NextCandidate(locator, candidates);
    }
    if (gameWindow == kNoWindow && !candidates.empty()) {
        // Every candidate had its search cycle: start the round again from the top.
        locator.windowsWithoutGame.clear();
        gameWindow = candidates.front();
    }

    if (gameWindow != kNoWindow && anchorFound) {
        // The window is only kept when the anchor's pixel on screen really is its own.
        if (locator.stickyGameWindow == kNoWindow && gameWindow == locator.previousWindowHandle) {
            const Point screen = WindowPointToScreen(gameWindow, anchorX, anchorY);
            if (TopLevelAncestor(windows.WindowFromPoint(screen)) == gameWindow) {
                locator.stickyGameWindow = gameWindow;
            }
        }
        if (locator.stickyGameWindow != gameWindow) {
            locator.stickyGameWindow = kNoWindow;
            gameWindow = kNoWindow;
            return false;
        }
    }
    return gameWindow != kNoWindow;
}

bool GameScreen::Locate() {
    locator.snapshotOrigin.reset();
    if (IsPrimaryButtonDown()) {
        return locator.lastLocated;
    }
    auto notFound = [this] {
        locator.lastLocated = false;
        anchorX = 0;
        anchorY = 0;
        return false;
    };
    if (!FindGameWindow()) {
        return notFound();
    }
    WindowSystem& windows = Platform().Windows();
    Clock& clock = Platform().Time();

    const std::optional<Rect> rect = windows.OuterRect(gameWindow);
    if (!rect) {
        // Closed since FindGameWindow looked at it.
        gameWindow = kNoWindow;
        return notFound();
    }
    locator.currentWindowRect = *rect;
    // A window that only moved keeps its anchor; a resized one is searched afresh.
    if (locator.currentWindowRect.Width() != locator.previousWindowRect.Width() ||
        locator.currentWindowRect.Height() != locator.previousWindowRect.Height()) {
        locator.lastLocated = false;
    }
    locator.previousWindowRect = locator.currentWindowRect;

    const uint32_t now = clock.TickCount();
    if (!locator.locateHasRun) {
        locator.locateHasRun = true;
        locator.windowSeenTime = now;
    }
    if (gameWindow != locator.previousWindowHandle) {
        locator.lastLocated = false;
        SwitchWindow(locator, locator.previousWindowHandle, gameWindow, now);
    }
    // The clock first: asking for the foreground window is a request to the window system.
    if (locator.zoomResetPending && uint32_t(now - locator.windowSeenTime) >= kZoomResetDelayMs &&
        windows.Foreground() == gameWindow) {
        locator.zoomResetPending = false;
        if (IsBrowserWindow(gameWindow)) {
            SendZoomReset();
        }
    }

    locator.previousWindowHandle = gameWindow;
    if (++locator.searchRegionIndex >= 7) {
        locator.searchRegionIndex = 1;
    }
    if (locator.lastLocated) {
        locator.searchRegionIndex = 7;
    }
    const int32_t W = locator.currentWindowRect.Width();
    const int32_t H = locator.currentWindowRect.Height();
    const Rect region = SearchRegion(locator, locator.searchRegionIndex, W, H);

    // The rectangle just read: one step asks the server for the window's place only once.
    if (TakeWindowSnapshot(locator.currentWindowRect, snapshot)) {
        locator.snapshotOrigin =
            Point{locator.currentWindowRect.left, locator.currentWindowRect.top};
    }

    locator.anchorInLeftThird = false;
    bool found = false;
    for (int id : kAnchorBars) {
        Point p;
        if (FindResourceInRect(snapshot, gameWindow, id, p, region, kAnchorTolerance)) {
            locator.lastAnchorMatch = p;
            found = true;
            break;
        }
    }
    if (found && ConfirmAnchor(snapshot, gameWindow, locator.lastAnchorMatch)) {
        locator.anchorInLeftThird = locator.lastAnchorMatch.x < W / 3;
    } else {
        Point p;
        if (!FindResourceInRect(snapshot, gameWindow, kAnchorKnob, p, region)) {
            // A whole cycle of regions without the game: the next candidate has its turn.
            if (++locator.failedSearches >= kSearchRegions) {
                locator.failedSearches = 0;
                locator.windowsWithoutGame.push_back(gameWindow);
            }
            return notFound();
        }
        locator.lastAnchorMatch = p;
    }

    locator.failedSearches = 0;
    locator.windowsWithoutGame.clear();
    locator.searchedWindows.clear();
    anchorX = locator.lastAnchorMatch.x;
    anchorY = locator.lastAnchorMatch.y;
    ComputeClickPoints();
    locator.lastLocated = true;
    return true;
}

}  // namespace zibbo
