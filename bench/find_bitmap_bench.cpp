// The template search against OpenCV's matchTemplate on the searches the game locator makes: a
// quarter of a 1600 x 1000 game window (800 x 500) and the 51 x 51 box around a known anchor,
// with the 6-7 x 23-25 anchor bars at tolerance 35. Prints each case's median time and the ratio.
//
// Run: build/<dir>/bench/find_bitmap_bench   (OpenCV columns need libopencv-dev at build time)

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/median_reporter.h"
#include "vision/find_bitmap_reference.h"
#include "vision/image_file.h"
#include "vision/imaging.h"

#ifdef ZIBBO_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace zibbo {
namespace {

constexpr int kTolerance = 35;
constexpr double kTargetMs = 1.0;
constexpr double kTargetRatio = 30.0;

void FillRect(Image& image, int left, int top, int width, int height, Colour c) {
    for (int y = std::max(top, 0); y < std::min(top + height, image.Height()); ++y) {
        for (int x = std::max(left, 0); x < std::min(left + width, image.Width()); ++x) {
            image.Set(x, y, c);
        }
    }
}

Image Noise(int w, int h) {
    std::mt19937 rng(1);
    Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.Set(x, y, rng() & 0xFFFFFF);
        }
    }
    return image;
}

// The anchor bar as the game draws it, 25 rows of the shaded bar (the three templates match it).
Image AnchorBar() {
    Image bar(7, 25);
    for (int y = 0; y < 25; ++y) {
        const Colour yellow = MakeColour(uint8_t(250 - y * 19 / 24), uint8_t(221 - y * 26 / 24),
                                         uint8_t(y < 4    ? 2
                                                 : y < 19 ? 1
                                                          : 0));
        for (int x = 0; x < 7; ++x) {
            bar.Set(x, y, x < 2 ? MakeColour(238, 145, 12) : yellow);
        }
    }
    return bar;
}

// A quarter of a game window: shaded felt, cards with coloured halves and dark glyphs, dark
// panels with orange and yellow trim (near misses for the bar), white text boxes, and the anchor
// bar near the bottom right so that the search runs almost to the end.
Image GameLike(int w, int h, Point anchorAt) {
    std::mt19937 rng(2);
    Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int n = int(rng() % 7) - 3;
            image.Set(x, y, MakeColour(uint8_t(12 + n), uint8_t(90 + y / 8 + n), uint8_t(40 + n)));
        }
    }
    const Colour halves[] = {MakeColour(220, 40, 40), MakeColour(40, 180, 60),
                             MakeColour(140, 60, 190), MakeColour(245, 210, 30)};
    for (int i = 0; i < 8; ++i) {
        const int left = 20 + i * 95;
        const int top = 300;
        FillRect(image, left, top, 80, 120, MakeColour(250, 250, 245));
        FillRect(image, left + 4, top + 4, 72, 56, halves[i % 4]);
        FillRect(image, left + 4, top + 60, 72, 56, halves[(i + 1) % 4]);
        for (int g = 0; g < 60; ++g) {
            FillRect(image, left + 30 + int(rng() % 20), top + 50 + int(rng() % 20), 2, 2,
                     MakeColour(20, 20, 25));
        }
    }
    for (int i = 0; i < 4; ++i) {
        const int left = 40 + i * 190;
        FillRect(image, left, 40, 150, 40, MakeColour(33, 33, 33));
        FillRect(image, left, 40, 3, 40, MakeColour(255, 150, 0));
        FillRect(image, left + 3, 40, 4, 12, MakeColour(254, 226, 2));  // too short to match
        FillRect(image, left + 10, 100, 120, 30, MakeColour(255, 255, 255));
        for (int t = 0; t < 200; ++t) {
            FillRect(image, left + 12 + int(rng() % 116), 104 + int(rng() % 22), 1, 2,
                     MakeColour(30, 30, 30));
        }
    }
    const Image bar = AnchorBar();
    for (int y = 0; y < bar.Height(); ++y) {
        for (int x = 0; x < bar.Width(); ++x) {
            image.Set(anchorAt.x + x, anchorAt.y + y, bar.At(x, y));
        }
    }
    FillRect(image, anchorAt.x + 7, anchorAt.y, 120, 25, MakeColour(33, 33, 33));
    return image;
}

Image Crop(const Image& source, Rect rect) {
    Image out;
    CropBitmap(source, rect, out);
    return out;
}

// A bar template whose top rows are nearly white: on a white area its first pixels match
// everywhere, the hard case for a search that tests pixels in reading order.
Image PaleTemplate() {
    Image t(7, 25, MakeColour(250, 250, 244));
    FillRect(t, 0, 20, 7, 5, MakeColour(255, 150, 0));
    return t;
}

struct Case {
    std::string name;
    const Image* image;
    const Image* templ;
};

#ifdef ZIBBO_HAVE_OPENCV
cv::Mat ToMat(const Image& image) {
    cv::Mat m(image.Height(), image.Width(), CV_8UC3);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const uint8_t* p = image.Row(y) + x * Image::kBytesPerPixel;
            m.at<cv::Vec3b>(y, x) = cv::Vec3b(p[0], p[1], p[2]);
        }
    }
    return m;
}
#endif

}  // namespace
}  // namespace zibbo

