#pragma once

// What a bug report holds and how it is written: a folder of plain files that the user can look
// through before sending it anywhere. Nothing here sends anything.

#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/image.h"
#include "platform/window_system.h"

namespace zibbo {

struct BugReportContents {
    std::string where;        // where the report was asked for ("hlpmenu")
    std::string description;  // the user's own words
    WindowId gameWindow = kNoWindow;
    std::string gameWindowTitle;
    std::optional<Image> capture;  // the game window when one is known
    std::string lastBoard;         // the last board state string read
    Point anchor;                  // the anchor point; (0, 0) is none
    std::string readerReport;      // what the board reader makes of the capture
    std::string lastError;         // the news ticker's last error
    std::string settingsPath;
    std::string version;
    std::vector<std::string> environment;  // "name: value" lines (X server, window manager, DPI)
    std::vector<std::string> logLines;
};

/// The text of report.txt.
std::string BugReportText(const BugReportContents& contents);

/// `text` with the user name and password taken out of every address in it
/// ("https://ann:secret@host/x" becomes "https://host/x"), so that a settings file can be handed
/// to someone else. Everything else, line ends included, stays as it was.
std::string WithoutCredentials(std::string text);

/// Writes the report as the new folder `folder` (its parent must exist): report.txt,
/// game-window.png when there is a capture, a copy of the settings file without credentials when
/// it exists, and log.txt. The files go into a temporary folder beside it, renamed to `folder`
/// only when all are written, so a failure (a full disk) leaves nothing behind. False, with the
/// reason and the file concerned in `why`, when `folder` exists already or a file cannot be
/// written.
bool WriteBugReportBundle(const std::string& folder, const BugReportContents& contents,
                          std::string* why);

}  // namespace zibbo
