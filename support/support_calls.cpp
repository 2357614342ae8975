/*
 * Connects the menu commands to the browser and gathers the contents of a bug report. Shipped
 * pages are first located on disk, then given to the opener; the outcome travels back as a
 * PageOpened, with failures also written to the log. Nothing is shown to the user here, and the
 * report is filled from the caller's facts, the log and the desktop.
 */
#include "support/support_calls.h"

#include "settings/program_paths.h"
#include "support/data_files.h"
#include "support/log.h"
#include "support/program_info.h"

namespace zibbo {

// The opener is kept by reference, the directory as an own copy.
SupportCalls::SupportCalls(UrlOpener& urls, std::string programDirectory)
    : urls_(urls), programDirectory_(std::move(programDirectory)) {}

void SupportCalls::RequestAFeature() {
    urls_.Open(FeatureRequestUrl());
}

void SupportCalls::Forum() {
    urls_.Open(ForumUrl());
}

std::string SupportCalls::HelpFilePath() const {
    return FindDataFile("help/index.html", programDirectory_);
}

std::string SupportCalls::PracticeTablePath() const {
    return FindDataFile("practice/index.html", programDirectory_);
}

std::string SupportCalls::ReaderToolPath() const {
    return FindProgramBeside("zibbo-read", programDirectory_);
}

// An empty path means the search found nothing, so it is tested before the browser is tried.
// `what` is a noun phrase set into the sentence after "The".
PageOpened SupportCalls::OpenShippedPage(const std::string& path, const char* what) {
    PageOpened result;
    if (path.empty()) {
        result.problem = std::string("The ") + what + " was not found beside the program (" +
                         (programDirectory_.empty() ? std::string("its folder is unknown")
                                                    : "looked in " + programDirectory_) +
                         ").";
    } else if (urls_.OpenLocalFile(path)) {
        result.opened = true;
        // Success leaves early, so the log line below is reached only with a problem to tell.
        return result;
    } else {
        result.problem =
            std::string("The ") + what + " could not be opened in the browser: " + path;
    }
    LogLine(result.problem);
    return result;
}

PageOpened SupportCalls::HelpFile() {
    const std::string path = HelpFilePath();
    if (path.empty()) {
        // The maker's site has the same instructions.
        PageOpened result;
        // The result says "opened" for the web page too; a caller cannot tell from it which of the
        // two the user got.
        result.opened = urls_.Open(MakerHomeUrl());
        if (!result.opened) {
            result.problem = "The instructions could not be opened in the browser.";
            LogLine(result.problem);
        }
        return result;
    }
    return OpenShippedPage(path, "instructions page");
}

// Has no web page to fall back on: a missing file comes back as a problem text.
PageOpened SupportCalls::PracticeTable() {
    return OpenShippedPage(PracticeTablePath(), "practice table");
}

BugReportContents SupportCalls::AssembleBugReport(const char* where, WindowId gameWindow,
                                                  const GameFacts& facts, Backend& desktop,
                                                  std::vector<std::string> environment) const {
    BugReportContents contents;
    // Building a std::string from a null pointer is undefined, so null becomes empty text.
    contents.where = where != nullptr ? where : "";
    contents.gameWindow = gameWindow;
    contents.lastBoard = facts.lastBoard;
    contents.anchor = facts.anchor;
    contents.lastError = facts.lastError;
    contents.version = std::string(kProgramVersion);
    contents.settingsPath = SettingsFilePath().ReadPath();
    contents.environment = std::move(environment);
    // Reads back through the rotated file as well, so a report made just after a rotation still
    // carries the earlier lines.
    contents.logLines = AppLog().RecentLines(kReportLogLines);
    // The window may vanish at any moment, so its rectangle and its capture are each checked. A
    // step that fails leaves its field as it was, and the rest of the report still stands.
    if (gameWindow != kNoWindow) {
        WindowSystem& windows = desktop.Windows();
        contents.gameWindowTitle = windows.Title(gameWindow);
        if (const auto rect = windows.OuterRect(gameWindow)) {
            Image capture;
            // Captured into a local image first, so only a successful capture reaches the report.
            if (desktop.Screen().Capture(*rect, capture)) {
                contents.capture = std::move(capture);
            }
        }
    }
    return contents;
}

}  // namespace zibbo
