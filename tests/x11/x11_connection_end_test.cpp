// How a connection to the X server ends: closed by its owner late during exit, or broken under
// the program by the server.

#include <gtest/gtest.h>  // before Xlib, whose None and Bool macros break it

#include <X11/Xlib.h>
#include <sys/socket.h>

#include <memory>

#include "platform/x11/x11_backend.h"
#include "platform/x11/x_connection.h"

namespace zibbo {
namespace {

// Constant-initialised, so it is destroyed after every function-local static of the backend: the
// backend's connection then closes during the very last steps of exit. The sanitizer build
// reports any use of an already destroyed registry there.
std::unique_ptr<Backend> HeldUntilExit;

TEST(X11ConnectionEndTest, ABackendHeldUntilExitClosesSafely) {
    X11OpenResult opened = OpenX11Backend();
    ASSERT_TRUE(opened.backend) << opened.error;
    EXPECT_GT(opened.backend->Screen().ScreenSize().width, 0);
    HeldUntilExit = std::move(opened.backend);
}

// The server drops the connection (the session ends): the process ends with its own clear line
// and a failure status, instead of Xlib's message.
TEST(X11ConnectionEndDeathTest, ALostDisplayEndsTheProcessWithAClearLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    bool logged = false;
    EXPECT_EXIT(
        {
            SetDisplayLostLog([&](const std::string& line) {
                logged = line.find("the X display was closed") != std::string::npos;
                std::fprintf(stderr, "logged: %s\n", logged ? "yes" : "no");
            });
            x11::XConnection x(x11::DisplayPtr(XOpenDisplay(nullptr)));
            shutdown(ConnectionNumber(x.display()), SHUT_RDWR);
            XSync(x.display(), False);
            std::fprintf(stderr, "still running\n");
            std::exit(0);
        },
        ::testing::ExitedWithCode(EXIT_FAILURE), "the X display was closed.*\nlogged: yes");
    (void)logged;
}

}  // namespace
}  // namespace zibbo
