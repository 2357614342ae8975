/*
 * Answers two tray questions from the arguments alone, without state; carrying out the answer is
 * left to the caller.
 */
#include "app/tray_rules.h"

namespace zibbo {

TrayAction TrayActionFor(int iconId, TrayEvent event) {
    // Tested before the event, so even a double click on icon 2 gives kNone.
    if (iconId != kTrayIconId) {
        return TrayAction::kNone;
    }
    switch (event) {
        case TrayEvent::kContextMenu:
        case TrayEvent::kRightButtonDown:
            return TrayAction::kShowPopup;
        case TrayEvent::kLeftDoubleClick:
            return TrayAction::kRestore;
        default:
            return TrayAction::kNone;
    }
}

bool MinimiseArmsTray(bool minimizeToTray, bool trayAvailable) {
    return minimizeToTray && trayAvailable;
}

}  // namespace zibbo
