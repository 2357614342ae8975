#pragma once

// Synthetic clicks and the waits between them. Rectangles are in window coordinates (offsets
// from the window's outer rectangle) and inclusive; MoveMouseAbsolute takes a screen point.

#include <cstdint>
#include <functional>

#include "platform/geometry.h"
#include "platform/window_system.h"

namespace zibbo {

/// Dispatches the application's pending events; installed by the application (its event loop)
/// or by a test. Without one, waits only sleep.
using MessagePump = std::function<void()>;
void SetMessagePump(MessagePump pump);

/// One click at a random point of `rect`. button: 0 left, 1 right, 2 middle (left and right are
/// exchanged when the user swapped the buttons). Delays are in milliseconds. Reports false,
/// without a button event, when the window is gone or, right before the press, another window
/// shows the target point.
bool ClickInRect(WindowId window, Rect rect, int button, bool restoreCursor, bool doubleClick,
                 uint32_t delayAfter, uint32_t delayBefore);

/// Moves the pointer to a screen point.
void MoveMouseAbsolute(int32_t x, int32_t y);

/// Waits `ms` milliseconds while dispatching the application's events, so that its handlers run
/// between two clicks.
void WaitWithMessages(uint32_t ms);

/// Dispatches every pending event of the application.
void PumpMessages();

}  // namespace zibbo
