// window-probe TITLE [OUT.png]: prints, for the visible top-level window with that exact title,
// its client area's screen position and size and whether it is always on top
// ("x y width height topmost"), as the Windows API reports them; with OUT.png it also saves a
// picture of the whole window (frame and menu bar included) taken from the screen. Exit code 1
// when no such window exists, 3 when the picture could not be saved. The main window's test
// reads its window through this, beside the real X input it sends.
// window-probe TITLE --pixels LEFT TOP WIDTH HEIGHT prints, after that line, "HASH RED" for that
// rectangle of the client area taken from the screen: a hash of its pixels (changes as the news
// band scrolls) and how many of them are pure red (the band's background).
// window-probe TITLE --dpi-changed FROM TO sends the window the WM_DPICHANGED that Windows sends
// when the window is dragged from a monitor of FROM DPI to one of TO DPI (wine cannot show monitors
// of different DPIs), then prints the line as the window is after handling it and
// "suggested LEFT,TOP WIDTHxHEIGHT", the window rectangle the message suggested. Exit code 4 when
// the message could not be delivered.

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

namespace {

// The rectangle Windows suggests with WM_DPICHANGED for a window moved from a monitor of `from`
// DPI to one of `to`: the same top-left corner, the client area scaled by to/from and the frame
// and menu bar as they are drawn at `to`.
RECT SuggestedRect(HWND window, int from, int to) {
    RECT outer{};
    RECT client{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    RECT suggested{0, 0, MulDiv(client.right - client.left, to, from),
                   MulDiv(client.bottom - client.top, to, from)};
    AdjustWindowRectExForDpi(&suggested, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)),
                             GetMenu(window) != nullptr,
                             static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)),
                             static_cast<UINT>(to));
    return RECT{outer.left, outer.top, outer.left + (suggested.right - suggested.left),
                outer.top + (suggested.bottom - suggested.top)};
}

// The message's rectangle must be readable in the window's process: wine passes a message it does
// not know to hold a pointer as it is, so the rectangle is written into that process's memory.
bool SendDpiChanged(HWND window, int from, int to, RECT& suggested) {
    suggested = SuggestedRect(window, from, to);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    const HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId);
    if (process == nullptr) {
        return false;
    }
    void* remote = VirtualAllocEx(process, nullptr, sizeof suggested, MEM_COMMIT | MEM_RESERVE,
                                  PAGE_READWRITE);
    bool sent = false;
    if (remote != nullptr &&
        WriteProcessMemory(process, remote, &suggested, sizeof suggested, nullptr) != 0) {
        DWORD_PTR result = 0;
        sent = SendMessageTimeoutW(window, WM_DPICHANGED, MAKEWPARAM(to, to),
                                   reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG, 10000,
                                   &result) != 0;
    }
    if (remote != nullptr) {
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return sent;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const bool pixels = argc == 7 && std::wcscmp(argv[2], L"--pixels") == 0;
    const bool dpiChanged = argc == 5 && std::wcscmp(argv[2], L"--dpi-changed") == 0;
    if (argc != 2 && argc != 3 && !pixels && !dpiChanged) {
        std::fputs(
            "usage: window-probe TITLE [OUT.png | --pixels LEFT TOP WIDTH HEIGHT |"
            " --dpi-changed FROM TO]\n",
            stderr);
        return 2;
    }
    // DPI-aware like the program, so that both see the same pixels.
    zibbo::Win32OpenResult desktop = zibbo::OpenWin32Backend();
    const HWND window = FindWindowW(nullptr, argv[1]);
    if (window == nullptr || !IsWindowVisible(window)) {
        return 1;
    }
    RECT suggested{};
    if (dpiChanged) {
        const int from = _wtoi(argv[3]);
        const int to = _wtoi(argv[4]);
        if (from <= 0 || to <= 0 || !SendDpiChanged(window, from, to, suggested)) {
            return 4;
        }
    }
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const bool topmost = (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    std::printf("%ld %ld %ld %ld %d\n", origin.x, origin.y, client.right - client.left,
                client.bottom - client.top, topmost ? 1 : 0);
    if (dpiChanged) {
        std::printf("suggested %ld,%ld %ldx%ld\n", suggested.left, suggested.top,
                    suggested.right - suggested.left, suggested.bottom - suggested.top);
    }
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
