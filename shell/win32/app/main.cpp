// blorp-zibbo.exe: the assistant's window on Windows. Command-line arguments are ignored.

#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include "platform/platform.h"
#include "platform/win32/utf16.h"
#include "platform/win32/win32_backend.h"
#include "settings/program_paths.h"
#include "shell/win32/app/main_window.h"
#include "support/data_files.h"
#include "support/log.h"
#include "support/program_info.h"

namespace {

// The page addresses are fixed here as strings, while the help, practice and log hooks are
// callables that capture nothing, so they stay valid after this function returns.
zibbo::MainWindowHooks Hooks(const std::string& noGameHint) {
    zibbo::MainWindowHooks hooks;
    hooks.pages.portalHost = std::string(zibbo::PortalHost());
    hooks.pages.featureRequestUrl = zibbo::FeatureRequestUrl();
    hooks.pages.forumUrl = zibbo::ForumUrl();
    hooks.pages.makerHomeUrl = zibbo::MakerHomeUrl();
    // The file is looked up at each call of the hook, not at startup.
    hooks.pages.helpFilePath = [] {
        return zibbo::FindDataFile("help/index.html", zibbo::GetProgramDirectory());
    };
    hooks.pages.practiceTablePath = [] {
        return zibbo::FindDataFile("practice/index.html", zibbo::GetProgramDirectory());
    };
    hooks.log = [](const std::string& line) { zibbo::LogLine(line); };
    hooks.noGameHint = noGameHint;
    return hooks;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    // A dialog template naming an unregistered window class fails to open, so the link class is
    // registered before any dialog can run.
    INITCOMMONCONTROLSEX controls{sizeof(controls),
                                  ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_LINK_CLASS};
    InitCommonControlsEx(&controls);
    // The folder picker of "Send Bug Report" is a COM object of the shell.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);

    // Before the first window: the backend makes the process DPI-aware.
    zibbo::Win32OpenResult desktop = zibbo::OpenWin32Backend();
    // Only a raw pointer is handed over: `desktop` keeps ownership and must outlive every use of
    // the backend.
    zibbo::InstallOpenedBackend(desktop.backend.get(), desktop.error, desktop.notice,
                                [](const std::string& line) { zibbo::LogLine(line); });
    int result = 0;
    {
        // The inner scope destroys the window, including its tray icon, while the backend and COM
        // are still up.
        zibbo::win32::MainWindow window(Hooks({}));
        result = window.Run(showCommand);
    }
    // Uninstalled before `desktop` goes out of scope, so no dangling pointer stays installed.
    zibbo::InstallBackend(nullptr);
    // S_FALSE (already initialised) also succeeds and needs its balancing call; a failed
    // CoInitializeEx must not get one.
    if (SUCCEEDED(com)) {
        CoUninitialize();
    }
    // 1 when the window could not be created, otherwise 0.
    return result;
}
