// The play controller's cost while it runs for hours: memory and file descriptors over 10,000
// autoplay steps on the fake desktop (the frames cycle through the practice-table captures, so
// every screen, counter reading and move kind comes round), and the CPU it takes to watch the
// practice table in Chromium (status timer every 500 ms) for 60 s.
//
// The live benchmark needs a display: run under tools/with-xvfb.sh; without one it is skipped.
// scripts/bench-controller.sh runs both and checks the targets.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/controller/headless_driver.h"
#include "platform/fake/fake_desktop.h"
#include "platform/x11/x11_backend.h"
#include "settings/program_settings.h"
#include "vision/image_file.h"

namespace zibbo {
namespace {

constexpr int kSteps = 10000;

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return -1;
}

int OpenDescriptors() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir)) {
            ++count;
        }
        closedir(dir);
    }
    return count - 2;  // "." and ".."
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

class FixedDateTime final : public LocalDateTime {
  public:
    int64_t NowSeconds() override { return 0; }
};

void BM_AutoPlayStepsMemory(benchmark::State& state) {
    const char* names[] = {"play-seed7", "play-hand3", "pick-partial", "ok",
                           "out",        "tally",      "roundover",    "clear",
                           "end-9-78",   "pick-full",  "play-hand6",   "end-345-134"};
    std::vector<Image> frames;
    for (const char* name : names) {
        Image frame;
        const std::string path =
            std::string(ZIBBO_SOURCE_DIR) + "/tests/fixtures/practice-" + name + ".png";
        if (!ReadImageFile(path, frame)) {
            state.SkipWithError(("cannot read " + path).c_str());
            return;
        }
        frames.push_back(std::move(frame));
    }
    for (auto _ : state) {
        FakeDesktop desk({1920, 1080});
        InstallBackend(&desk);
        Settings() = ProgramSettings{};
        Settings().PlaySpeed = 1;
        const WindowId game =
            desk.AddWindow("Practice table - Chromium", "Chromium", {0, 0, 1600, 1000});
        desk.Activate(game);
        std::size_t frame = 0;
        desk.Paint(game, {0, 0}, frames[0]);
        Engine engine(7);
        GameScreen screen;
        FixedDateTime dateTime;
        HeadlessDriver driver(screen, engine, dateTime);
        int steps = 0;
        long rssBefore = 0;
        int fdsBefore = 0;
        driver.Controller().SetStepObserver([&](const PlayController::Step& step) {
            if (step.kind != PlayController::Step::Kind::kAutoPlay) {
                return;
            }
            if (++steps == 100) {  // buffers and templates are in place by now
                rssBefore = ResidentKb();
                fdsBefore = OpenDescriptors();
            }
            // The next screen, as if the click had changed it (this also keeps the stall guard
            // quiet).
            frame = (frame + 1) % frames.size();
            desk.ClearEvents();  // the fake desktop's own record of clicks is not the assistant's
            desk.Paint(game, {0, 0}, frames[frame]);
        });
        driver.RunUntil([&] { return screen.IsValid(); }, 10000);
        driver.Controller().ToggleAutoPlay();
        const auto start = std::chrono::steady_clock::now();
        driver.RunUntil([&] { return steps >= kSteps || !driver.Controller().AutoPlayOn(); },
                        0xFFFFFFF0u);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const long rssAfter = ResidentKb();
        const int fdsAfter = OpenDescriptors();
        if (driver.Controller().AutoPlayOn()) {
            driver.Controller().ToggleAutoPlay();
        }
        state.counters["steps"] = steps;
        state.counters["rss_growth_kb"] = double(rssAfter - rssBefore);
        state.counters["fds_before"] = fdsBefore;
        state.counters["fds_after"] = fdsAfter;
        state.counters["ms_per_step"] = seconds * 1000.0 / steps;
        InstallBackend(nullptr);
    }
}
BENCHMARK(BM_AutoPlayStepsMemory)->Iterations(1)->Unit(benchmark::kSecond);

// Watching the practice table in Chromium: the controller's CPU share and the CPU per monitor
// step, timer 104 at its 500 ms.
void BM_MonitorPracticeTableCpu(benchmark::State& state) {
    if (!X11SessionProblem().empty()) {
        state.SkipWithError("no X display (run under tools/with-xvfb.sh)");
        return;
    }
    X11OpenResult opened = OpenX11Backend();
    if (!opened.backend) {
        state.SkipWithError(opened.error.c_str());
        return;
    }
    InstallBackend(opened.backend.get());
    pid_t browser = 0;
    const std::string command =
        std::string(ZIBBO_SOURCE_DIR) + "/tools/practice-browser.sh --size 1600x1000 'seed=7'";
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[64] = {};
        if (std::fgets(line, sizeof line, pipe)) {
            browser = pid_t(std::atoi(line));
        }
        pclose(pipe);
    }
    const double seconds = double(state.range(0));
    for (auto _ : state) {
        Settings() = ProgramSettings{};
        Engine engine(7);
        GameScreen screen;
        SystemDateTime dateTime;
        HeadlessDriver driver(screen, engine, dateTime);
        int monitorSteps = 0;
        driver.Controller().SetStepObserver([&](const PlayController::Step&) { ++monitorSteps; });
        if (!driver.RunUntil([&] { return screen.IsValid(); }, 60000)) {
            state.SkipWithError("the practice table was not found");
            break;
        }
        monitorSteps = 0;
        const double cpu0 = CpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        driver.RunFor(uint32_t(seconds * 1000));
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double cpu = CpuSeconds() - cpu0;
        state.counters["cpu_percent"] = 100.0 * cpu / wall;
        state.counters["monitor_steps"] = monitorSteps;
        state.counters["cpu_ms_per_step"] = monitorSteps ? cpu * 1000.0 / monitorSteps : 0.0;
    }
    InstallBackend(nullptr);
    if (browser > 0) {
        kill(browser, SIGTERM);
    }
}
BENCHMARK(BM_MonitorPracticeTableCpu)->Arg(60)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace zibbo

BENCHMARK_MAIN();
