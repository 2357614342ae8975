#pragma once

// What the tray icon does with a mouse event, and when minimising hides into the tray: plain
// rules that the Qt shell follows.

namespace zibbo {

/// The icon identifier of the assistant's one tray icon.
inline constexpr int kTrayIconId = 1;

/// Mouse events the tray reports for the icon.
enum class TrayEvent { kContextMenu, kRightButtonDown, kLeftDoubleClick, kLeftClick, kOther };

enum class TrayAction { kNone, kShowPopup, kRestore };

/// Right button or the context-menu key: the popup; left double click: restore the window and
/// remove the icon; everything else, a single left click included: nothing. Another icon's
/// events do nothing.
TrayAction TrayActionFor(int iconId, TrayEvent event);

/// Whether a minimise arms the tray timer: only with "MinimizeToTray" on and a tray on the
/// desktop. Without a tray the window stays minimised on the taskbar, so it can be found again.
bool MinimiseArmsTray(bool minimizeToTray, bool trayAvailable);

}  // namespace zibbo
