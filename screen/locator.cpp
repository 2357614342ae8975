#include <algorithm>
#include <optional>
#include <vector>

#include "platform/platform.h"
#include "screen/game_screen.h"
#include "screen/locator_state.h"
#include "screen/play_flags.h"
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

Rect SearchRegion(int index, int32_t W, int32_t H) {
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
            const Point p = LastAnchorMatch;
            return {p.x - 25, p.y - 25, p.x + 25, p.y + 25};
        }
    }
}

// The bar is only the game's anchor when the dark score bar runs to its right and the orange
// edge continues above or below it.
bool ConfirmAnchor(WindowId window, Point p) {
    const Rect darkBar{p.x + 35, p.y - 8, p.x + 140, p.y + 10};
    if (CountColorPixelsInRect(window, kDarkBar, darkBar, 5) < 50 &&
        CountColorPixelsInRect(window, kBlack, darkBar, 5) < 50) {
        return false;
    }
    const Rect below{p.x + 20, p.y + 12, p.x + 30, p.y + 28};
    const Rect above{p.x + 20, p.y - 23, p.x + 30, p.y - 7};
    return CountColorPixelsInRect(window, kOrange, below, MatchTolerance) >= 10 ||
           CountColorPixelsInRect(window, kOrange, above, MatchTolerance) >= 10;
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

bool SearchedWithoutGame(WindowId window) {
    return std::find(WindowsWithoutGame.begin(), WindowsWithoutGame.end(), window) !=
           WindowsWithoutGame.end();
}

// The first candidate, topmost first, whose search cycle has not yet come up empty; below the
// topmost only windows that show at least part of themselves.
WindowId NextCandidate(const std::vector<WindowId>& candidates) {
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const WindowId w = candidates[i];
        if (!SearchedWithoutGame(w) && (i == 0 || PartlyVisible(w))) {
            return w;
        }
    }
    return kNoWindow;
}

SearchedWindow* Remembered(WindowId window) {
    for (SearchedWindow& s : SearchedWindows) {
        if (s.window == window) {
            return &s;
        }
    }
    return nullptr;
}

// The locator turns from one window to another: the one it leaves keeps its zoom reset and its
// place in the region cycle for when the round comes back to it.
void SwitchWindow(WindowId from, WindowId to, uint32_t now) {
    if (from != kNoWindow) {
        SearchedWindow* s = Remembered(from);
        if (!s) {
            SearchedWindows.push_back({from});
            s = &SearchedWindows.back();
        }
        s->zoomResetPending = ZoomResetPending;
        s->seenTime = WindowSeenTime;
        s->searchRegionIndex = SearchRegionIndex;
    }
    FailedSearches = 0;
    if (const SearchedWindow* s = Remembered(to)) {
        ZoomResetPending = s->zoomResetPending;
        WindowSeenTime = s->seenTime;
        SearchRegionIndex = s->searchRegionIndex;
        return;
    }
    ZoomResetPending = true;
    WindowSeenTime = now;
    SearchRegionIndex = 0;  // a full cycle for the new window
}

void SendZoomReset() {
    Input& input = Platform().InputDevice();
    input.KeyEvent(Key::kControl, true);
    input.KeyEvent(Key::kDigit0, true);
    input.KeyEvent(Key::kDigit0, false);
    input.KeyEvent(Key::kControl, false);
}

}  // namespace

