#pragma once

#include "platform/input.h"

namespace zibbo {

/// Input that goes nowhere: for a desktop that only shows pictures (the null backend before any
/// is installed, a saved screenshot read by a tool). Nothing it is asked to send is sent, the
/// pointer rests at (0, 0) and no button or key is ever held.
class NoInput : public Input {
  public:
    void MoveMouse(Point) override {}
    void MouseButtonEvent(MouseButton, bool) override {}
    void KeyEvent(Key, bool) override {}
    Point CursorPos() override { return {}; }
    bool IsButtonDown(MouseButton) override { return false; }
    bool ButtonsSwapped() override { return false; }
    bool IsControlDown() override { return false; }
};

}  // namespace zibbo
