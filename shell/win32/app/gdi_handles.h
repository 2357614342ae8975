#pragma once

// Owners of the user-interface handles the main window keeps: menus, fonts and icons. Device
// contexts, bitmaps and selections use the backend's owners (platform/win32/win32_resources.h).

#include <windows.h>

#include <memory>
#include <type_traits>

namespace zibbo::win32 {

struct MenuDeleter {
    void operator()(HMENU menu) const { DestroyMenu(menu); }
};
/// A menu not (or no longer) attached to a window; a window destroys its attached menu itself.
using MenuPtr = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDeleter>;

struct FontDeleter {
    void operator()(HFONT font) const { DeleteObject(font); }
};
using FontPtr = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

struct IconDeleter {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};
/// An icon from LoadImageW without LR_SHARED, destroyed with DestroyIcon.
using IconPtr = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;

}  // namespace zibbo::win32
