#pragma once

// The main window's layout arithmetic, in pixels, free of any window: the template size, where
// the initialisation puts each control, the screen-DPI rule and what expand and collapse move.

#include <array>
#include <optional>

#include "platform/geometry.h"

namespace zibbo {

/// The client area below the menu bar at 96 dots per inch: the template's 151 x 202 dialog units
/// of an 8-point face, which is also the skin bitmap's 227 x 328.
inline constexpr Size kTemplateClientSize{227, 328};
/// The board view's rectangle as the template gives it, and as the initialisation sets it above
/// 96 DPI; both in client pixels.
inline constexpr Rect kTemplateBoardViewRect{11, 11, 11 + 206, 11 + 169};
inline constexpr Rect kScaledBoardViewRect{8, 11, 8 + 220, 11 + 180};
/// The skin's panels the text slots are drawn on, in skin pixels (client pixels while expanded;
/// the collapse shifts them up by kCollapsedOffset): the light counters panel inside its border,
/// and the status strip at the bottom, left and right of its divider.
inline constexpr Rect kCounterPanelRect{5, 197, 222, 216};
inline constexpr Rect kStatusPanelRect{0, 309, 150, 328};
inline constexpr Rect kElapsedPanelRect{151, 309, 227, 328};
/// Rows the collapse takes off the window and moves the buttons up by.
inline constexpr int kCollapsedOffset = 232;

/// A rectangle from its position and size.
constexpr Rect RectAt(int x, int y, int width, int height) {
    return Rect{x, y, x + width, y + height};
}

/// Where the initialisation moves each button (client pixels, 100 x 28).
Rect InitialButtonRect(int controlId);

/// The three text slots for a client area of `client`, by slot number (status, elapsed time,
/// counters): left and top are where the text starts (drawn unclipped, left and top aligned).
/// They follow the client's bottom right, so the collapse moves them with the skin. The
/// counters' slot starts three pixels inside its panel; the counter line's room to the panel's
/// right border is kCounterLineRoom.
std::array<Rect, 3> TextSlotRects(Size client);

/// The ticker's area (control 1010) for a client area of `client`: 71 x 14 at its bottom right.
Rect TickerAreaRect(Size client);

/// The screen's DPI value from its horizontal and vertical logical DPI, truncated.
int DpiValue(int horizontalDpi, int verticalDpi);

/// The height factor of the DPI rule: 1.39 above 144, 1.21 above 120, else 1.18.
double DpiHeightFactor(int dpi);

/// The outer window size the DPI rule asks for, given the skin bitmap's size, or nothing at 96
/// DPI or less (the window keeps its template size).
std::optional<Size> ScaledWindowSize(int dpi, Size skinBitmap);

/// The client size that gives an outer size of `outer` when the window manager's frame adds
/// `frame` (its left + right, top + bottom) and the menu bar `menuHeight` rows. Never negative.
Size ClientSizeForOuter(Size outer, Size frame, int menuHeight);

/// A button's rectangle after expand (`expand` true: down by the offset) or collapse (up).
Rect MovedForCollapse(Rect button, bool expand);

/// The window height after expand or collapse.
int HeightForCollapse(int height, bool expand);

}  // namespace zibbo

namespace zibbo {

/// A template rectangle (x, y, width, height in dialog units of the 8-point face) in pixels at
/// 96 DPI: a dialog unit is 6/4 pixel across and 13/8 pixel down, rounded as the platform did.
Rect DialogUnitsToPixels(int x, int y, int width, int height);

}  // namespace zibbo
