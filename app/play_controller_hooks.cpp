// Where the main window hands its play timers (104 to 108) and its three play buttons (1003,
// 1004, 1005) to the play controller.

#include "app/base_template_dlg.h"
#include "app/ids.h"

namespace zibbo {

void CBaseTemplateDlg::InitPlayController() {
    playReady = true;
    hintReady = true;
    showClock = false;
}

void CBaseTemplateDlg::ForwardTimerToPlayController(int id) {
    if (id == ids::kShowClockTimer) {
        KillTimer(ids::kShowClockTimer);
        showClock = true;
    }
}

void CBaseTemplateDlg::ForwardButtonToPlayController(int) {}

}  // namespace zibbo
