#pragma once

#include <X11/Xlib.h>

#include <string>

namespace zibbo::x11 {

/// The line written when the connection to the X server breaks.
std::string DisplayLostMessage(const char* display_name);

/// Makes a broken connection on `display` (the X server ended, the session was closed) end the
/// process with one clear line instead of Xlib's own message. Nothing is saved at exit, so
/// ending at once loses nothing; running the static destructors would only talk to the dead
/// connection again.
/// The same line is written when something else in the process (the toolkit's own connection)
/// notices first and calls exit(): an exit handler looks at the connection's socket.
void EndProcessWhenDisplayIsLost(Display* display);

/// Ends the exit check for `display`, before it is closed.
void ForgetDisplay(Display* display);

}  // namespace zibbo::x11
