#pragma once

// The four support calls of the menus: bug report, feature request, forum and instructions. They
// run on the user-interface thread and return when they are done; the bug report's window is
// modal.

#include <string>

#include "platform/geometry.h"
#include "platform/image.h"
#include "platform/window_system.h"

class QWidget;

namespace zibbo {

/// What the main window knows about the game when a report is asked for.
struct GameFacts {
    std::string lastBoard;
    Point anchor;
    /// The news ticker's last error; empty when none.
    std::string lastError;
};

/// Opens the "Send Bug Report" window for the game window `gameWindow` (kNoWindow when none is
/// known): the user describes the problem and saves a report folder. Returns when it closes.
void BugReport(const char* where, WindowId gameWindow, const GameFacts& facts = {},
               QWidget* parent = nullptr);

/// What zibbo-read reports for `capture` taken as a game window's picture (its output line, the
/// file named "game-window.png"), or why there is no reading.
std::string ReadCaptureWithTool(const Image& capture);

/// Whether the "Send Bug Report" window is open (the status timer rests meanwhile).
bool IsBugReportOpen();

void RequestAFeature();
void Forum();
/// Opens the instructions page shipped with the program.
void HelpFile();

/// The instructions page: help/index.html in the installed data directory
/// (<prefix>/share/blorp-zibbo) or beside the executable in a build tree; empty when missing.
std::string HelpFilePath();

/// The practice table's page, found the same way; empty when missing.
std::string PracticeTablePath();

}  // namespace zibbo
