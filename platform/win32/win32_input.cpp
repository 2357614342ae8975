#include "platform/win32/win32_input.h"

#include <windows.h>

#include "platform/win32/absolute_move.h"

namespace zibbo::win32 {
namespace {

void SendOne(INPUT& input) {
    SendInput(1, &input, sizeof(INPUT));
}

}  // namespace

void Win32Input::MoveMouse(Point screen) {
    // Over the whole virtual desktop, so a game window on a second monitor (even one left of or
    // above the primary) is reached; without VIRTUALDESK the range covers the primary only.
    const Point normalised = AbsoluteMoveCoordinates(screen, CurrentVirtualDesktop());
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = normalised.x;
    input.mi.dy = normalised.y;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    SendOne(input);
}

void Win32Input::MouseButtonEvent(MouseButton button, bool down) {
    // SendInput's flags name physical buttons; the system applies the swap setting afterwards.
    static constexpr DWORD kDown[] = {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_RIGHTDOWN,
                                      MOUSEEVENTF_MIDDLEDOWN};
    static constexpr DWORD kUp[] = {MOUSEEVENTF_LEFTUP, MOUSEEVENTF_RIGHTUP, MOUSEEVENTF_MIDDLEUP};
    const int i = static_cast<int>(button);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = down ? kDown[i] : kUp[i];
    SendOne(input);
}

void Win32Input::KeyEvent(Key key, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key == Key::kControl ? VK_CONTROL : WORD(0x30);
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendOne(input);
}

Point Win32Input::CursorPos() {
    POINT p{};
    if (!GetCursorPos(&p)) {
        return {};
    }
    return {int32_t(p.x), int32_t(p.y)};
}

bool Win32Input::IsButtonDown(MouseButton button) {
    // GetAsyncKeyState reports the physical buttons, as this interface does.
    static constexpr int kKey[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
    return (GetAsyncKeyState(kKey[static_cast<int>(button)]) & 0x8000) != 0;
}

bool Win32Input::ButtonsSwapped() {
    return GetSystemMetrics(SM_SWAPBUTTON) != 0;
}

bool Win32Input::IsControlDown() {
    return (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
}

}  // namespace zibbo::win32
