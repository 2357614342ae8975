// blorp-zibbo.exe: the assistant's window on Windows. Command-line arguments are ignored.

#include <windows.h>

#include <commctrl.h>

#include "platform/platform.h"
#include "platform/win32/utf16.h"
#include "platform/win32/win32_backend.h"
#include "screen/move_executor.h"
#include "settings/program_paths.h"
#include "shell/win32/app/main_window.h"
#include "support/data_files.h"
#include "support/program_info.h"

namespace {

// One line to the debugger's output; the Windows build has no log file yet.
void LogLine(const std::string& line) {
    OutputDebugStringW(zibbo::win32::Utf8ToWide(line + "\n").c_str());
}

zibbo::MainWindowHooks Hooks(const std::string& noGameHint) {
    zibbo::MainWindowHooks hooks;
    hooks.pages.portalHost = std::string(zibbo::PortalHost());
    hooks.pages.featureRequestUrl = zibbo::FeatureRequestUrl();
    hooks.pages.forumUrl = zibbo::ForumUrl();
    hooks.pages.makerHomeUrl = zibbo::MakerHomeUrl();
    hooks.pages.helpFilePath = [] {
        return zibbo::FindDataFile("help/index.html", zibbo::GetProgramDirectory());
    };
    hooks.pages.practiceTablePath = [] {
        return zibbo::FindDataFile("practice/index.html", zibbo::GetProgramDirectory());
    };
    hooks.log = LogLine;
    hooks.noGameHint = noGameHint;
    return hooks;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    INITCOMMONCONTROLSEX controls{sizeof(controls),
                                  ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_LINK_CLASS};
    InitCommonControlsEx(&controls);

    // Before the first window: the backend makes the process DPI-aware.
    zibbo::Win32OpenResult desktop = zibbo::OpenWin32Backend();
    if (desktop.backend) {
        zibbo::InstallBackend(desktop.backend.get());
        if (!desktop.notice.empty()) {
            LogLine(desktop.notice);
        }
    } else {
        // The window still runs; it finds no game and says so in its status line.
        LogLine("cannot use the desktop: " + desktop.error);
    }
    // The executor's waits between clicks keep the window answering.
    zibbo::SetMessagePump([] {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    });

    int result = 0;
    {
        zibbo::win32::MainWindow window(Hooks({}));
        result = window.Run(showCommand);
    }
    zibbo::SetMessagePump(nullptr);
    zibbo::InstallBackend(nullptr);
    return result;
}
