#pragma once

// What the assistant tells its user when it cannot read the game: a short status text for the
// state slot (about 22 characters) and a line for the log that says what to do about it.

#include <string>

#include "screen/locator_state.h"

namespace zibbo {

/// How the game window autoplay was started in was lost.
enum class WindowLoss {
    kNone,       ///< still there, visible and not minimised
    kClosed,     ///< the window no longer exists
    kMinimised,  ///< minimised (iconified)
    kHidden,     ///< unmapped: another virtual desktop, or hidden by its program
};

/// The status text for a game that cannot be read: "Game cut off", "Game covered",
/// "Zoom 33%: unreadable", ... `scalePercent`: the size the game is drawn at, when it was
/// measured and differs from 100 (0: unknown). Empty for kNone.
std::string UnreadableStatus(LocateFailure why, int scalePercent = 0);

/// What the user can do about it, for the log; empty for kNone.
std::string UnreadableAdvice(LocateFailure why, int scalePercent = 0);

/// The status text and the log line for a lost game window; empty for kNone.
std::string WindowLossStatus(WindowLoss loss);
std::string WindowLossAdvice(WindowLoss loss);

}  // namespace zibbo
