#pragma once

// What a display test gives the main window when it only looks at it: a settings file of the
// test's own (the user's is never read or written), a sound player that records instead of
// playing, no news band and Ctrl never held.

#include <QTemporaryDir>

#include "settings/program_paths.h"
#include "shell/qt/app/base_template_dlg.h"
#include "support/sound_player.h"

namespace zibbo::testing {

/// Declare it before the window: the settings file is the test's own until after the window is
/// gone.
class QuietMainWindowServices {
  public:
    QuietMainWindowServices() {
        OverrideSettingsFilePath(dir_.filePath(QStringLiteral("Fenwright.ini")).toStdString());
        services_.sound = &sound_;
        services_.configureTicker = [](QWidget*, const QRect&) {};
        services_.startTicker = [] {};
        services_.controlHeld = [] { return false; };
    }
    QuietMainWindowServices(const QuietMainWindowServices&) = delete;
    QuietMainWindowServices& operator=(const QuietMainWindowServices&) = delete;
    ~QuietMainWindowServices() { OverrideSettingsFilePath(""); }

    const MainWindowServices& Get() const { return services_; }

  private:
    QTemporaryDir dir_;
    RecordingSoundPlayer sound_;
    MainWindowServices services_;
};

}  // namespace zibbo::testing
