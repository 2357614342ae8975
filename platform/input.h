#pragma once

#include "platform/geometry.h"

namespace zibbo {

enum class MouseButton { kLeft = 0, kRight = 1, kMiddle = 2 };

/// The keys the assistant ever presses: the browsers' zoom reset is Control + "0".
enum class Key { kControl, kDigit0 };

/// Synthetic input and the user's own pointer state. Buttons are physical, as Win32's SendInput
/// flags and GetAsyncKeyState are: kLeft is the physical left button, which is the secondary
/// button for programs when the buttons are swapped. Callers swap left and right themselves when
/// ButtonsSwapped() says so, both to click with the user's primary button and to ask whether it
/// is held.
class Input {
  public:
    virtual ~Input() = default;

    /// Moves the pointer to a screen point.
    virtual void MoveMouse(Point screen) = 0;
    virtual void MouseButtonEvent(MouseButton button, bool down) = 0;
    virtual void KeyEvent(Key key, bool down) = 0;

    /// Pointer position in screen coordinates.
    virtual Point CursorPos() = 0;
    /// Whether the physical button is held now.
    virtual bool IsButtonDown(MouseButton button) = 0;
    /// The left-handed setting: primary and secondary buttons exchanged.
    virtual bool ButtonsSwapped() = 0;
    virtual bool IsControlDown() = 0;
};

}  // namespace zibbo
