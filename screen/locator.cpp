#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "screen/board_reader.h"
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
// Scales closer to 1 than this are 1: the picture is searched at 1:1 as it is.
constexpr double kSameScale = 0.005;
// The rows of the game's area around the anchor, in game pixels: every reading lies in them.
constexpr int32_t kAreaAbove = 110;
constexpr int32_t kAreaBelow = 470;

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
bool ConfirmAnchor(const GameView& view, Point p) {
    const Rect darkBar{p.x + 35, p.y - 8, p.x + 140, p.y + 10};
    if (view.CountColour(kDarkBar, darkBar, 5) < 50 && view.CountColour(kBlack, darkBar, 5) < 50) {
        return false;
    }
    const Rect below{p.x + 20, p.y + 12, p.x + 30, p.y + 28};
    const Rect above{p.x + 20, p.y - 23, p.x + 30, p.y - 7};
    return view.CountColour(kOrange, below, kAnchorTolerance) >= 10 ||
           view.CountColour(kOrange, above, kAnchorTolerance) >= 10;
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
    // The confirmed window is asked after at every step: the backend may keep its answers about
    // it until the window system reports a change.
    windows.WatchWindow(sticky);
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
            const Point anchor = ToWindow({anchorX, anchorY});
            const Point screen = WindowPointToScreen(gameWindow, anchor.x, anchor.y);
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

bool GameScreen::SearchAnchor(Rect region) {
    const GameView view = View();
    const int32_t W = view.GameSize().width - 1;
    locator.anchorInLeftThird = false;
    Point p;
    if (view.FindFirst(kAnchorBars, p, region, kAnchorTolerance) >= 0) {
        locator.lastAnchorMatch = p;
        if (ConfirmAnchor(view, p)) {
            locator.anchorInLeftThird = p.x < W / 3;
            return true;
        }
    }
    const int knob[] = {kAnchorKnob};
    if (view.FindFirst(knob, p, region) < 0) {
        return false;
    }
    locator.lastAnchorMatch = p;
    return true;
}

void GameScreen::TakeWholeSnapshot() {
    wholeSnapshotRect_.reset();
    if (TakeWindowSnapshot(locator.currentWindowRect, snapshot)) {
        locator.snapshotOrigin =
            Point{locator.currentWindowRect.left, locator.currentWindowRect.top};
        wholeSnapshotRect_ = locator.currentWindowRect;
    }
}

std::optional<std::pair<int32_t, int32_t>> GameScreen::GameRows() const {
    // Once the game is found in a window that has neither moved nor changed its size, every
    // reading, the anchor's check and the resample to the game's grid lie in the rows of the
    // game's area: only those are captured again, into the picture of the whole window taken
    // before. The rest of a large window is most of the capture's cost.
    if (!locator.lastLocated || !wholeSnapshotRect_ ||
        !(*wholeSnapshotRect_ == locator.currentWindowRect)) {
        return std::nullopt;
    }
    const GameScale& scale = locator.scale;
    const int32_t top = std::max(scale.ToWindowY(locator.lastAnchorMatch.y - kAreaAbove) - 1, 0);
    const int32_t bottom = std::min(scale.ToWindowY(locator.lastAnchorMatch.y + kAreaBelow) + 1,
                                    snapshot.Height() - 1);
    if (top > bottom) {
        return std::nullopt;
    }
    return std::pair{top, bottom};
}

void GameScreen::PrefetchStep() {
    // Each request that waits for the display server costs a round trip, worth more than the
    // pixels it brings. A step on a found game asks for the game's rows and the live colour
    // lines where the last step saw them, and then for the pointer's buttons: all the answers
    // come back in one round trip. They are taken only if the step finds the game where it was;
    // a step that stops for a held button leaves the snapshot as it was.
    const auto rows = GameRows();
    if (!rows) {
        return;
    }
    const Rect& rect = locator.currentWindowRect;
    const std::array<Rect, 2> live =
        LiveColourRects({rect.left, rect.top}, locator.scale, anchorX, anchorY);
    Platform().Screen().Prefetch(rect, rows->first, rows->second, snapshot, live);
}

bool GameScreen::RecaptureGameRows() {
    const auto rows = GameRows();
    return rows && Platform().Screen().RecaptureRows(locator.currentWindowRect, rows->first,
                                                     rows->second, snapshot);
}

bool GameScreen::Locate() {
    locator.snapshotOrigin.reset();
    PrefetchStep();
    if (IsPrimaryButtonDown()) {
        return locator.lastLocated;
    }
    auto notFound = [this](LocateFailure why) {
        locator.failure = why;
        locator.lastLocated = false;
        anchorX = 0;
        anchorY = 0;
        return false;
    };
    if (!FindGameWindow()) {
        return notFound(LocateFailure::kNoWindow);
    }
    WindowSystem& windows = Platform().Windows();
    Clock& clock = Platform().Time();

    const std::optional<Rect> rect = windows.OuterRect(gameWindow);
    if (!rect) {
        // Closed since FindGameWindow looked at it.
        gameWindow = kNoWindow;
        return notFound(LocateFailure::kNoWindow);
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
        locator.searchedWithoutAnchor = false;
        SwitchWindow(locator, locator.previousWindowHandle, gameWindow, now);
    }
    // A window that is not a browser's has no zoom to reset. The clock first: asking for the
    // foreground window is a request to the window system.
    if (locator.zoomResetPending && uint32_t(now - locator.windowSeenTime) >= kZoomResetDelayMs &&
        windows.Foreground() == gameWindow && !IsBrowserWindow(gameWindow)) {
        locator.zoomResetPending = false;
    }

    locator.previousWindowHandle = gameWindow;
    if (++locator.searchRegionIndex >= 7) {
        locator.searchRegionIndex = 1;
    }
    if (locator.lastLocated) {
        locator.searchRegionIndex = 7;
    }

    // The rectangle just read: one step asks the server for the window's place only once.
    const bool partial = RecaptureGameRows();
    if (partial) {
        locator.snapshotOrigin =
            Point{locator.currentWindowRect.left, locator.currentWindowRect.top};
    } else {
        TakeWholeSnapshot();
    }

    // A game searched afresh (a new or resized window, a lost anchor) is measured afresh too: the
    // page may have been zoomed, and a scaled game's phase moves with its place in the window.
    if (!locator.lastLocated) {
        locator.scale = {};
    }
    const Size game = View().GameSize();
    const Rect region =
        SearchRegion(locator, locator.searchRegionIndex, game.width - 1, game.height - 1);
    bool found = SearchAnchor(region);
    if (found && !locator.scale.OneToOne() &&
        (locator.lastAnchorMatch.x != anchorX || locator.lastAnchorMatch.y != anchorY)) {
        found = false;  // the game moved in the window: its phase is measured again
    }
    if (found && !locator.lastLocated && locator.scale.OneToOne()) {
        // The anchor's templates match with a tolerance, and a game drawn larger can pass for
        // one at 1:1; a game found afresh has its scale measured before it is read.
        const std::optional<GameScale> measured = MeasureGameScale(snapshot);
        found = !measured || measured->factor <= 1.0 + kSameScale;
    }
    if (!found) {
        // Not at the scale it was read at, or not at 1:1: the page may have been zoomed or the
        // window moved to a screen of another scale. Measured from the anchor bar, wherever it
        // is in the window, so in a picture of all of it.
        if (partial) {
            TakeWholeSnapshot();
        }
        locator.scale = {};
        locator.measuredScale = 0.0;
        const std::optional<GameScale> measured = MeasureGameScale(snapshot);
        if (measured) {
            locator.measuredScale = measured->factor;
            if (measured->factor > 1.0 + kSameScale) {
                locator.scale = *measured;
                const Size scaled = View().GameSize();
                found = SearchAnchor({0, 0, scaled.width - 1, scaled.height - 1});
                if (!found) {
                    locator.scale = {};
                }
            }
        }
    }
    if (!found) {
        // A bar seen at 1:1 is only not in this call's region: the cycle comes to it.
        locator.outcome =
            locator.measuredScale > 0.0 && std::abs(locator.measuredScale - 1.0) > kSameScale
                ? LocateOutcome::kUnreadableScale
                : LocateOutcome::kNoAnchor;
        // The zoom reset is the user's zoom undone: it is only sent when the page zoom is what
        // keeps the game from being read (its score bar was seen at a scale that does not read).
        if (locator.zoomResetPending && locator.outcome == LocateOutcome::kUnreadableScale &&
            uint32_t(now - locator.windowSeenTime) >= kZoomResetDelayMs &&
            windows.Foreground() == gameWindow) {
            locator.zoomResetPending = false;
            SendZoomReset();
        }
        // A whole cycle of regions without the game: the next candidate has its turn.
        if (++locator.failedSearches >= kSearchRegions) {
            locator.failedSearches = 0;
            locator.windowsWithoutGame.push_back(gameWindow);
            locator.searchedWithoutAnchor = true;
        }
        if (locator.outcome == LocateOutcome::kUnreadableScale) {
            return notFound(LocateFailure::kUnrecognised);
        }
        return notFound(locator.searchedWithoutAnchor ? LocateFailure::kNoAnchor
                                                      : LocateFailure::kSearching);
    }
    if (locator.scale.OneToOne()) {
        locator.measuredScale = 1.0;
    }
    locator.outcome = LocateOutcome::kFound;
    // The game reads at the page's zoom, whatever it is: no reset for this window.
    locator.zoomResetPending = false;

    locator.failedSearches = 0;
    locator.searchedWithoutAnchor = false;
    locator.failure = LocateFailure::kNone;
    locator.windowsWithoutGame.clear();
    locator.searchedWindows.clear();
    anchorX = locator.lastAnchorMatch.x;
    anchorY = locator.lastAnchorMatch.y;
    ComputeClickPoints();
    locator.lastLocated = true;
    return true;
}

}  // namespace zibbo
