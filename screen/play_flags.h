#pragma once

// Process-wide values that the play controller and the main window own and GameScreen reads.

#include "platform/window_system.h"

namespace zibbo {

/// The assistant's own top-level window, which is never taken for the game window; kNoWindow
/// until the main window sets it (and in tools and tests).
extern WindowId MainWindowHandle;

}  // namespace zibbo
