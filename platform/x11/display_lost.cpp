#include "platform/x11/display_lost.h"

#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

void WriteLostLine(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    if (const DisplayLostLog& log = InstalledLog()) {
        log(line);
    }
}

void OnDisplayLost(Display* display, void*) {
    WriteLostLine(DisplayLostMessage(DisplayString(display)));
    std::_Exit(EXIT_FAILURE);
}

// The connections the exit check looks at: each one's socket and display name. Plain data, so
// the exit handler never touches a destroyed object. More than one connection can be open at a
// time (a bug report opens a short-lived one beside the backend's), and closing one must not end
// the watch on the others.
struct Watched {
    std::atomic<int> socket{-1};
    char name[256] = "";
};
constexpr int kWatchedSlots = 8;
Watched watched[kWatchedSlots];

// How long the exit check waits for the hang-up of a connection that is still open. The server
// closes its clients one after the other, so the toolkit may see its own connection end and
// call exit() a moment before the server reaches this one. Only an exit while a connection is
// still open waits: a normal end closes the connections first.
constexpr int kHangUpWaitMs = 1000;

// Whether the server has hung up on `fd`, waiting up to `wait_ms` for it. POLLRDHUP reports the
// peer's close even when unread replies are still queued, and reads nothing Xlib has not read.
bool ServerHungUp(int fd, int wait_ms) {
    pollfd p{fd, POLLRDHUP, 0};
    int ready = 0;
    do {
        ready = ::poll(&p, 1, wait_ms);
    } while (ready < 0 && errno == EINTR);
    return ready > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// Another library sharing the process (the toolkit's own X connection) may see the server go
// first and end the process with exit(); the line must reach the log all the same.
void CheckDisplayAtExit() {
    for (Watched& w : watched) {
        const int fd = w.socket.exchange(-1);
        if (fd >= 0 && ServerHungUp(fd, kHangUpWaitMs)) {
            WriteLostLine(DisplayLostMessage(w.name));
            return;
        }
    }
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
    static const bool checkAtExit = (std::atexit(CheckDisplayAtExit) == 0);
    (void)checkAtExit;
    const char* name = DisplayString(display);
    for (Watched& w : watched) {
        int free = -1;
        if (w.socket.compare_exchange_strong(free, -2)) {
            // -2 holds the slot while its name is written; the exit check skips it until then.
            std::snprintf(w.name, sizeof w.name, "%s", name != nullptr ? name : "");
            w.socket = ConnectionNumber(display);
            return;
        }
    }
    // More connections than slots: this one still ends the process through Xlib's handler.
}

void ForgetDisplay(Display* display) {
    for (Watched& w : watched) {
        int fd = ConnectionNumber(display);
        if (w.socket.compare_exchange_strong(fd, -1)) {
            return;
        }
    }
}

}  // namespace x11
}  // namespace zibbo
