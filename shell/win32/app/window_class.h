#pragma once

// How every window and dialog of the program reaches its C++ object: the object given at creation
// is kept in the window's own storage from the window's first message on, and every message after
// that goes to the object's Handle. Messages before it, or after the object has let its window go
// (by clearing that storage), get the system's default.

#include <windows.h>

namespace zibbo::win32 {

/// The window procedure of a window class whose windows are `Window` objects, created with the
/// object as CreateWindowExW's last argument. `Window` befriends it and has
///   void Attach(HWND hwnd);  // at WM_NCCREATE, before any message reaches Handle
///   LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
template <typename Window>
struct WindowProcedure {
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            auto* self = static_cast<Window*>(create->lpCreateParams);
            // Known from the first message on: the creation's own messages need the handle.
            self->Attach(hwnd);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
        auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        return self != nullptr ? self->Handle(message, wParam, lParam)
                               : DefWindowProcW(hwnd, message, wParam, lParam);
    }

    /// Registers the window class `name` of `instance` with this procedure and the arrow cursor;
    /// true when it is registered, by this call or an earlier one.
    static bool Register(HINSTANCE instance, const wchar_t* name) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &Proc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = name;
        return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }
};

/// The dialog procedure of a modal dialog run by a `Dialog` object, passed as the dialog's
/// parameter (DialogBoxIndirectParamW). `Dialog` befriends it and has
///   void Attach(HWND dialog);  // at WM_INITDIALOG: fills the controls
///   INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
/// The keyboard focus then goes to the dialog's first control.
template <typename Dialog>
struct DialogProcedure {
    static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_INITDIALOG) {
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            reinterpret_cast<Dialog*>(lParam)->Attach(dialog);
            return TRUE;
        }
        auto* self = reinterpret_cast<Dialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
        return self != nullptr ? self->Handle(message, wParam, lParam) : FALSE;
    }
};

}  // namespace zibbo::win32
