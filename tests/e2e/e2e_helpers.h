// Small helpers the end-to-end tests share: pausing and waiting, running a shell command, reading
// the " key=value" fields the practice table puts in its title (and the assistant in its log),
// and the browser with the practice table that every one of them plays.

#pragma once

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "platform/x11/x11_backend.h"
#include "tools/practice_table.h"

namespace zibbo::e2e {

using practice::Field;
using practice::FindWindow;
using practice::Number;

inline void SleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

inline bool Shell(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

/// The xdotool words that bring the pointer to `x`,`y` as a hand does, from one pixel aside.
/// `mousemove --sync` to where the pointer already is waits until something else moves it: with
/// AutoPlay on, that is the assistant taking the pointer for its next click, and the click that
/// follows lands wherever the assistant put it.
inline std::string PointerTo(int x, int y) {
    return "mousemove " + std::to_string(x - 1) + " " + std::to_string(y) + " mousemove --sync " +
           std::to_string(x) + " " + std::to_string(y);
}

/// What `command` writes to its standard output.
inline std::string Capture(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            out += buffer;
        }
        pclose(pipe);
    }
    return out;
}

/// Asks `done` every 100 ms for up to `seconds`; whether it said yes.
inline bool WaitFor(const std::function<bool()>& done, int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        if (done()) {
            return true;
        }
        SleepMs(100);
    }
    return done();
}

/// The private display's X11 backend, installed, and Chromium showing the practice table on it.
class PracticeBrowser {
  public:
    /// Opens both (`options` are tools/practice-browser.sh's, `query` the table's) and waits for
    /// the table's first paint; with `activate`, the table then takes the keyboard. A failure
    /// fails the test that called it.
    void Open(const std::string& options, const std::string& query, bool activate) {
        X11OpenResult opened = OpenX11Backend();
        ASSERT_TRUE(opened.backend) << opened.error;
        backend = std::move(opened.backend);
        InstallBackend(backend.get());
        browser = practice::StartBrowser(options, query);
        ASSERT_GT(browser, 0) << "Chromium did not start";
        window = practice::WaitForTable(30);
        ASSERT_NE(window, kNoWindow) << "the practice table did not open";
        SleepMs(2000);  // first paint
        if (activate) {
            Shell("xdotool windowactivate --sync " + std::to_string(window) + " >/dev/null 2>&1");
        }
    }
    void Close() {
        InstallBackend(nullptr);
        if (browser > 0) {
            kill(browser, SIGTERM);
        }
    }

    std::string Title() const { return Platform().Windows().Title(window); }

    std::unique_ptr<Backend> backend;
    pid_t browser = 0;
    WindowId window = kNoWindow;
};

}  // namespace zibbo::e2e
