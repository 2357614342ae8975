// The options command (menu "Program options" and the tray's "Options").

#include "app/base_template_dlg.h"

namespace zibbo {

void CBaseTemplateDlg::RunProgramOptions() {
    // The settings may have changed: on top of other windows again, or no more.
    ApplyAlwaysOnTop();
}

}  // namespace zibbo
