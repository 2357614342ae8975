// window-probe TITLE [OUT.png]: prints, for the visible top-level window with that exact title,
// its client area's screen position and size and whether it is always on top
// ("x y width height topmost"), as the Windows API reports them; with OUT.png it also saves a
// picture of the whole window (frame and menu bar included) taken from the screen. Exit code 1
// when no such window exists, 3 when the picture could not be saved. The main window's test
// reads its window through this, beside the real X input it sends.
// window-probe TITLE --pixels LEFT TOP WIDTH HEIGHT prints, after that line, "HASH RED" for that
// rectangle of the client area taken from the screen: a hash of its pixels (changes as the news
// band scrolls) and how many of them are pure red (the band's background).

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>

#include "platform/image.h"
#include "platform/platform.h"
#include "platform/win32/utf16.h"
#include "platform/win32/win32_backend.h"
#include "vision/image_file.h"

int wmain(int argc, wchar_t** argv) {
    const bool pixels = argc == 7 && std::wcscmp(argv[2], L"--pixels") == 0;
    if (argc != 2 && argc != 3 && !pixels) {
        std::fputs("usage: window-probe TITLE [OUT.png | --pixels LEFT TOP WIDTH HEIGHT]\n",
                   stderr);
        return 2;
    }
    // DPI-aware like the program, so that both see the same pixels.
    zibbo::Win32OpenResult desktop = zibbo::OpenWin32Backend();
    const HWND window = FindWindowW(nullptr, argv[1]);
    if (window == nullptr || !IsWindowVisible(window)) {
        return 1;
    }
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const bool topmost = (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    std::printf("%ld %ld %ld %ld %d\n", origin.x, origin.y, client.right - client.left,
                client.bottom - client.top, topmost ? 1 : 0);
    if (pixels) {
        if (!desktop.backend) {
            std::fprintf(stderr, "window-probe: %s\n", desktop.error.c_str());
            return 3;
        }
        const int left = origin.x + _wtoi(argv[3]);
        const int top = origin.y + _wtoi(argv[4]);
        const zibbo::Rect inclusive{left, top, left + _wtoi(argv[5]) - 1, top + _wtoi(argv[6]) - 1};
        zibbo::Image picture;
        zibbo::InstallBackend(desktop.backend.get());
        const bool ok = zibbo::Platform().Screen().Capture(inclusive, picture);
        zibbo::InstallBackend(nullptr);
        if (!ok) {
            return 3;
        }
        std::uint64_t hash = 14695981039346656037ull;  // FNV-1a over the colours
        int red = 0;
        for (int y = 0; y < picture.Height(); ++y) {
            for (int x = 0; x < picture.Width(); ++x) {
                const zibbo::Colour c = picture.At(x, y);
                hash = (hash ^ c) * 1099511628211ull;
                red += c == zibbo::MakeColour(255, 0, 0) ? 1 : 0;
            }
        }
        std::printf("%016llx %d\n", static_cast<unsigned long long>(hash), red);
    }
    if (argc == 3) {
        RECT outer{};
        GetWindowRect(window, &outer);
        zibbo::Image picture;
        std::string why;
        if (!desktop.backend) {
            std::fprintf(stderr, "window-probe: %s\n", desktop.error.c_str());
            return 3;
        }
        zibbo::InstallBackend(desktop.backend.get());
        const zibbo::Rect inclusive{outer.left, outer.top, outer.right - 1, outer.bottom - 1};
        const bool ok = zibbo::Platform().Screen().Capture(inclusive, picture) &&
                        zibbo::WriteImageFile(zibbo::win32::WideToUtf8(argv[2]), picture, &why);
        zibbo::InstallBackend(nullptr);
        if (!ok) {
            std::fprintf(stderr, "window-probe: no picture: %s\n", why.c_str());
            return 3;
        }
    }
    return 0;
}
