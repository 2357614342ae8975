#pragma once

// The locator's memory of the game window, kept between calls for the whole run. Plain values,
// touched only by the user-interface thread. Rectangles are the window's outer rectangle in
// screen coordinates; LastAnchorMatch is in window coordinates; times are Clock ticks (ms).

#include <cstdint>
#include <vector>

#include "platform/geometry.h"
#include "platform/window_system.h"

namespace zibbo {

/// The window confirmed to show the anchor; kept while it exists, is visible and not minimised.
extern WindowId StickyGameWindow;
/// Result of the last completed Locate.
extern bool LastLocated;
extern Rect PreviousWindowRect;
extern Rect CurrentWindowRect;
extern WindowId PreviousWindowHandle;
/// A new game window was seen and has not yet had its zoom reset (or been found to need none).
extern bool ZoomResetPending;
/// When the current game window was first seen.
extern uint32_t WindowSeenTime;
/// Region searched by the current Locate: 1 to 6 cycle over the window, 7 is around the last
/// anchor.
extern int SearchRegionIndex;
/// Where the anchor search last matched.
extern Point LastAnchorMatch;
/// The last anchor found by the bar templates lies in the left third of the window.
extern bool AnchorInLeftThird;

/// What the locator remembers of one window it searched while looking for the game among
/// several candidates, so that coming back to it continues where it left off.
struct SearchedWindow {
    WindowId window = kNoWindow;
    bool zoomResetPending = false;
    uint32_t seenTime = 0;
    int searchRegionIndex = 0;
};
/// The candidates searched since the game was last found, with their state.
extern std::vector<SearchedWindow> SearchedWindows;
/// Candidates whose whole region cycle found no game since the game was last found; the
/// locator moves on to the next candidate in stacking order.
extern std::vector<WindowId> WindowsWithoutGame;
/// Searches of the current window in a row that found nothing.
extern int FailedSearches;

/// Puts every value above back to its state at process start, as if no Locate had run. For tools
/// and tests that look at several unrelated desktops in one process.
void ResetLocatorState();

namespace detail {
/// Whether any Locate has run in this process.
extern bool LocateHasRun;
}  // namespace detail

}  // namespace zibbo
