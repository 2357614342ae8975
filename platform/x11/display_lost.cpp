#include "platform/x11/display_lost.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/x11/x11_backend.h"

namespace zibbo {
namespace {

DisplayLostLog& InstalledLog() {
    // Never destroyed: the display can break while static objects are being destroyed.
    static auto* log = new DisplayLostLog;
    return *log;
}

}  // namespace

void SetDisplayLostLog(DisplayLostLog log) {
    InstalledLog() = std::move(log);
}

namespace x11 {
namespace {

// Xlib's own handler prints its message and then runs the exit handler; this one stays quiet
// so that the exit handler's line is the only one.
int QuietIOError(Display*) {
    return 0;
}

void OnDisplayLost(Display* display, void*) {
    const std::string line = DisplayLostMessage(DisplayString(display));
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    if (const DisplayLostLog& log = InstalledLog()) {
        log(line);
    }
    std::_Exit(EXIT_FAILURE);
}

}  // namespace

std::string DisplayLostMessage(const char* display_name) {
    return std::string("blorp-zibbo: the X display was closed (") +
           (display_name ? display_name : "") +
           "): the X server ended or the connection broke, so the assistant stops.";
}

void EndProcessWhenDisplayIsLost(Display* display) {
    static const bool installed = (XSetIOErrorHandler(QuietIOError), true);
    (void)installed;
    XSetIOErrorExitHandler(display, OnDisplayLost, nullptr);
}

}  // namespace x11
}  // namespace zibbo
