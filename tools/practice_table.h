// The practice table in Chromium and the play controller without a window, set up the same way
// by every program that plays the table on an X display: the tools that play or record a game
// and the end-to-end tests. (A header, not a .cpp: every .cpp in tools/ is a tool of its own.)

#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/controller/headless_driver.h"
#include "engine/engine.h"
#include "platform/platform.h"
#include "screen/game_screen.h"
#include "settings/program_settings.h"

namespace zibbo::practice {

/// Starts Chromium on this display showing the practice table and returns its process id, 0 when
/// it did not start. `options` are tools/practice-browser.sh's (for example "--size 1600x1000"),
/// `query` the table's own (for example "seed=3").
inline pid_t StartBrowser(const std::string& options, const std::string& query) {
    const std::string command = std::string(ZIBBO_SOURCE_DIR) + "/tools/practice-browser.sh " +
                                options + " '" + query + "'";
    pid_t pid = 0;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[64] = {};
        if (std::fgets(line, sizeof line, pipe)) {
            pid = pid_t(std::atoi(line));
        }
        pclose(pipe);
    }
    return pid;
}

/// The value of " key=value" in the table's title (or in the assistant's log line); empty when the
/// key is not there.
inline std::string Field(const std::string& text, const std::string& key) {
    const std::size_t at = text.find(" " + key + "=");
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t begin = at + key.size() + 2;
    return text.substr(begin, text.find(' ', begin) - begin);
}

inline int Number(const std::string& text, const std::string& key) {
    return std::atoi(Field(text, key).c_str());
}

/// The first top-level window whose title starts with `titlePrefix`; kNoWindow when none does.
inline WindowId FindWindow(const std::string& titlePrefix) {
    WindowSystem& windows = Platform().Windows();
    for (WindowId w : windows.TopLevelWindows()) {
        if (windows.Title(w).rfind(titlePrefix, 0) == 0) {
            return w;
        }
    }
    return kNoWindow;
}

/// Waits up to `seconds` for the table's window (its title starts with "Practice table").
inline WindowId WaitForTable(int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        if (const WindowId w = FindWindow("Practice table"); w != kNoWindow) {
            return w;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return kNoWindow;
}

/// The play controller without a window, at the fastest play speed, on the installed backend,
/// with the engine of `seed`.
class HeadlessPlay {
  public:
    explicit HeadlessPlay(unsigned seed) : engine(seed), driver(screen, engine, dateTime) {}
    HeadlessPlay(const HeadlessPlay&) = delete;
    HeadlessPlay& operator=(const HeadlessPlay&) = delete;

    /// Lets the status timer look for the game, as it does in the window; false when it was not
    /// found within 15 s.
    bool FindGame() {
        return driver.RunUntil([&] { return screen.IsValid(); }, 15000);
    }
    PlayController& Controller() { return driver.Controller(); }

  private:
    // First: the controller reads the settings when it is made.
    struct FastestSettings {
        FastestSettings() {
            Settings() = ProgramSettings{};
            Settings().PlaySpeed = 1;
        }
    } settings_;

  public:
    Engine engine;
    GameScreen screen;
    SystemDateTime dateTime;
    HeadlessDriver driver;
};

}  // namespace zibbo::practice
