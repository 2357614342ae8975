#pragma once

#include "shell/qt/options/options_services.h"

class QWidget;

namespace zibbo {

/// The options command (the "Options" menu and the tray's "Options"): runs the options dialog
/// modally over `parent` on the process-wide settings record; after OK it reloads the record from
/// the settings file and returns true, and the caller applies the new `AlwaysOnTop` at once
/// (nothing else needs applying: every other setting is read where it is used). False after
/// Cancel or Escape, when nothing is reloaded, and when the dialog is already open (it is then
/// brought to the front instead of opening a second one).
bool RunOptionsCommand(QWidget* parent, const OptionsServices& services);

}  // namespace zibbo
