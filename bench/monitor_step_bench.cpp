// One monitor step of the assistant (a board reading on a found game plus the counter readings
// its flags call for) against the bare XShmGetImage of the same window, in one run, with the
// practice table in Chromium at 1600 x 1000 and at 2560 x 1440. Target: the step costs at most
// 1.3 times the bare capture. The same window drawn at desktop scale 1.5 (the game read at its
// scale, brought back to the game's pixels) costs at most 2 times the 1:1 step of a window of
// the same size in screen pixels. Needs a display large enough for the windows:
//   tools/with-xvfb.sh --size 2700x1600 -- build/default/bench/monitor_step_bench
// The CPU column is the step's own processor time; x_requests counts the X requests per step
// (on a found game they go out together and the step waits for the server once).
// Exits 1 when a ratio misses the target, 2 when there was nothing to compare.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "platform/x11/x11_backend.h"
#include "screen/game_screen.h"

// Xlib last: its macros (None, Bool, Status) clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace zibbo {
namespace {

constexpr double kTarget = 1.3;
constexpr double kScaledTarget = 2.0;

// A window's size in screen pixels and the desktop scale the browser draws it at.
struct WindowSize {
    int width;
    int height;
    double scale = 1.0;
};
constexpr WindowSize kSizes[] = {{1600, 1000}, {2560, 1440}, {1600, 1000, 1.5}};
// The size the scaled window is compared with.
constexpr int kScaledIndex = 2;
constexpr int kScaledPeer = 0;

// Chromium with the practice table at one size; one at a time, replaced when another size is
// asked for.
class LiveTable {
  public:
    explicit LiveTable(WindowSize size) {
        X11OpenResult opened = OpenX11Backend();
        if (!opened.backend) {
            error = opened.error;
            return;
        }
        backend = std::move(opened.backend);
        InstallBackend(backend.get());
        // The browser takes its size in unscaled pixels.
        const std::string command = std::string(ZIBBO_SOURCE_DIR) +
                                    "/tools/practice-browser.sh --size " +
                                    std::to_string(int(size.width / size.scale)) + "x" +
                                    std::to_string(int(size.height / size.scale)) + " --scale " +
                                    std::to_string(size.scale) + " 'seed=1'";
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char line[64] = {};
            if (std::fgets(line, sizeof line, pipe)) {
                browser = pid_t(std::atoi(line));
            }
            pclose(pipe);
        }
        WindowSystem& windows = Platform().Windows();
        for (int i = 0; i < 300 && window == kNoWindow; ++i) {
            for (WindowId w : windows.TopLevelWindows()) {
                if (windows.Title(w).rfind("Practice table", 0) == 0) {
                    window = w;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (window == kNoWindow) {
            error = "the practice table did not open";
            return;
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));  // first paint
        for (int call = 0; call < 12 && !screen.IsValid(); ++call) {
            screen.Locate();
        }
        if (!screen.IsValid()) {
            error = "the game was not found in the browser window";
        }
    }
    ~LiveTable() {
        InstallBackend(nullptr);
        if (browser > 0) {
            kill(browser, SIGTERM);
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    }
    LiveTable(const LiveTable&) = delete;
    LiveTable& operator=(const LiveTable&) = delete;

    std::unique_ptr<Backend> backend;
    pid_t browser = 0;
    WindowId window = kNoWindow;
    GameScreen screen;
    std::string error;
};

std::unique_ptr<LiveTable> CurrentTable;
int CurrentSize = -1;

LiveTable& Live(int sizeIndex) {
    if (CurrentSize != sizeIndex) {
        CurrentTable.reset();
        CurrentTable = std::make_unique<LiveTable>(kSizes[sizeIndex]);
        CurrentSize = sizeIndex;
    }
    InstallBackend(CurrentTable->backend.get());
    return *CurrentTable;
}

// What the monitor timer does once the game is found.
void BM_MonitorStep(benchmark::State& state) {
    LiveTable& live = Live(int(state.range(0)));
    if (!live.error.empty()) {
        state.SkipWithError(live.error.c_str());
        return;
    }
    // What the step asks of the X server: each request is work there, and most wait for a reply.
    const unsigned long requestsBefore = X11RequestsSent(*live.backend);
    for (auto _ : state) {
        const std::string board = live.screen.ReadBoard();
        if (board[51] == 'X') {
            benchmark::DoNotOptimize(live.screen.ReadTokens());
        }
        if (board[54] == '.') {
            benchmark::DoNotOptimize(live.screen.ReadBest());
        }
    }
    state.counters["x_requests"] =
        benchmark::Counter(double(X11RequestsSent(*live.backend) - requestsBefore),
                           benchmark::Counter::kAvgIterations);
    if (!live.screen.IsValid()) {
        state.SkipWithError("the game was lost during the run");
    }
}

// The floor: one XShmGetImage of the window's outer rectangle into a segment made once, on a
// connection of its own, and nothing else.
void BM_BareXShmGetImage(benchmark::State& state) {
    LiveTable& live = Live(int(state.range(0)));
    if (!live.error.empty()) {
        state.SkipWithError(live.error.c_str());
        return;
    }
    const Rect outer = Platform().Windows().OuterRect(live.window).value_or(Rect{});
    const unsigned width = unsigned(outer.Width() + 1);  // inclusive, as the snapshot takes it
    const unsigned height = unsigned(outer.Height() + 1);
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        state.SkipWithError("cannot open the display");
        return;
    }
    const int screen = DefaultScreen(d);
    XShmSegmentInfo info{};
    XImage* image = XShmCreateImage(d, DefaultVisual(d, screen), unsigned(DefaultDepth(d, screen)),
                                    ZPixmap, nullptr, &info, width, height);
    info.shmid = shmget(IPC_PRIVATE, std::size_t(image->bytes_per_line) * height, IPC_CREAT | 0600);
    info.shmaddr = image->data = static_cast<char*>(shmat(info.shmid, nullptr, 0));
    info.readOnly = False;
    XShmAttach(d, &info);
    XSync(d, False);
    shmctl(info.shmid, IPC_RMID, nullptr);
    const unsigned long requestsBefore = NextRequest(d);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            XShmGetImage(d, RootWindow(d, screen), image, outer.left, outer.top, AllPlanes));
    }
    state.counters["x_requests"] = benchmark::Counter(double(NextRequest(d) - requestsBefore),
                                                      benchmark::Counter::kAvgIterations);
    XShmDetach(d, &info);
    XSync(d, False);
    image->data = nullptr;
    XDestroyImage(image);
    shmdt(info.shmaddr);
    XCloseDisplay(d);
}

