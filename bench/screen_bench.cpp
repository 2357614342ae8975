// One monitor step of the assistant (a board reading on a found game, whose Locate re-checks only
// the box around the anchor, plus the counter readings the board's flags call for) on a
// 1600 x 1000 browser window: on the fake desktop with a captured frame, and live on an X display
// with the practice table in Chromium. For scale, the plain XGetImage capture of the same window,
// and the cold search (no anchor yet) per search region.
//
// The live benchmarks need a display: run under tools/with-xvfb.sh; without one they are skipped.

#include <benchmark/benchmark.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/fake/fake_desktop.h"
#include "platform/x11/x11_backend.h"
#include "screen/game_screen.h"
#include "vision/image_file.h"
#include "vision/imaging.h"

namespace zibbo {
namespace {

namespace fs = std::filesystem;

constexpr Rect kBrowser{0, 0, 1600, 1000};

// A capture of the practice table in play with a full hand when the fixtures are there;
// otherwise a white window with only the anchor drawn, which reads the same number of places.
Image Frame() {
    const fs::path fixture =
        fs::path(ZIBBO_SOURCE_DIR) / "tests" / "fixtures" / "practice-play-seed7.png";
    Image frame;
    if (ReadImageFile(fixture.string(), frame)) {
        return frame;
    }
    frame.Reset(kBrowser.Width() + 1, kBrowser.Height() + 1, MakeColour(255, 255, 255));
    const Image& bar = LoadTemplateBitmap(998);
    for (int y = 0; y < bar.Height(); ++y) {
        for (int x = 0; x < bar.Width(); ++x) {
            frame.Set(997 + x, 289 + y, bar.At(x, y));
        }
    }
    for (int y = 292; y <= 310; ++y) {
        for (int x = 1035; x <= 1140; ++x) {
            frame.Set(x, y, MakeColour(33, 33, 33));
        }
    }
    for (int y = 312; y <= 328; ++y) {
        for (int x = 1020; x <= 1030; ++x) {
            frame.Set(x, y, MakeColour(255, 150, 0));
        }
    }
    return frame;
}

// A reading as the monitor timer makes it once the game is found.
void MonitorStep(GameScreen& screen) {
    const std::string board = screen.ReadBoard();
    if (board[51] == 'X') {
        benchmark::DoNotOptimize(screen.ReadTokens());
    }
    if (board[54] == '.') {
        benchmark::DoNotOptimize(screen.ReadBest());
    }
}

bool FindGame(GameScreen& screen) {
    for (int call = 0; call < 6; ++call) {
        if (screen.Locate()) {
            return true;
        }
    }
    return false;
}

struct FakeGame {
    FakeDesktop desk{{1920, 1080}};
    WindowId window = kNoWindow;
    FakeGame() {
        InstallBackend(&desk);
        window = desk.AddWindow("Practice table", "Chromium", kBrowser);
        desk.Paint(window, {0, 0}, Frame());
        desk.SetForeground(window);
    }
    ~FakeGame() { InstallBackend(nullptr); }
};

void BM_MonitorStepFake(benchmark::State& state) {
    FakeGame game;
    GameScreen screen;
    if (!FindGame(screen)) {
        state.SkipWithError("the frame shows no game");
        return;
    }
    for (auto _ : state) {
        MonitorStep(screen);
    }
}

// The Locate call of one region of the cycle, before any anchor is known.
void BM_ColdSearchRegionFake(benchmark::State& state) {
    FakeGame game;
    const int region = int(state.range(0));
    GameScreen screen;
    screen.Locate();  // sees the window once, so later calls search only
    for (auto _ : state) {
        state.PauseTiming();
        screen.locator.lastLocated = false;
        screen.locator.searchRegionIndex = region - 1;
        screen.anchorX = screen.anchorY = 0;
        state.ResumeTiming();
        benchmark::DoNotOptimize(screen.Locate());
    }
}

// ---- Live, on the X display ----

// Chromium with the practice table, started for the live benchmarks and ended with the program.
struct LiveTable {
    std::unique_ptr<Backend> backend;
    pid_t browser = 0;
    WindowId window = kNoWindow;
    std::string error;

