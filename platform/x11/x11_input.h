#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "platform/clock.h"
#include "platform/input.h"
#include "platform/x11/x_connection.h"

namespace zibbo::x11 {

/// Synthetic input through XTest and the pointer and keyboard state through core requests.
///
/// Buttons are physical, as the Win32 SendInput flags are: kLeft is button 1 before the
/// server's pointer mapping, so with swapped buttons a kLeft press reaches programs as their
/// secondary button, and IsButtonDown(kLeft) asks about the physical left button.
class X11Input final : public Input {
  public:
    X11Input(const XConnection& x, Clock& clock) : x_(x), clock_(clock) {}

    void MoveMouse(Point screen) override;
    void MouseButtonEvent(MouseButton button, bool down) override;
    void KeyEvent(Key key, bool down) override;
    Point CursorPos() override;
    bool IsButtonDown(MouseButton button) override;
    bool ButtonsSwapped() override;
    bool IsControlDown() override;

    /// After a synthetic release, the server may go on reporting the button as held while the
    /// window manager replays the click to the client; for this long (ms) such a report is
    /// taken for that echo rather than for the user's hand.
    static constexpr uint32_t kReleaseEchoMs = 250;

  private:
    static int Index(MouseButton b) { return static_cast<int>(b); }
    /// Logical button number (1-based) that physical button `physical` produces.
    int LogicalButton(int physical);
    /// The server's pointer mapping, read once and again only after the server announced a
    /// change (MappingNotify, which every client gets without asking): the monitor step asks
    /// for it twice each time, and each read would be a round trip.
    const unsigned char* PointerMapping(int& count);
    /// Pointer position on the root and the button/modifier mask; false when the server fails.
    bool QueryPointer(Point& position, unsigned& mask);

    const XConnection& x_;
    Clock& clock_;
    bool synthetic_down_[3] = {false, false, false};
    bool released_[3] = {false, false, false};
    uint32_t released_at_[3] = {0, 0, 0};
    unsigned char pointer_map_[256] = {};
    int pointer_map_count_ = 0;
    bool pointer_map_known_ = false;
};

}  // namespace zibbo::x11
