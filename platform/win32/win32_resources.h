#pragma once

// RAII owners of the Windows resources the backend holds.

#include <windows.h>

#include <memory>
#include <type_traits>

namespace zibbo::win32 {

/// A device context from GetDC, released with ReleaseDC.
class WindowDc {
  public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc() {
        if (dc_) {
            ReleaseDC(window_, dc_);
        }
    }
    HDC get() const { return dc_; }

  private:
    HWND window_;
    HDC dc_;
};

struct DcDeleter {
    void operator()(HDC dc) const { DeleteDC(dc); }
};
/// A memory device context from CreateCompatibleDC.
using MemoryDcPtr = std::unique_ptr<std::remove_pointer_t<HDC>, DcDeleter>;

struct GdiObjectDeleter {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
/// A bitmap (DIB section or device-dependent), deleted with DeleteObject.
using BitmapPtr = std::unique_ptr<std::remove_pointer_t<HBITMAP>, GdiObjectDeleter>;

/// Selects an object into a device context for the length of a scope.
class Selection {
  public:
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;
    ~Selection() {
        if (old_ && old_ != HGDI_ERROR) {
            SelectObject(dc_, old_);
        }
    }
    bool ok() const { return old_ && old_ != HGDI_ERROR; }

  private:
    HDC dc_;
    HGDIOBJ old_;
};

inline HWND ToHwnd(uint64_t id) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(id));
}
inline uint64_t FromHwnd(HWND w) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(w));
}

}  // namespace zibbo::win32