    LiveTable() {
        if (std::getenv("DISPLAY") == nullptr) {
            error = "no DISPLAY: run under tools/with-xvfb.sh";
            return;
        }
        X11OpenResult opened = OpenX11Backend();
        if (!opened.backend) {
            error = opened.error;
            return;
        }
        backend = std::move(opened.backend);
        const std::string command =
            std::string(ZIBBO_SOURCE_DIR) + "/tools/practice-browser.sh --size 1600x1000 'seed=1'";
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char line[64] = {};
            if (std::fgets(line, sizeof line, pipe)) {
                browser = pid_t(std::atoi(line));
            }
            pclose(pipe);
        }
        InstallBackend(backend.get());
        for (int i = 0; i < 300 && window == kNoWindow; ++i) {
            for (WindowId w : Platform().Windows().TopLevelWindows()) {
                if (Platform().Windows().Title(w).rfind("Practice table", 0) == 0) {
                    window = w;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (window == kNoWindow) {
            error = "the practice table did not open";
        }
        // Let the page finish drawing.
        std::this_thread::sleep_for(std::chrono::seconds(2));
    }
    ~LiveTable() {
        InstallBackend(nullptr);
        if (browser > 0) {
            kill(browser, SIGTERM);
        }
    }
};

LiveTable& Live() {
    static LiveTable table;
    InstallBackend(table.backend.get());
    return table;
}

void BM_MonitorStepLive(benchmark::State& state) {
    LiveTable& live = Live();
    if (!live.error.empty()) {
        state.SkipWithError(live.error.c_str());
        return;
    }
    GameScreen screen;
    if (!FindGame(screen)) {
        state.SkipWithError("the game was not found on the display");
        return;
    }
    for (auto _ : state) {
        MonitorStep(screen);
    }
}

void BM_ColdSearchRegionLive(benchmark::State& state) {
    LiveTable& live = Live();
    if (!live.error.empty()) {
        state.SkipWithError(live.error.c_str());
        return;
    }
    const int region = int(state.range(0));
    GameScreen screen;
    screen.Locate();
    for (auto _ : state) {
        state.PauseTiming();
        screen.locator.lastLocated = false;
        screen.locator.searchRegionIndex = region - 1;
        screen.anchorX = screen.anchorY = 0;
        state.ResumeTiming();
        benchmark::DoNotOptimize(screen.Locate());
    }
}

// The capture a monitor step would pay without MIT-SHM.
void BM_PlainXGetImageCapture(benchmark::State& state) {
    LiveTable& live = Live();
    if (!live.error.empty()) {
        state.SkipWithError(live.error.c_str());
        return;
    }
    X11Options options;
    options.use_shm = false;
    X11OpenResult plain = OpenX11Backend(options);
    if (!plain.backend) {
        state.SkipWithError(plain.error.c_str());
        return;
    }
    const Rect rect = Platform().Windows().OuterRect(live.window).value_or(kBrowser);
    Image out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(plain.backend->Screen().Capture(rect, out));
    }
}

// The parts of a live step: the snapshot, one live pixel, one outer rectangle query.
void BM_LiveSnapshot(benchmark::State& state) {
    LiveTable& live = Live();
    if (!live.error.empty()) {
        state.SkipWithError(live.error.c_str());
        return;
    }
    // One snapshot for the whole run, as the game screen keeps one.
    Image snapshot;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TakeWindowSnapshot(live.window, snapshot));
    }
}

void BM_LivePixel(benchmark::State& state) {
    LiveTable& live = Live();
    if (!live.error.empty()) {
        state.SkipWithError(live.error.c_str());
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(Platform().Screen().Pixel({500, 500}));
    }
}

void BM_LiveOuterRect(benchmark::State& state) {
    LiveTable& live = Live();
    if (!live.error.empty()) {
        state.SkipWithError(live.error.c_str());
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(Platform().Windows().OuterRect(live.window));
    }
}

BENCHMARK(BM_MonitorStepFake)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdSearchRegionFake)->DenseRange(1, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonitorStepLive)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LiveSnapshot)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LivePixel)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_LiveOuterRect)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PlainXGetImageCapture)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ColdSearchRegionLive)->DenseRange(1, 6)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zibbo

BENCHMARK_MAIN();
