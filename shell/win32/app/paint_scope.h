#pragma once

// One WM_PAINT of a window: BeginPaint on construction and EndPaint on destruction, so the paint
// is ended on every path out of the handler and the invalid region is always validated (a paint
// left open makes Windows send WM_PAINT again at once, forever).

#include <windows.h>

namespace zibbo::win32 {

class PaintScope {
  public:
    explicit PaintScope(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    ~PaintScope() { EndPaint(window_, &paint_); }

    /// The window's device context for this paint, clipped to the update region; null when
    /// BeginPaint failed.
    HDC Dc() const { return dc_; }

  private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

}  // namespace zibbo::win32
