#pragma once

#include <X11/Xlib.h>

namespace zibbo::x11 {

/// Keeps X protocol errors on a registered display from ending the process. Xlib's default
/// handler exits on any error; a window that vanishes between two requests (BadWindow) is an
/// everyday event for a program that looks at other programs' windows. Errors on displays that
/// were never registered go to the handler that was installed before.
void RegisterDisplayForErrors(Display* display);
void UnregisterDisplayForErrors(Display* display);

/// Notes whether any request sent while it lives caused an X error. Requests with a reply
/// report their error at once; others only after Failed() has synced with the server.
class XErrorTrap {
  public:
    explicit XErrorTrap(Display* display);
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    /// Syncs with the server, then tells whether an error arrived since construction.
    bool Failed();
    /// Like Failed() without the round trip: enough after requests that wait for a reply.
    bool FailedSoFar() const;
    /// The error code of the latest error since construction (BadWindow, ...), or 0.
    int Code() const;

  private:
    Display* display_;
    unsigned long first_serial_;
};

}  // namespace zibbo::x11
