// How a connection to the X server ends: closed by its owner late during exit, or broken under
// the program by the server.

#include <gtest/gtest.h>  // before Xlib, whose None and Bool macros break it

#include <X11/Xlib.h>
#include <sys/socket.h>

#include <chrono>
#include <memory>
#include <thread>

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

// The toolkit's own connection sees the server go and calls exit() while the assistant's
// connection is still open. The line must be logged even when another, short-lived connection
// was opened and closed meanwhile, and even when the server reaches this connection a moment
// after the exit began.
TEST(X11ConnectionEndDeathTest, AnExitByAnotherLibraryStillLogsTheLostDisplay) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int hangUpDelayMs : {0, 300}) {
        SCOPED_TRACE(hangUpDelayMs);
        EXPECT_EXIT(
            {
                SetDisplayLostLog([](const std::string& line) {
                    const bool logged = line.find("the X display was closed") != std::string::npos;
                    std::fprintf(stderr, "logged: %s\n", logged ? "yes" : "no");
                });
                auto held =
                    std::make_unique<x11::XConnection>(x11::DisplayPtr(XOpenDisplay(nullptr)));
                { x11::XConnection brief(x11::DisplayPtr(XOpenDisplay(nullptr))); }
                const int fd = ConnectionNumber(held->display());
                std::thread([fd, hangUpDelayMs] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(hangUpDelayMs));
                    shutdown(fd, SHUT_RDWR);
                }).detach();
                if (hangUpDelayMs == 0) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
                held.release();  // the toolkit's exit() leaves it open
                std::exit(1);
            },
            ::testing::ExitedWithCode(EXIT_FAILURE), "logged: yes");
    }
}

}  // namespace
}  // namespace zibbo