int main(int argc, char** argv) {
    using namespace zibbo;
    benchmark::Initialize(&argc, argv);

    const Image noise = Noise(800, 500);
    const Image game = GameLike(800, 500, Point{760, 440});
    const Image white(800, 500, 0xFFFFFF);
    const Image box = Crop(game, Rect{760 + 3 - 25, 440 + 12 - 25, 760 + 3 + 25, 440 + 12 + 25});
    const Image& t998 = LoadTemplateBitmap(998);
    const Image& t997 = LoadTemplateBitmap(997);
    const Image& t996 = LoadTemplateBitmap(996);
    const Image pale = PaleTemplate();
    if (t998.Empty() || t997.Empty() || t996.Empty()) {
        std::fprintf(stderr, "find_bitmap_bench: the anchor templates are not built in\n");
        return 1;
    }

    std::vector<Case> cases;
    for (const auto& [regionName, region] : {std::pair<const char*, const Image*>{"noise", &noise},
                                             {"game", &game},
                                             {"white", &white},
                                             {"box51", &box}}) {
        for (const auto& [templName, templ] :
             {std::pair<const char*, const Image*>{"998", &t998}, {"997", &t997}, {"996", &t996}}) {
            cases.push_back({std::string(regionName) + "/" + templName, region, templ});
        }
    }
    cases.push_back({"white/pale", &white, &pale});
    cases.push_back({"game/pale", &game, &pale});

    // The four quarters of a real capture of the practice table's 1600 x 1000 window (with
    // the extra pixel of the inclusive rectangle) and the two strips, as the locator searches
    // them while it looks for the game.
    Image capture;
    std::vector<Image> quarters;
    const std::string capturePath =
        std::string(ZIBBO_SOURCE_DIR) + "/tests/fixtures/practice-play-hand0.png";
    if (ReadImageFile(capturePath, capture) && capture.Width() >= 1600 &&
        capture.Height() >= 1000) {
        const int w = capture.Width() / 2;
        const int h = capture.Height() / 2;
        quarters.reserve(6);
        for (int q = 0; q < 4; ++q) {
            const int left = (q % 2) * w;
            const int top = (q / 2) * h;
            quarters.push_back(Crop(capture, Rect{left, top, left + w - 1, top + h - 1}));
        }
        // The two 61-pixel strips across the middle, vertical and horizontal.
        const int W = capture.Width() - 1;
        const int H = capture.Height() - 1;
        quarters.push_back(Crop(capture, Rect{W / 2 - 30, 0, W / 2 + 30, H}));
        quarters.push_back(Crop(capture, Rect{0, H / 2 - 30, W, H / 2 + 30}));
        cases.push_back({"capture-vstrip/998", &quarters[4], &t998});
        cases.push_back({"capture-hstrip/998", &quarters[5], &t998});
        for (int q = 0; q < 4; ++q) {
            cases.push_back(
                {"capture-q" + std::to_string(q + 1) + "/998", &quarters[std::size_t(q)], &t998});
        }
    } else {
        std::printf("(no capture at %s: its cases are left out)\n", capturePath.c_str());
    }

    for (const Case& c : cases) {
        Point fast{-1, -1};
        Point reference{-1, -1};
        const bool found = FindBitmap(*c.image, *c.templ, fast, kTolerance);
        if (found != FindBitmapReference(*c.image, *c.templ, kTolerance, reference) ||
            !(fast == reference)) {
            std::fprintf(stderr, "find_bitmap_bench: %s: the fast search disagrees\n",
                         c.name.c_str());
            return 1;
        }
        std::printf(
            "%-20s %s\n", c.name.c_str(),
            found ? ("found at " + std::to_string(fast.x) + "," + std::to_string(fast.y)).c_str()
                  : "not found");
        benchmark::RegisterBenchmark((c.name + "/zibbo").c_str(), [c](benchmark::State& state) {
            Point p;
            for (auto _ : state) {
                benchmark::DoNotOptimize(FindBitmap(*c.image, *c.templ, p, kTolerance));
            }
        })->Unit(benchmark::kMicrosecond);
#ifdef ZIBBO_HAVE_OPENCV
        benchmark::RegisterBenchmark((c.name + "/opencv").c_str(), [image = ToMat(*c.image),
                                                                    templ = ToMat(*c.templ)](
                                                                       benchmark::State& state) {
            cv::Mat result;
            for (auto _ : state) {
                cv::matchTemplate(image, templ, result, cv::TM_SQDIFF);
                double best = 0;
                cv::Point at;
                cv::minMaxLoc(result, &best, nullptr, &at);
                benchmark::DoNotOptimize(at);
            }
        })->Unit(benchmark::kMicrosecond);
#endif
    }

    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%-20s %12s %12s %8s  %s\n", "case", "zibbo (us)", "opencv (us)", "ratio",
                "target: <= 1 ms and >= 30x");
    int measured = 0;
    bool allMet = true;
    for (const Case& c : cases) {
        const double ours = reporter.Seconds(c.name + "/zibbo");
        const double theirs = reporter.Seconds(c.name + "/opencv");
        if (ours < 0) {
            continue;  // filtered out
        }
        ++measured;
        const bool fastEnough = ours * 1e3 <= kTargetMs;
        if (theirs < 0) {
            std::printf("%-20s %12.1f %12s %8s  %s\n", c.name.c_str(), ours * 1e6, "-", "-",
                        fastEnough ? "met (no OpenCV)" : "MISSED");
            allMet = allMet && fastEnough;
            continue;
        }
        const double ratio = theirs / ours;
        const bool met = fastEnough && ratio >= kTargetRatio;
        allMet = allMet && met;
        std::printf("%-20s %12.1f %12.1f %7.0fx  %s\n", c.name.c_str(), ours * 1e6, theirs * 1e6,
                    ratio, met ? "met" : "MISSED");
    }
    benchmark::Shutdown();
    return FinishSummary(measured, allMet);
}
