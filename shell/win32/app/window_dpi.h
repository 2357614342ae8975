#pragma once

// The DPI a window is shown at. The manifest makes the process aware of each monitor's DPI, so
// Windows never enlarges its pictures itself: every window multiplies its 96-DPI layout by the
// DPI of the monitor it is on (app/window_scale.h).

#include <windows.h>

namespace zibbo::win32 {

/// The DPI of the monitor `window` is on (GetDpiForWindow, from Windows 10 1607 on), else the
/// screen's logical DPI (GetDeviceCaps LOGPIXELSX), else 96.
int WindowDpi(HWND window);

}  // namespace zibbo::win32
