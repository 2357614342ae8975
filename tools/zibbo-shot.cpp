// zibbo-shot [--table] FILE: saves the whole screen of the X display as a PNG, through the same
// capture the assistant reads the game with. With --table it saves the practice table's browser
// window instead (its outer rectangle, as the assistant captures a game window), once two
// captures in a row agree, so the page has finished painting.

#include <chrono>
#include <iostream>
#include <string>
#include <thread>

#include "platform/image.h"
#include "platform/platform.h"
#include "platform/x11/x11_backend.h"
#include "vision/image_file.h"
#include "vision/imaging.h"

namespace {

using namespace zibbo;

WindowId FindTableWindow() {
    WindowSystem& windows = Platform().Windows();
    for (WindowId w : windows.TopLevelWindows()) {
        if (windows.Title(w).rfind("Practice table - ", 0) == 0) {
            return w;
        }
    }
    return kNoWindow;
}

bool SameImage(const Image& a, const Image& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        return false;
    }
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (a.At(x, y) != b.At(x, y)) {
                return false;
            }
        }
    }
    return true;
}

// The table's window once it is steady, in `out`; false after about 10 s without one.
bool CaptureTable(Image& out) {
    using namespace std::chrono_literals;
    Image previous;
    for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(100ms);
        const WindowId w = FindTableWindow();
        Image now;
        if (w == kNoWindow || !TakeWindowSnapshot(w, now)) {
            continue;
        }
        // The snapshot may show the capture buffer itself: keep a copy of its pixels.
        Image copy;
        CropBitmap(now, {0, 0, now.Width() - 1, now.Height() - 1}, copy);
        if (SameImage(copy, previous)) {
            out = std::move(copy);
            return true;
        }
        previous = std::move(copy);
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const bool table = argc == 3 && std::string(argv[1]) == "--table";
    if (argc != 2 && !table) {
        std::cerr << "usage: zibbo-shot [--table] FILE.png\n";
        return 2;
    }
    const std::string path = argv[argc - 1];
    X11OpenResult opened = OpenX11Backend();
    if (!opened.backend) {
        std::cerr << "zibbo-shot: " << opened.error << "\n";
        return 1;
    }
    InstallBackend(opened.backend.get());
    Image picture;
    bool captured = false;
    if (table) {
        captured = CaptureTable(picture);
    } else {
        const Size size = Platform().Screen().ScreenSize();
        captured = Platform().Screen().Capture({0, 0, size.width - 1, size.height - 1}, picture);
    }
    InstallBackend(nullptr);
    std::string why;
    if (!captured || !WriteImageFile(path, picture, &why)) {
        std::cerr << "zibbo-shot: cannot save " << path << ": "
                  << (captured ? why : "the capture failed") << "\n";
        return 1;
    }
    return 0;
}
