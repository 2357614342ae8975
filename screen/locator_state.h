#pragma once

// The locator's memory of the game window, kept by its GameScreen between calls for the whole
// run. Rectangles are the window's outer rectangle in screen coordinates; lastAnchorMatch is in
// window coordinates; times are Clock ticks (ms).

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/geometry.h"
#include "platform/window_system.h"
#include "vision/game_scale.h"

namespace zibbo {

/// Why the game could not be read, as the last Locate or reading found it.
enum class LocateFailure {
    kNone,          ///< found, and the last reading recognised the screen
    kNoWindow,      ///< no window that could show the game
    kSearching,     ///< a window is chosen; its search cycle has not found the anchor yet
    kNoAnchor,      ///< a whole search cycle of the window found no anchor
    kCutOff,        ///< the anchor is found, but the game reaches past the window's edges
    kCovered,       ///< the anchor is found, but another window lies over the game
    kUnrecognised,  ///< the anchor is found, but nothing else of the game's picture matched
};

/// What the locator remembers of one window it searched while looking for the game among
/// several candidates, so that coming back to it continues where it left off.
struct SearchedWindow {
    WindowId window = kNoWindow;
    bool zoomResetPending = false;
    uint32_t seenTime = 0;
    int searchRegionIndex = 0;
};

/// What the last Locate found, for the status line and the log.
enum class LocateOutcome {
    kNotRun,
    /// No window that could show the game.
    kNoWindow,
    /// A window, but no anchor in it at any scale.
    kNoAnchor,
    /// The anchor was seen, but at a scale that cannot be read (measuredScale says which).
    kUnreadableScale,
    /// The game was found and can be read.
    kFound,
};

struct LocatorState {
    /// The window confirmed to show the anchor; kept while it exists, is visible and not
    /// minimised.
    WindowId stickyGameWindow = kNoWindow;
    /// Result of the last completed Locate.
    bool lastLocated = false;
    Rect previousWindowRect;
    Rect currentWindowRect;
    WindowId previousWindowHandle = kNoWindow;
    /// A new game window was seen and has not yet had its zoom reset (or been found to need
    /// none).
    bool zoomResetPending = false;
    /// When the current game window was first seen.
    uint32_t windowSeenTime = 0;
    /// Region searched by the current Locate: 1 to 6 cycle over the window, 7 is around the last
    /// anchor.
    int searchRegionIndex = 0;
    /// Where the anchor search last matched.
    Point lastAnchorMatch;
    /// The last anchor found by the bar templates lies in the left third of the window.
    bool anchorInLeftThird = false;
    /// The candidates searched since the game was last found, with their state.
    std::vector<SearchedWindow> searchedWindows;
    /// Candidates whose whole region cycle found no game since the game was last found; the
    /// locator moves on to the next candidate in stacking order.
    std::vector<WindowId> windowsWithoutGame;
    /// Searches of the current window in a row that found nothing.
    int failedSearches = 0;
    /// Where the snapshot's top-left corner was on the screen when the last Locate took it;
    /// none when that Locate took no snapshot (the user held the button, or nothing was found).
    std::optional<Point> snapshotOrigin;
    /// Whether any Locate has run.
    bool locateHasRun = false;
    /// Why the last Locate or reading found nothing to read; kNone when it did.
    LocateFailure failure = LocateFailure::kNone;
    /// The current window's whole search cycle found no anchor since it was last found.
    bool searchedWithoutAnchor = false;
    /// The scale the game is drawn at in the game window and its phase; 1:1 until a search at
    /// 1:1 fails and the anchor is measured at another scale. Kept while the game is found at
    /// it; the anchor is measured afresh when it is lost (the window resized, the page zoomed).
    GameScale scale;
    /// The scale the anchor was last measured at (1 while it is found at 1:1; 0 when no
    /// anchor bar was seen at any scale).
    double measuredScale = 0.0;
    LocateOutcome outcome = LocateOutcome::kNotRun;
};

}  // namespace zibbo
