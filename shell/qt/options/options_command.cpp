#include "shell/qt/options/options_command.h"

#include <QPointer>

#include "settings/program_settings.h"
#include "settings/settings_file.h"
#include "shell/qt/options/program_options.h"

namespace zibbo {

bool RunOptionsCommand(QWidget* parent, const OptionsServices& services) {
    // The tray menu stays usable while the dialog runs, so the command can come again.
    static QPointer<CProgramOptions> open;
    if (open) {
        open->raise();
        open->activateWindow();
        return false;
    }
    // On the heap and watched: a parent destroyed during the modal run takes the dialog along.
    QPointer<CProgramOptions> dialog = new CProgramOptions(Settings(), services, parent);
    open = dialog;
    const int result = dialog->exec();
    const bool confirmed = dialog && result == QDialog::Accepted;
    delete dialog.data();
    if (!confirmed) {
        return false;
    }
    LoadSettings();
    return true;
}

}  // namespace zibbo
