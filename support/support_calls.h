#pragma once

// The support calls of the menus without any toolkit: the maker's pages, the instructions, the
// practice table, and what a bug report holds. The shells show the results: the bug report's
// window, a message when a page could not be opened.

#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/platform.h"
#include "support/bug_report_bundle.h"
#include "support/url_opener.h"

namespace zibbo {

/// What the main window knows about the game when a report is asked for.
struct GameFacts {
    std::string lastBoard;
    Point anchor;
    /// The news ticker's last error; empty when none.
    std::string lastError;
};

/// What opening a page came to.
struct PageOpened {
    bool opened = false;
    /// When not opened: what the user is told (also written to the log).
    std::string problem;
};

class SupportCalls {
  public:
    /// Log lines a bug report carries.
    static constexpr std::size_t kReportLogLines = 200;

    /// Pages open through `urls`; the shipped files are found from `programDirectory` (the
    /// executable's directory, see data_files.h). `urls` must outlive this object.
    SupportCalls(UrlOpener& urls, std::string programDirectory);

    void RequestAFeature();
    void Forum();
    /// Opens the instructions page shipped with the program; without one, the maker's home page.
    PageOpened HelpFile();
    /// Opens the practice table shipped with the program.
    PageOpened PracticeTable();

    /// help/index.html among the shipped files; empty when missing.
    std::string HelpFilePath() const;
    /// practice/index.html among the shipped files; empty when missing.
    std::string PracticeTablePath() const;
    /// The zibbo-read program installed beside the executable; empty when missing.
    std::string ReaderToolPath() const;

    /// What a report asked for at `where` holds, before the user's description and the reading
    /// of the capture: the game window's title and picture from `desktop` when `gameWindow` is
    /// known, the facts, the settings file, the environment lines and the log's last lines.
    BugReportContents AssembleBugReport(const char* where, WindowId gameWindow,
                                        const GameFacts& facts, Backend& desktop,
                                        std::vector<std::string> environment) const;

  private:
    PageOpened OpenShippedPage(const std::string& path, const char* what);

    UrlOpener& urls_;
    std::string programDirectory_;
};

}  // namespace zibbo