std::string SizeName(int index) {
    std::string name =
        std::to_string(kSizes[index].width) + "x" + std::to_string(kSizes[index].height);
    if (kSizes[index].scale != 1.0) {
        name += "@" + std::to_string(kSizes[index].scale).substr(0, 3);
    }
    return name;
}

/// The console report, plus the median of each benchmark's repetitions for the ratios.
class MedianReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" &&
                !run.error_occurred) {
                median[run.run_name.str()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    /// The median of the benchmark whose name starts with `prefix`.
    std::map<std::string, double>::const_iterator Find(const std::string& prefix) const {
        for (auto it = median.begin(); it != median.end(); ++it) {
            if (it->first.rfind(prefix, 0) == 0) {
                return it;
            }
        }
        return median.end();
    }
    std::map<std::string, double> median;
};

}  // namespace
}  // namespace zibbo

int main(int argc, char** argv) {
    using namespace zibbo;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr,
                     "monitor_step_bench: DISPLAY is not set. Run it on a private display: "
                     "tools/with-xvfb.sh --size 2700x1600 -- %s\n",
                     argv[0]);
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    for (int i = 0; i < int(std::size(kSizes)); ++i) {
        using Function = void (*)(benchmark::State&);
        const std::pair<const char*, Function> pairs[] = {
            {"MonitorStep", BM_MonitorStep}, {"BareXShmGetImage", BM_BareXShmGetImage}};
        for (auto [name, fn] : pairs) {
            benchmark::RegisterBenchmark((std::string(name) + "/" + SizeName(i)).c_str(), fn)
                ->Arg(i)
                ->Repetitions(5)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    CurrentTable.reset();  // ends the last browser before the summary

    int status = 0;
    int compared = 0;
    std::printf("\nmonitor step / bare XShmGetImage (medians, target <= %.1f):\n", kTarget);
    for (int i = 0; i < int(std::size(kSizes)); ++i) {
        if (i == kScaledIndex) {
            continue;
        }
        const std::string size = SizeName(i);
        const auto step = reporter.Find("MonitorStep/" + size + "/");
        const auto bare = reporter.Find("BareXShmGetImage/" + size + "/");
        if (step == reporter.median.end() || bare == reporter.median.end() || bare->second <= 0) {
            std::printf("  %s: no data\n", size.c_str());
            continue;
        }
        const double ratio = step->second / bare->second;
        ++compared;
        std::printf("  %s: step %.3f ms, capture %.3f ms, ratio %.2f %s\n", size.c_str(),
                    step->second, bare->second, ratio, ratio <= kTarget ? "(met)" : "(MISSED)");
        if (ratio > kTarget) {
            status = 1;
        }
    }
    {
        const auto scaled = reporter.Find("MonitorStep/" + SizeName(kScaledIndex) + "/");
        const auto peer = reporter.Find("MonitorStep/" + SizeName(kScaledPeer) + "/");
        std::printf("monitor step at scale 1.5 / at 1:1, same capture size (target <= %.1f):\n",
                    kScaledTarget);
        if (scaled == reporter.median.end() || peer == reporter.median.end() || peer->second <= 0) {
            std::printf("  %s: no data\n", SizeName(kScaledIndex).c_str());
        } else {
            const double ratio = scaled->second / peer->second;
            ++compared;
            std::printf("  %s: step %.3f ms, 1:1 step %.3f ms, ratio %.2f %s\n",
                        SizeName(kScaledIndex).c_str(), scaled->second, peer->second, ratio,
                        ratio <= kScaledTarget ? "(met)" : "(MISSED)");
            if (ratio > kScaledTarget) {
                status = 1;
            }
        }
    }
    if (compared == 0) {
        std::printf("nothing to compare: no benchmark produced a median\n");
        return 2;
    }
    return status;
}
