// blorp-zibbo: the assistant's window. Command-line arguments are ignored.

#include <QApplication>
#include <QScreen>
#include <cstdio>

#include "platform/platform.h"
#include "platform/x11/x11_backend.h"
#include "shell/qt/app/base_template_dlg.h"
#include "shell/qt/support/qt_sound_player.h"
#include "shell/qt/ui/screen_scaling.h"
#include "support/log.h"

int main(int argc, char** argv) {
    zibbo::UseScreenScaling();
    // Only the program name reaches Qt: no argument changes what the assistant does.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication app(qtArgc, argv);
    // The window may hide in the tray with no window shown; only its own end ends the run.
    QApplication::setQuitOnLastWindowClosed(false);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        char line[80];
        std::snprintf(line, sizeof line, "screen scale %.2f (%d DPI)", screen->devicePixelRatio(),
                      qRound(screen->logicalDotsPerInch() * screen->devicePixelRatio()));
        zibbo::LogLine(line);
    }

    // Set before the display opens: the line must reach the log file even when the display goes
    // away during the start-up.
    zibbo::SetDisplayLostLog([](const std::string& line) { zibbo::LogLine(line); });
    zibbo::X11OpenResult desktop = zibbo::OpenX11Backend();
    zibbo::InstallOpenedBackend(desktop.backend.get(), desktop.error, desktop.notice,
                                [](const std::string& line) { zibbo::LogLine(line); });

    int result = 0;
    {
        zibbo::QtSoundPlayer sound;
        zibbo::MainWindowServices services;
        services.sound = &sound;
        services.noGameHint = desktop.no_game_hint;
        zibbo::CBaseTemplateDlg dialog(nullptr, services);
        result = dialog.Run();
    }
    zibbo::InstallBackend(nullptr);
    (void)result;
    return 0;
}
