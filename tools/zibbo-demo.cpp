// zibbo-demo [--seed N] [--capture FILE]: shows the assistant's play loop on the practice table.
// Opens the table in Chromium (on this X display, or on a private Xvfb display when there is
// none), presses AutoPlay on the play controller and lets it play one seeded game to the end
// screen, printing the controller's log line for each step (the board read, the moves chosen, the
// counters), then the games, tokens and best score it counted, and saves a capture of the final
// screen.

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/x11/x11_backend.h"
#include "tools/practice_table.h"
#include "vision/image_file.h"
#include "vision/imaging.h"

namespace {

using namespace zibbo;

constexpr const char* kPrivateMarker = "ZIBBO_DEMO_PRIVATE_DISPLAY";
constexpr int kNoDisplay = 3;

// Runs this program again under a private Xvfb display that tools/with-xvfb.sh starts and stops.
int RerunOnPrivateDisplay(int argc, char** argv) {
    std::vector<std::string> args = {std::string(ZIBBO_SOURCE_DIR) + "/tools/with-xvfb.sh", "--",
                                     "/proc/self/exe"};
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        args[2] = std::string(self, std::size_t(n));
    }
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    std::vector<char*> raw;
    for (std::string& a : args) {
        raw.push_back(a.data());
    }
    raw.push_back(nullptr);
    setenv(kPrivateMarker, "1", 1);
    execv(raw[0], raw.data());
    std::cerr << "zibbo-demo: cannot start " << raw[0] << ": " << std::strerror(errno) << "\n";
    return 1;
}

int Play(unsigned seed, const std::string& capturePath) {
    X11OpenResult opened = OpenX11Backend();
    if (!opened.backend) {
        std::cerr << "zibbo-demo: " << opened.error << "\n";
        return kNoDisplay;
    }
    if (!opened.notice.empty()) {
        std::cout << "note: " << opened.notice << "\n";
    }
    InstallBackend(opened.backend.get());

    const pid_t browser =
        practice::StartBrowser("--size 1600x1000", "seed=" + std::to_string(seed));
    if (browser <= 0) {
        std::cerr << "zibbo-demo: could not start Chromium with the practice table\n";
        return 1;
    }
    int status = 0;
    const WindowId table = practice::WaitForTable(30);
    if (table == kNoWindow) {
        std::cerr << "zibbo-demo: the practice table did not open within 30 s\n";
        status = 1;
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // first paint
        practice::HeadlessPlay play(seed);
        GameScreen& screen = play.screen;
        HeadlessDriver& driver = play.driver;
        PlayController& controller = play.Controller();
        controller.SetLogSink([](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        });
        // The status timer looks for the game as it does in the window.
        if (!play.FindGame()) {
            std::cerr << "zibbo-demo: the game was not found in the browser window ("
                      << driver.Window().texts[kStateSlot] << ")\n";
            if (!opened.no_game_hint.empty()) {
                std::cerr << "zibbo-demo: " << opened.no_game_hint << "\n";
            }
            status = 1;
        } else {
            std::cout << "game found: anchor " << screen.anchorX << "," << screen.anchorY
                      << " in \"" << Platform().Windows().Title(screen.gameWindow).substr(0, 14)
                      << "\"\n";
            // The demo ends with the game: at the end screen it presses AutoPlay again before
            // the play-again button is clicked, as a user watching would. (Without
            // AlwaysPlayAgain the executor would not click the mid-game screen of flag 52
            // either.)
            bool ended = false;
            controller.SetStepObserver([&](const PlayController::Step& step) {
                if (step.kind == PlayController::Step::Kind::kAutoPlay && controller.AutoPlayOn() &&
                    step.board[51] == 'X') {
                    ended = true;
                    controller.ToggleAutoPlay();
                }
            });
            controller.ToggleAutoPlay();  // as the user presses AutoPlay
            driver.RunUntil([&] { return !controller.AutoPlayOn(); }, 15 * 60 * 1000);
            if (controller.AutoPlayOn()) {
                controller.ToggleAutoPlay();
            }
            if (!ended) {
                std::cerr << "zibbo-demo: the game did not reach its end screen ("
                          << driver.Window().texts[kStateSlot] << ")\n";
                status = 1;
            }
            std::cout << "games=" << controller.counters.games
                      << " tokens=" << controller.counters.tokens
                      << " best=" << controller.counters.best << "\n";
            std::string why;
            if (WriteImageFile(capturePath, screen.snapshot, &why)) {
                std::cout << "final screen saved to " << capturePath << "\n";
            } else {
                std::cerr << "zibbo-demo: cannot save " << capturePath << ": " << why << "\n";
            }
        }
    }
    InstallBackend(nullptr);
    kill(browser, SIGTERM);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned seed = 1;
    std::string capture = "zibbo-demo-final.png";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seed" && i + 1 < argc) {
            seed = unsigned(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--capture" && i + 1 < argc) {
            capture = argv[++i];
        } else {
            std::cerr << "usage: zibbo-demo [--seed N] [--capture FILE]\n";
            return 2;
        }
    }
    const bool onPrivateDisplay = std::getenv(kPrivateMarker) != nullptr;
    const std::string problem = X11SessionProblem();
    const int status = problem.empty() ? Play(seed, capture) : kNoDisplay;
    if (status != kNoDisplay) {
        return status;
    }
    if (onPrivateDisplay) {
        std::cerr << "zibbo-demo: " << problem << "\n";
        return 1;
    }
    std::cout << "No usable X display here; playing on a private Xvfb display.\n";
    std::cout.flush();
    return RerunOnPrivateDisplay(argc, argv);
}
