#pragma once

#include <cstdint>
#include <string>

#include "platform/geometry.h"
#include "platform/input.h"
#include "platform/window_system.h"

namespace zibbo {

/// One synthetic input event as the fake desktop received it.
struct FakeEvent {
    enum class Kind { kMove, kButtonDown, kButtonUp, kKeyDown, kKeyUp };

    Kind kind = Kind::kMove;
    /// Cursor position in screen coordinates once the event was applied (for a move: where the
    /// pointer went, clamped to the screen).
    Point cursor;
    /// Button events only: the button as sent (physical, before any left-handed swap).
    MouseButton button = MouseButton::kLeft;
    /// Key events only.
    Key key = Key::kControl;
    /// Virtual tick count (milliseconds) at which the event came.
    uint32_t time = 0;
    /// The top-level window under the cursor when the event came, or kNoWindow.
    WindowId window = kNoWindow;

    bool IsButton() const { return kind == Kind::kButtonDown || kind == Kind::kButtonUp; }
    bool IsKey() const { return kind == Kind::kKeyDown || kind == Kind::kKeyUp; }
};

/// A short text for failure messages and sequence assertions, for example "down L (10,20) @150",
/// "move (5,6) @0", "key down Ctrl @3000".
std::string Describe(const FakeEvent& event);

}  // namespace zibbo
