// The options command (menu "Program options" and the tray's "Options") on the Qt shell.

#include "shell/qt/app/base_template_dlg.h"
#include "shell/qt/options/options_command.h"
#include "shell/qt/ui/qt_image.h"
#include "support/sound_player.h"

namespace zibbo {

bool CBaseTemplateDlg::RunOptionsDialog() {
    if (services_.runOptions) {
        return services_.runOptions();
    }
    OptionsServices options;
    options.playSound = services_.sound->AsFunction();
    options.icon = [](int id) { return ArtIcon(id); };
    return RunOptionsCommand(frame_.get(), options);
}

}  // namespace zibbo
