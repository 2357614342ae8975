#pragma once

// Free functions the locator, the executor and the play controller use to look at other
// programs' windows and at the user's mouse. Window points are offsets from the window's outer
// rectangle; screen points are desktop pixels.

#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/window_system.h"

namespace zibbo {

/// True while the user holds the primary mouse button (the right one when the buttons are
/// swapped).
bool IsPrimaryButtonDown();

/// Whether a top-level window may be taken for the game window: visible, not minimised, titled,
/// of no excluded class, and larger than 450 x 400 pixels.
bool IsCandidateWindow(WindowId window);

/// Appends the candidate windows, topmost first, to `out`; returns how many were appended.
int CollectCandidateWindows(std::vector<WindowId>& out);

/// The first descendant whose non-empty title contains every string of `mustContain` and none of
/// `mustNotContain`.
WindowId FindChildWindowByTitle(WindowId parent, const std::vector<std::string>& mustContain,
                                const std::vector<std::string>& mustNotContain, bool caseSensitive);

/// The top-level window that contains `window`; kNoWindow for kNoWindow.
WindowId TopLevelAncestor(WindowId window);

/// A window point converted to a screen point.
Point WindowPointToScreen(WindowId window, int32_t x, int32_t y);

/// Whether the window is a browser that takes Control + "0" to reset its zoom.
bool IsBrowserWindow(WindowId window);

}  // namespace zibbo
