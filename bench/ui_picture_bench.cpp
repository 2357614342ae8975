// The board view's picture: one paint composes it off-screen, so it must stay far below the
// status timer's 500 ms. A reused buffer against a fresh one shows why the view keeps its
// buffer; the clamped skin copy against a pixel-by-pixel copy shows the row copies' worth.
//
//   build/default/bench/ui_picture_bench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "ui/picture/art.h"
#include "ui/picture/board_picture.h"
#include "ui/picture/transparent_draw.h"

namespace zibbo {
namespace {

const std::string kBoard = "RG5PP3YYWGGTRRW...PY8...YY2RG9......WPBM..............X..X";

void BM_BoardPictureReusedBuffer(benchmark::State& state) {
    Image picture(kBoardViewSize.width, kBoardViewSize.height);
    for (auto _ : state) {
        DrawBoardPicture(kBoard, BoardPositionPoint(3), picture);
        benchmark::DoNotOptimize(picture.Row(0));
    }
}
BENCHMARK(BM_BoardPictureReusedBuffer);

void BM_BoardPictureFreshBuffer(benchmark::State& state) {
    for (auto _ : state) {
        Image picture(kBoardViewSize.width, kBoardViewSize.height);
        DrawBoardPicture(kBoard, BoardPositionPoint(3), picture);
        benchmark::DoNotOptimize(picture.Row(0));
    }
}
BENCHMARK(BM_BoardPictureFreshBuffer);

void BM_SkinCopyClamped(benchmark::State& state) {
    const Image& skin = art::LoadArt(art::kSkinBackground);
    Image view(kBoardViewSize.width, kBoardViewSize.height);
    for (auto _ : state) {
        CopyFromClamped(view, skin, 11, 11);
        benchmark::DoNotOptimize(view.Row(0));
    }
}
BENCHMARK(BM_SkinCopyClamped);

// The peer: the same copy one pixel at a time.
void BM_SkinCopyPixelByPixel(benchmark::State& state) {
    const Image& skin = art::LoadArt(art::kSkinBackground);
    Image view(kBoardViewSize.width, kBoardViewSize.height);
    for (auto _ : state) {
        for (int y = 0; y < view.Height(); ++y) {
            const int row = std::min(11 + y, skin.Height() - 1);
            for (int x = 0; x < view.Width(); ++x) {
                view.Set(x, y, skin.At(std::min(11 + x, skin.Width() - 1), row));
            }
        }
        benchmark::DoNotOptimize(view.Row(0));
    }
}
BENCHMARK(BM_SkinCopyPixelByPixel);

}  // namespace
}  // namespace zibbo

BENCHMARK_MAIN();
