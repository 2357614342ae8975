#include "platform/win32/win32_window_system.h"

#include <windows.h>

#include "platform/win32/win32_resources.h"

namespace zibbo::win32 {
namespace {

BOOL CALLBACK Collect(HWND w, LPARAM list) {
    reinterpret_cast<std::vector<WindowId>*>(list)->push_back(FromHwnd(w));
    return TRUE;
}

std::string Utf8(const wchar_t* text, int n) {
    if (n <= 0) {
        return {};
    }
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, n, nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0) {
        WideCharToMultiByte(CP_UTF8, 0, text, n, out.data(), bytes, nullptr, nullptr);
    }
    return out;
}

}  // namespace

std::vector<WindowId> Win32WindowSystem::TopLevelWindows() {
    std::vector<WindowId> out;
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&out));
    return out;
}

WindowId Win32WindowSystem::DesktopWindow() {
    return FromHwnd(GetDesktopWindow());
}

bool Win32WindowSystem::IsWindow(WindowId w) {
    return w != kNoWindow && ::IsWindow(ToHwnd(w));
}

bool Win32WindowSystem::IsVisible(WindowId w) {
    return IsWindow(w) && IsWindowVisible(ToHwnd(w));
}

bool Win32WindowSystem::IsMinimized(WindowId w) {
    return IsWindow(w) && IsIconic(ToHwnd(w));
}

std::string Win32WindowSystem::Title(WindowId w) {
    if (!IsWindow(w)) {
        return {};
    }
    // GetWindowText reads another program's caption without asking it, so a hung browser
    // cannot hang the caller.
    const HWND window = ToHwnd(w);
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) {
        return {};
    }
    std::wstring text(std::size_t(length) + 1, L'\0');
    return Utf8(text.data(), GetWindowTextW(window, text.data(), int(text.size())));
}

std::string Win32WindowSystem::ClassName(WindowId w) {
    if (!IsWindow(w)) {
        return {};
    }
    wchar_t name[256];
    return Utf8(name, GetClassNameW(ToHwnd(w), name, int(std::size(name))));
}

std::optional<Rect> Win32WindowSystem::OuterRect(WindowId w) {
    RECT r{};
    if (!IsWindow(w) || !GetWindowRect(ToHwnd(w), &r)) {
        return std::nullopt;
    }
    return Rect{int32_t(r.left), int32_t(r.top), int32_t(r.right), int32_t(r.bottom)};
}

WindowId Win32WindowSystem::Foreground() {
    return FromHwnd(GetForegroundWindow());
}

WindowId Win32WindowSystem::WindowFromPoint(Point screen) {
    const HWND hit = ::WindowFromPoint(POINT{LONG(screen.x), LONG(screen.y)});
    if (!hit) {
        return kNoWindow;
    }
    const HWND top = GetAncestor(hit, GA_ROOT);
    return top && top != GetDesktopWindow() ? FromHwnd(top) : kNoWindow;
}

WindowId Win32WindowSystem::Parent(WindowId w) {
    if (!IsWindow(w)) {
        return kNoWindow;
    }
    const HWND parent = GetAncestor(ToHwnd(w), GA_PARENT);
    return parent && parent != GetDesktopWindow() ? FromHwnd(parent) : kNoWindow;
}

std::vector<WindowId> Win32WindowSystem::Descendants(WindowId w) {
    std::vector<WindowId> out;
    if (IsWindow(w)) {
        EnumChildWindows(ToHwnd(w), Collect, reinterpret_cast<LPARAM>(&out));
    }
    return out;
}

}  // namespace zibbo::win32
