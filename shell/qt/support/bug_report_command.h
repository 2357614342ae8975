#pragma once

// The Qt shell's "Submit a bug report" command: assembles the report through the support core,
// opens the "Send Bug Report" window at once and reads the capture on a worker thread.

#include "support/support_calls.h"

class QWidget;

namespace zibbo {

/// Opens the "Send Bug Report" window for the game window `gameWindow` (kNoWindow when none is
/// known) and returns when it closes. The capture comes from the installed platform backend.
void BugReport(SupportCalls& support, UrlOpener& urls, const char* where, WindowId gameWindow,
               const GameFacts& facts = {}, QWidget* parent = nullptr);

/// Whether the "Send Bug Report" window is open (the status timer rests meanwhile).
bool IsBugReportOpen();

}  // namespace zibbo
