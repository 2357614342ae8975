#pragma once

// One scale for the whole window. A desktop scales its programs through the screen's logical
// DPI (Xft.dpi on X11); Qt turns it into a device pixel ratio (120 DPI: 1.25, 192 DPI: 2) and the
// window grows by it as one: layout, text and pictures alike. The fonts alone must never follow
// the DPI, or the text outgrows the pictures and the menu bar outgrows the window.

namespace zibbo {

/// Call before the QApplication is made: turns Qt's scaling by the screen's DPI on whatever the
/// environment says, keeps fractional ratios (1.25, 1.75) as they are rather than rounding them,
/// and drops QT_FONT_DPI, which would grow the text apart from everything else.
void UseScreenScaling();

}  // namespace zibbo
