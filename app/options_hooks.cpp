// The options command (menu "Program options" and the tray's "Options").

#include "app/base_template_dlg.h"
#include "settings/options/options_command.h"
#include "support/sound_player.h"
#include "ui/qt_image.h"

namespace zibbo {

void CBaseTemplateDlg::RunProgramOptions() {
    bool accepted = false;
    if (services_.runOptions) {
        accepted = services_.runOptions();
    } else {
        OptionsServices options;
        options.playSound = services_.sound->AsFunction();
        options.icon = [](int id) { return ArtIcon(id); };
        accepted = RunOptionsCommand(frame_.get(), options);
    }
    // The settings were reloaded: on top of other windows again, or no more.
    if (accepted) {
        ApplyAlwaysOnTop();
    }
}

}  // namespace zibbo
