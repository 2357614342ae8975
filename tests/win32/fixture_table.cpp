// fixture-table.exe FILE...: the stand-in browser of the Windows end-to-end tests. Shows the
// pictures one after the other, each at its real size in a frameless window at (100, 40), and
// reports on standard output what happens to it:
//   shown N          picture N is on the screen
//   press B X Y      a button press (B is L, R or M) at client point (X, Y)
// It reads commands from standard input: "next" shows the next picture, "quit" (or the end of
// the input) ends it.
//
// fixture-table.exe --replay MANIFEST [X Y]: the replay table, a recorded game played back
// (tests/win32/replay_manifest.h). It shows the manifest's first screen, at (X, Y) when given,
// and goes on to the next screen only when the left button goes down inside one of the current
// screen's rectangles, as the game would; every other press is a miss. It reports:
//   shown N FILE                       screen N is on the screen
//   press B X Y hit NAME               a press that went on
//   press B X Y miss M                 a press that did not (M misses so far)
//   end presses=P misses=M             the last screen is on the screen
//   press B X Y after the end          a press on the last screen
// It runs until the process is ended; standard input is not read.

#include "tests/win32/test_windows.h"  // first: windows.h before the rest

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/win32/replay_manifest.h"
#include "vision/image_file.h"

namespace {

constexpr UINT kNext = WM_APP + 1;
constexpr UINT kQuit = WM_APP + 2;

constexpr UINT kPress = WM_APP + 3;

std::string Directory(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

int Replay(const std::string& manifestPath, zibbo::Point at) {
    std::ifstream in(manifestPath);
    zibbo::testing::ReplayManifest manifest;
    std::string why;
    if (!in) {
        std::fprintf(stderr, "fixture-table: cannot read %s\n", manifestPath.c_str());
        return 2;
    }
    if (!zibbo::testing::ParseReplayManifest(in, manifest, why)) {
        std::fprintf(stderr, "fixture-table: %s: %s\n", manifestPath.c_str(), why.c_str());
        return 2;
    }
    std::vector<zibbo::Image> pictures(manifest.screens.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const std::string file = Directory(manifestPath) + manifest.screens[i].file;
        if (!zibbo::ReadImageFile(file, pictures[i], &why)) {
            std::fprintf(stderr, "fixture-table: %s: %s\n", file.c_str(), why.c_str());
            return 2;
        }
        if (pictures[i].Width() != pictures[0].Width() ||
            pictures[i].Height() != pictures[0].Height()) {
            std::fprintf(stderr, "fixture-table: %s is not the size of the first screen\n",
                         file.c_str());
            return 2;
        }
    }

    zibbo::testing::TestWindows windows;
    const DWORD ui_thread = GetCurrentThreadId();
    // The press is handled in the message loop below: the window's handler runs under the
    // windows' lock, which showing the next picture takes too.
    windows.OnPress([ui_thread](HWND, zibbo::Point p, char button) {
        PostThreadMessageW(ui_thread, kPress, WPARAM(button),
                           MAKELPARAM(WORD(int16_t(p.x)), WORD(int16_t(p.y))));
    });
    HWND window = windows.Create("Practice table - fixture-table", "Chrome_WidgetWin_1", at,
                                 pictures.front());
    if (!window) {
        std::fprintf(stderr, "fixture-table: cannot create the window\n");
        return 1;
    }
    std::size_t current = 0;
    const std::size_t last = pictures.size() - 1;
    int presses = 0;
    int misses = 0;
    std::printf("shown 0 %s\n", manifest.screens[0].file.c_str());
    if (current == last) {
        std::printf("end presses=0 misses=0\n");
    }
    std::fflush(stdout);

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.hwnd == nullptr && msg.message == kPress) {
            const char button = char(msg.wParam);
            const zibbo::Point p{int16_t(LOWORD(msg.lParam)), int16_t(HIWORD(msg.lParam))};
            if (current == last) {
                std::printf("press %c %d %d after the end\n", button, p.x, p.y);
            } else if (button == 'L' && manifest.Advances(current, p)) {
                ++presses;
                std::printf("press %c %d %d hit %s\n", button, p.x, p.y,
                            manifest.screens[current].name.c_str());
                ++current;
                windows.Show(window, pictures[current]);
                std::printf("shown %zu %s\n", current, manifest.screens[current].file.c_str());
                if (current == last) {
                    std::printf("end presses=%d misses=%d\n", presses, misses);
                }
            } else {
                ++presses;
                ++misses;
                std::printf("press %c %d %d miss %d\n", button, p.x, p.y, misses);
            }
            std::fflush(stdout);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "--replay") {
        if (argc != 3 && argc != 5) {
            std::fprintf(stderr, "usage: fixture-table --replay MANIFEST [X Y]\n");
            return 2;
        }
        const zibbo::Point at = argc == 5 ? zibbo::Point{std::atoi(argv[3]), std::atoi(argv[4])}
                                          : zibbo::Point{100, 40};
        return Replay(argv[2], at);
    }
    std::vector<zibbo::Image> pictures;
    for (int i = 1; i < argc; ++i) {
        zibbo::Image picture;
        std::string why;
        if (!zibbo::ReadImageFile(argv[i], picture, &why)) {
            std::fprintf(stderr, "fixture-table: %s\n", why.c_str());
            return 2;
        }
        pictures.push_back(std::move(picture));
    }
    if (pictures.empty()) {
        std::fprintf(stderr, "usage: fixture-table FILE...\n");
        return 2;
    }

    zibbo::testing::TestWindows windows;
    windows.OnPress([](HWND, zibbo::Point p, char button) {
        std::printf("press %c %d %d\n", button, p.x, p.y);
        std::fflush(stdout);
    });
    HWND window = windows.Create("Practice table - fixture-table", "Chrome_WidgetWin_1", {100, 40},
                                 pictures.front());
    if (!window) {
        std::fprintf(stderr, "fixture-table: cannot create the window\n");
        return 1;
    }
    std::printf("shown 0\n");
    std::fflush(stdout);

    const DWORD ui_thread = GetCurrentThreadId();
    std::thread commands([ui_thread] {
        for (std::string line; std::getline(std::cin, line);) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            if (line == "next") {
                PostThreadMessageW(ui_thread, kNext, 0, 0);
            } else if (line == "quit") {
                break;
            }
        }
        PostThreadMessageW(ui_thread, kQuit, 0, 0);
    });

    std::size_t current = 0;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.hwnd == nullptr && msg.message == kQuit) {
            break;
        }
        if (msg.hwnd == nullptr && msg.message == kNext) {
            current = (current + 1) % pictures.size();
            windows.Show(window, pictures[current]);
            std::printf("shown %zu\n", current);
            std::fflush(stdout);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    commands.join();
    return 0;
}
