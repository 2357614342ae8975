// Times, on the Win32 backend, the capture of a 1600 x 1000 window's outer rectangle and one
// monitor step (locate at the known anchor, then read the board) on a practice-table frame.
// Prints the median and the fastest of many runs, in microseconds. Under wine the figures
// describe wine's GDI over X11, not Windows.

#include "tests/win32/test_windows.h"  // first: windows.h before the rest

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/win32_backend.h"
#include "screen/game_screen.h"
#include "vision/image_file.h"

namespace zibbo {
namespace {

// Runs `once` `runs` times and prints the median and fastest; returns the median.
double Report(const char* what, int runs, const std::function<void()>& once) {
    std::vector<double> us;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        once();
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(us.begin(), us.end());
    std::printf("%-44s median %9.1f us   fastest %9.1f us   (%d runs)\n", what, us[us.size() / 2],
                us.front(), runs);
    return us[us.size() / 2];
}

int Run() {
    Image frame;
    // A Unix path of the sources (a build run under wine) is reached through drive Z:.
    const std::string source = ZIBBO_SOURCE_DIR;
    const std::string fixture =
        (source.starts_with('/') ? "Z:" : "") + source + "/tests/fixtures/practice-play-hand5.png";
    std::string why;
    if (!ReadImageFile(fixture, frame, &why)) {
        std::fprintf(stderr, "win32_capture_timing: %s\n", why.c_str());
        return 1;
    }
    auto opened = OpenWin32Backend();
    if (!opened.backend) {
        std::fprintf(stderr, "win32_capture_timing: %s\n", opened.error.c_str());
        return 1;
    }
    InstallBackend(opened.backend.get());

    // The fixture is a capture of a 1600 x 1000 window's outer rectangle (one pixel more each
    // way); the window shows its first 1600 x 1000 pixels.
    Image shown(1600, 1000);
    for (int y = 0; y < shown.Height(); ++y) {
        std::copy_n(frame.Row(y), 1600 * Image::kBytesPerPixel, shown.Row(y));
    }
    testing::TestWindows windows;
    HWND window =
        windows.Create("Practice table - Chromium", "Chrome_WidgetWin_1", {100, 40}, shown);
    for (int i = 0; i < 20; ++i) {
        testing::Pump();
        Sleep(5);
    }
    const WindowId id = WindowId(reinterpret_cast<uintptr_t>(window));
    const Rect outer = Platform().Windows().OuterRect(id).value_or(Rect{});
    std::printf("window %d x %d, display %d x %d\n", outer.Width(), outer.Height(),
                Platform().Screen().ScreenSize().width, Platform().Screen().ScreenSize().height);

    // The peer, measured in the same run: copying the same number of pixels in memory, the
    // least any capture must do.
    Image capture;
    Image copy;
    const double copying =
        Report("peer: copying 1601 x 1001 pixels in memory", 200, [&] { copy = frame; });
    const double capturing = Report("capture of the outer rectangle (1601 x 1001)", 200,
                                    [&] { Platform().Screen().Capture(outer, capture); });
    std::printf("capture / copy: %.1f\n", capturing / copying);
    Image shown_frame;
    const double in_place = Report("capture shown in place (1601 x 1001)", 200,
                                   [&] { Platform().Screen().CaptureInPlace(outer, shown_frame); });
    std::printf("in place / copy: %.1f   in place / capture: %.2f\n", in_place / copying,
                in_place / capturing);

    GameScreen screen;
    bool found = false;
    for (int call = 0; call < 7 && !found; ++call) {
        found = screen.Locate();
    }
    if (!found) {
        std::fprintf(stderr, "win32_capture_timing: the game was not found in the window\n");
        return 1;
    }
    std::string board;
    Report("monitor step (locate at the anchor, read)", 100, [&] { board = screen.ReadBoard(); });
    std::printf("board read: %s\n", board.c_str());
    InstallBackend(nullptr);
    return 0;
}

}  // namespace
}  // namespace zibbo

int main() {
    return zibbo::Run();
}