bool GameScreen::FindGameWindow() {
    WindowSystem& windows = Platform().Windows();
    const WindowId desktop = windows.DesktopWindow();
    gameWindow = kNoWindow;

    const WindowId sticky = StickyGameWindow;
    if (sticky != kNoWindow && windows.IsWindow(sticky) && windows.IsVisible(sticky) &&
        !windows.IsMinimized(sticky) && sticky != desktop) {
        gameWindow = sticky;
        return true;
    }

    std::vector<WindowId> candidates;
    CollectCandidateWindows(candidates);
    std::erase_if(candidates,
                  [desktop](WindowId w) { return w == MainWindowHandle || w == desktop; });
    std::erase_if(WindowsWithoutGame, [&](WindowId w) {
        return std::find(candidates.begin(), candidates.end(), w) == candidates.end();
    });
    const bool anchorFound = anchorX != 0 || anchorY != 0;
    if (anchorFound &&
        std::find(candidates.begin(), candidates.end(), PreviousWindowHandle) != candidates.end()) {
        // The window the anchor was just found in is the one to confirm below.
        gameWindow = PreviousWindowHandle;
    } else {
        gameWindow = NextCandidate(candidates);
    }
    if (gameWindow == kNoWindow && !candidates.empty()) {
        // Every candidate had its search cycle: start the round again from the top.
        WindowsWithoutGame.clear();
        gameWindow = candidates.front();
    }

    if (gameWindow != kNoWindow && anchorFound) {
        // The window is only kept when the anchor's pixel on screen really is its own.
        if (StickyGameWindow == kNoWindow && gameWindow == PreviousWindowHandle) {
            const Point screen = WindowPointToScreen(gameWindow, anchorX, anchorY);
            if (TopLevelAncestor(windows.WindowFromPoint(screen)) == gameWindow) {
                StickyGameWindow = gameWindow;
            }
        }
        if (StickyGameWindow != gameWindow) {
            StickyGameWindow = kNoWindow;
            gameWindow = kNoWindow;
            return false;
        }
    }
    return gameWindow != kNoWindow;
}

bool GameScreen::Locate() {
    if (IsPrimaryButtonDown()) {
        return LastLocated;
    }
    auto notFound = [this] {
        LastLocated = false;
        anchorX = 0;
        anchorY = 0;
        MatchTolerance = 0;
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
    CurrentWindowRect = *rect;
    // A window that only moved keeps its anchor; a resized one is searched afresh.
    if (CurrentWindowRect.Width() != PreviousWindowRect.Width() ||
        CurrentWindowRect.Height() != PreviousWindowRect.Height()) {
        LastLocated = false;
    }
    PreviousWindowRect = CurrentWindowRect;

    const uint32_t now = clock.TickCount();
    if (!detail::LocateHasRun) {
        detail::LocateHasRun = true;
        WindowSeenTime = now;
    }
    if (gameWindow != PreviousWindowHandle) {
        LastLocated = false;
        SwitchWindow(PreviousWindowHandle, gameWindow, now);
    }
    if (ZoomResetPending && windows.Foreground() == gameWindow &&
        uint32_t(now - WindowSeenTime) >= kZoomResetDelayMs) {
        ZoomResetPending = false;
        if (IsBrowserWindow(gameWindow)) {
            SendZoomReset();
        }
    }

    PreviousWindowHandle = gameWindow;
    if (++SearchRegionIndex >= 7) {
        SearchRegionIndex = 1;
    }
    if (LastLocated) {
        SearchRegionIndex = 7;
    }
    const int32_t W = CurrentWindowRect.Width();
    const int32_t H = CurrentWindowRect.Height();
    const Rect region = SearchRegion(SearchRegionIndex, W, H);

    TakeWindowSnapshot(gameWindow);

    MatchTolerance = kAnchorTolerance;
    AnchorInLeftThird = false;
    bool found = false;
    for (int id : kAnchorBars) {
        Point p;
        if (FindResourceInRect(gameWindow, id, p, region)) {
            LastAnchorMatch = p;
            found = true;
            break;
        }
    }
    if (found && ConfirmAnchor(gameWindow, LastAnchorMatch)) {
        AnchorInLeftThird = LastAnchorMatch.x < W / 3;
    } else {
        MatchTolerance = 0;
        Point p;
        if (!FindResourceInRect(gameWindow, kAnchorKnob, p, region)) {
            // A whole cycle of regions without the game: the next candidate has its turn.
            if (++FailedSearches >= kSearchRegions) {
                FailedSearches = 0;
                WindowsWithoutGame.push_back(gameWindow);
            }
            return notFound();
        }
        LastAnchorMatch = p;
    }

    FailedSearches = 0;
    WindowsWithoutGame.clear();
    SearchedWindows.clear();
    anchorX = LastAnchorMatch.x;
    anchorY = LastAnchorMatch.y;
    ComputeClickPoints();
    MatchTolerance = 0;
    LastLocated = true;
    return true;
}

}  // namespace zibbo
