// fixture-table.exe FILE...: the stand-in browser of the Windows end-to-end test. Shows the
// pictures one after the other, each at its real size in a frameless window at (100, 40), and
// reports on standard output what happens to it:
//   shown N          picture N is on the screen
//   press B X Y      a button press (B is L, R or M) at client point (X, Y)
// It reads commands from standard input: "next" shows the next picture, "quit" (or the end of
// the input) ends it.

#include "tests/win32/test_windows.h"  // first: windows.h before the rest

#include <cstdio>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "vision/image_file.h"

namespace {

constexpr UINT kNext = WM_APP + 1;
constexpr UINT kQuit = WM_APP + 2;

}  // namespace

int main(int argc, char** argv) {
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
