#pragma once

#include "platform/input.h"

namespace zibbo::win32 {

/// SendInput for synthetic events; GetAsyncKeyState and GetCursorPos for the user's own state.
/// Moves are absolute, normalised to the primary screen (absolute_move.h).
class Win32Input final : public Input {
  public:
    void MoveMouse(Point screen) override;
    void MouseButtonEvent(MouseButton button, bool down) override;
    void KeyEvent(Key key, bool down) override;
    Point CursorPos() override;
    bool IsButtonDown(MouseButton button) override;
    bool ButtonsSwapped() override;
    bool IsControlDown() override;
};

}  // namespace zibbo::win32
