#include "shell/win32/app/window_dpi.h"

#include "platform/win32/win32_resources.h"

namespace zibbo::win32 {

int WindowDpi(HWND window) {
    // Looked up rather than imported, so the program still starts on a Windows without it.
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto getDpi = [] {
        const HMODULE user32 = GetModuleHandleW(L"user32.dll");
        return user32 == nullptr ? nullptr
                                 : reinterpret_cast<GetDpiForWindowFn>(reinterpret_cast<void*>(
                                       GetProcAddress(user32, "GetDpiForWindow")));
    }();
    if (getDpi != nullptr && window != nullptr) {
        if (const UINT dpi = getDpi(window); dpi > 0) {
            return static_cast<int>(dpi);
        }
    }
    WindowDc screen(nullptr);
    const int dpi = screen.get() != nullptr ? GetDeviceCaps(screen.get(), LOGPIXELSX) : 0;
    return dpi > 0 ? dpi : 96;
}

}  // namespace zibbo::win32
