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

// The connection the exit check looks at: its socket and the display's name. Plain data, so the
// exit handler never touches a destroyed object.
std::atomic<int> watchedSocket{-1};
char watchedName[256] = "";

// Whether the server has hung up on `fd`: the socket reports a hang-up or an error, or reads
// end of file. Looks without reading anything Xlib has not read yet.
bool ServerHungUp(int fd) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) {
        return false;
    }
    if ((p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        return true;
    }
    char byte = 0;
    const ssize_t n = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

// Another library sharing the process (the toolkit's own X connection) may see the server go
// first and end the process with exit(); the line must reach the log all the same.
void CheckDisplayAtExit() {
    const int fd = watchedSocket.exchange(-1);
    if (fd >= 0 && ServerHungUp(fd)) {
        WriteLostLine(DisplayLostMessage(watchedName));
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
    std::snprintf(watchedName, sizeof watchedName, "%s", name != nullptr ? name : "");
    watchedSocket = ConnectionNumber(display);
}

void ForgetDisplay(Display* display) {
    int fd = ConnectionNumber(display);
    watchedSocket.compare_exchange_strong(fd, -1);
}

}  // namespace x11
}  // namespace zibbo
