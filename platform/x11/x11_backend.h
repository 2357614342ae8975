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
    /// The session's hint for when no game window is found (see X11SessionCheck).
    std::string no_game_hint;
};

/// Opens the display, checks that it is an X11 session with XTest and a BGRX TrueColor root
/// visual, and returns the backend; or, with a text for the user, why it cannot.
X11OpenResult OpenX11Backend(const X11Options& options = {});

/// How many requests the backend has sent to the X server so far (0 for a backend that is not
/// X11's): the difference over a piece of work is what that work asked of the server.
unsigned long X11RequestsSent(Backend& backend);

/// Receives the line written when the X display goes away, right before the process ends (the
/// application writes it to its log). It runs inside Xlib's error path: it must not use the X
/// connection, and it should be quick.
using DisplayLostLog = std::function<void(const std::string& line)>;
void SetDisplayLostLog(DisplayLostLog log);

/// What the session's environment allows: an X display to work on, and what to tell the user
/// when the game cannot be seen.
struct X11SessionCheck {
    /// Empty when there is an X display to open; otherwise why not, and what to do.
    std::string error;
    /// A Wayland session with XWayland beside it: only browsers running under XWayland are
    /// visible through X11.
    bool wayland = false;
    /// For the status text and the log when no game window is found: how to start the browser
    /// so that it can be seen. Empty outside Wayland sessions.
    std::string no_game_hint;
};

/// The decision from the session type ($XDG_SESSION_TYPE), $WAYLAND_DISPLAY and $DISPLAY (null
/// for unset variables).
X11SessionCheck CheckX11Session(const char* session_type, const char* wayland_display,
                                const char* display);

/// CheckX11Session on this process's environment.
X11SessionCheck CheckX11Session();

/// Empty when the environment has an X display; otherwise the reason reading and clicking other
/// programs' windows cannot work here.
std::string X11SessionProblem();

}  // namespace zibbo
