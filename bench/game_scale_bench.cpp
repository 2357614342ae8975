// Measuring the game's scale (MeasureGameScale, which every search that does not find the game at
// 1:1 runs on the whole window) on the practice table drawn at desktop scale 1.5, and on pages
// without the game that are worst for the dark bar's search: a dark page (#212121, the score
// bar's own colour) with thin light upright lines every other column, of the same size and of a
// large window's size. The summary compares each page with the game's picture: a page without
// the game is to cost no more than a few times the game's own measure (target: at most 3x).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/median_reporter.h"
#include "vision/game_scale.h"
#include "vision/image_file.h"

namespace zibbo {
namespace {

constexpr double kTargetRatio = 3.0;

const Image& GamePicture() {
    static const Image picture = [] {
        Image p;
        if (!ReadImageFile(
                std::string(ZIBBO_SOURCE_DIR) + "/tests/fixtures/scaled/play-seed7-d1.5z100.png",
                p)) {
            std::fprintf(stderr, "the scaled fixture is missing\n");
        }
        return p;
    }();
    return picture;
}

Image StripedDarkPage(int width, int height) {
    Image page(width, height, MakeColour(33, 33, 33));
    for (int x = 1; x < width; x += 2) {
        page.FillRect(x, 0, x + 1, height, MakeColour(200, 200, 200));
    }
    return page;
}

void Measure(benchmark::State& state, const Image& picture) {
    if (picture.Empty()) {
        state.SkipWithError("no picture");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(MeasureGameScale(picture));
    }
}

void BM_GameAtScale(benchmark::State& state) {
    Measure(state, GamePicture());
}

void BM_StripedDarkPage(benchmark::State& state) {
    static const Image page = StripedDarkPage(GamePicture().Width(), GamePicture().Height());
    Measure(state, page);
}

void BM_StripedDarkPageLarge(benchmark::State& state) {
    static const Image page = StripedDarkPage(2560, 1440);
    Measure(state, page);
}

BENCHMARK(BM_GameAtScale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StripedDarkPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StripedDarkPageLarge)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zibbo

int main(int argc, char** argv) {
    using namespace zibbo;
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double game = reporter.Seconds("BM_GameAtScale");
    std::printf("\n%-26s %10s %8s  %s\n", "page", "ms", "ratio", "target: <= 3x the game's");
    int measured = 0;
    bool allMet = true;
    for (const char* name : {"BM_StripedDarkPage", "BM_StripedDarkPageLarge"}) {
        const double page = reporter.Seconds(name);
        if (page < 0 || game <= 0) {
            continue;
        }
        ++measured;
        const double ratio = page / game;
        const bool met = ratio <= kTargetRatio;
        allMet = allMet && met;
        std::printf("%-26s %10.2f %7.1fx  %s\n", name, page * 1e3, ratio, met ? "met" : "MISSED");
    }
    return FinishSummary(measured, allMet);
}
