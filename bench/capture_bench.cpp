// Capture of a 1600 x 1000 screen rectangle through MIT-SHM against plain XGetImage, measured in
// one run on the same display, and the ratio between them. Needs a display: run it as
//   tools/with-xvfb.sh -- build/<dir>/bench/capture_bench

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/median_reporter.h"
#include "platform/image.h"
#include "platform/x11/x11_backend.h"

namespace {

using zibbo::Backend;
using zibbo::Image;
using zibbo::Rect;

constexpr Rect kRect{0, 0, 1599, 999};  // inclusive: 1600 x 1000

// Both capture benchmarks run this body and differ only in the backend passed in. The pointer is
// borrowed, so main keeps both backends alive until the runs are over.
void Capture(benchmark::State& state, Backend* backend) {
    Image img;  // kept across iterations, as the readers keep their snapshot
    for (auto _ : state) {
        // A failed capture marks the run as an error, which MedianReporter leaves out, so Seconds
        // gives -1 for it and main prints no ratio.
        if (!backend->Screen().Capture(kRect, img)) {
            state.SkipWithError("capture failed");
            break;
        }
        benchmark::DoNotOptimize(img.Row(0));
    }
    // One capture is 1600 * 1000 * 4 = 6,400,000 bytes, so the product is taken in 64 bits: 336
    // iterations already exceed a 32-bit int.
    state.SetBytesProcessed(int64_t(state.iterations()) * 1600 * 1000 * 4);
}

void Pixel(benchmark::State& state, Backend* backend) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(backend->Screen().Pixel({800, 500}));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const char* display = std::getenv("DISPLAY");
    // An unset and an empty DISPLAY are treated alike, and the exit status is 0: having no display
    // does not count as a failure.
    if (!display || !*display) {
        std::printf(
            "capture_bench: DISPLAY is not set, nothing to capture. Run it on a private "
            "display: tools/with-xvfb.sh -- %s\n",
            argv[0]);
        return 0;
    }
    auto shm = zibbo::OpenX11Backend({.display_name = "", .use_shm = true});
    auto plain = zibbo::OpenX11Backend({.display_name = "", .use_shm = false});
    if (!shm.backend || !plain.backend) {
        std::fprintf(stderr, "capture_bench: %s\n",
                     (shm.backend ? plain.error : shm.error).c_str());
        return 1;
    }
    // The backend can open without shared memory. Going on would then time two captures of the
    // same kind and print a meaningless ratio.
    if (!shm.shm) {
        std::fprintf(stderr, "capture_bench: %s\n", shm.notice.c_str());
        return 1;
    }
    const zibbo::Size screen = shm.backend->Screen().ScreenSize();
    // The whole of kRect must lie on the screen, since both captures read it from the origin.
    if (screen.width < 1600 || screen.height < 1000) {
        std::fprintf(stderr, "capture_bench: the screen (%dx%d) is smaller than 1600x1000\n",
                     screen.width, screen.height);
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("Capture1600x1000/MitShm", Capture, shm.backend.get())
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Capture1600x1000/XGetImage", Capture, plain.backend.get())
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Pixel1x1/XGetImage", Pixel, shm.backend.get())
        ->Unit(benchmark::kMillisecond);
    zibbo::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // These names must match the registered ones exactly, because the reporter looks times up by
    // name.
    const double with = reporter.Seconds("Capture1600x1000/MitShm");
    const double without = reporter.Seconds("Capture1600x1000/XGetImage");
    // Seconds is negative for a benchmark that was filtered out or failed. Zero is refused for the
    // shared memory time as well, because it is the divisor: 6 ms against 2 ms prints 3.0x.
    if (with <= 0 || without < 0) {
        std::printf("capture 1600x1000: no data, both captures must run for the ratio\n");
        return 1;
    }
    std::printf("capture 1600x1000: MIT-SHM %.3f ms, XGetImage %.3f ms, ratio %.1fx\n", with * 1e3,
                without * 1e3, without / with);
    return 0;
}
