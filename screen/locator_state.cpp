/*
 * Holds the locator's memory as variables shared across the namespace, which keep their values
 * between calls until the reset puts each back to its starting value.
 */
#include "screen/locator_state.h"

namespace zibbo {

WindowId StickyGameWindow = kNoWindow;
bool LastLocated = false;
Rect PreviousWindowRect;
Rect CurrentWindowRect;
WindowId PreviousWindowHandle = kNoWindow;
bool ZoomResetPending = false;
uint32_t WindowSeenTime = 0;
int SearchRegionIndex = 0;
Point LastAnchorMatch;
bool AnchorInLeftThird = false;
std::vector<SearchedWindow> SearchedWindows;
std::vector<WindowId> WindowsWithoutGame;
int FailedSearches = 0;

namespace detail {
bool LocateHasRun = false;
}

// A variable added above needs a line here too, or its old value outlives the reset and leaks into
// the next search.
void ResetLocatorState() {
    StickyGameWindow = kNoWindow;
    LastLocated = false;
    PreviousWindowRect = {};
    CurrentWindowRect = {};
    PreviousWindowHandle = kNoWindow;
    ZoomResetPending = false;
    WindowSeenTime = 0;
    SearchRegionIndex = 0;
    LastAnchorMatch = {};
    AnchorInLeftThird = false;
    SearchedWindows.clear();
    WindowsWithoutGame.clear();
    FailedSearches = 0;
    detail::LocateHasRun = false;
}

}  // namespace zibbo
