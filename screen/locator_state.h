#pragma once

// The locator's memory of the game window, kept by its GameScreen between calls for the whole
// run. Rectangles are the window's outer rectangle in screen coordinates; lastAnchorMatch is in
// window coordinates; times are Clock ticks (ms).

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/geometry.h"
#include "platform/window_system.h"

namespace zibbo {

/// What the locator remembers of one window it searched while looking for the game among
/// several candidates, so that coming back to it continues where it left off.
struct SearchedWindow {
    WindowId window = kNoWindow;
    bool zoomResetPending = false;
    uint32_t seenTime = 0;
    int searchRegionIndex = 0;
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
};

}  // namespace zibbo
