#pragma once

// The real desktop on an X11 session. This header is the only one of platform/x11 that code
// outside the folder includes; it carries no X11 types.

#include <functional>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace zibbo {

struct X11Options {
    /// The display to open; empty means $DISPLAY.
    std::string display_name;
    /// Capture through MIT-SHM when the server offers it (false forces plain XGetImage).
    bool use_shm = true;
};

struct X11OpenResult {
    /// The backend, or null when the desktop cannot be used; then `error` says why.
    std::unique_ptr<Backend> backend;
    std::string error;
    /// Something that works, but worse than it should (captures without MIT-SHM); empty if none.
    std::string notice;
    /// Whether captures go through shared memory.
    bool shm = false;
};

/// Opens the display, checks that it is an X11 session with XTest and a BGRX TrueColor root
/// visual, and returns the backend; or, with a text for the user, why it cannot.
X11OpenResult OpenX11Backend(const X11Options& options = {});

/// Receives the line written when the X display goes away, right before the process ends (the
/// application writes it to its log). It runs inside Xlib's error path: it must not use the X
/// connection, and it should be quick.
using DisplayLostLog = std::function<void(const std::string& line)>;
void SetDisplayLostLog(DisplayLostLog log);

/// Empty when the environment is an X11 session; otherwise the reason reading and clicking
/// other programs' windows cannot work here (a Wayland session, no display at all).
std::string X11SessionProblem();

}  // namespace zibbo
