#include "settings/options/options_command.h"

#include <QPointer>

#include "settings/options/program_options.h"
#include "settings/program_settings.h"
#include "settings/settings_file.h"

namespace zibbo {

bool RunOptionsCommand(QWidget* parent, const OptionsServices& services) {
    // The tray menu stays usable while the dialog runs, so the command can come again.
    static QPointer<CProgramOptions> open;
    if (open) {
        open->raise();
        open->activateWindow();
        return false;
    }
    CProgramOptions dialog(Settings(), services, parent);
    open = &dialog;
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    open = nullptr;
    if (!confirmed) {
        return false;
    }
    LoadSettings();
    return true;
}

}  // namespace zibbo
