// The options command (menu "Program options" and the tray's "Options").

#include "app/base_template_dlg.h"
#include "settings/options/options_command.h"
#include "support/sound_player.h"
#include "ui/qt_image.h"

namespace zibbo {

void CBaseTemplateDlg::RunProgramOptions() {
    OptionsServices options;
    options.playSound = services_.sound->AsFunction();
    options.icon = [](int id) { return ArtIcon(id); };
    // Over the outer window, so that a window kept on top cannot hide its own dialog.
    if (RunOptionsCommand(frame_.get(), options)) {
        // The settings were reloaded: on top of other windows again, or no more. Every other
        // setting takes effect where it is next read.
        ApplyAlwaysOnTop();
    }
}

}  // namespace zibbo
