/*
 * Assembles a bug report and shows it in a modal window, along with a job for reading the capture.
 */
#include "shell/qt/support/bug_report_command.h"

#include "shell/qt/support/bug_report_dialog.h"
#include "shell/qt/support/capture_reading.h"
#include "shell/qt/support/desktop_facts.h"
#include "support/log.h"

namespace zibbo {

void BugReport(SupportCalls& support, UrlOpener& urls, const char* where, WindowId gameWindow,
               const GameFacts& facts, QWidget* parent) {
    BugReportContents contents =
        support.AssembleBugReport(where, gameWindow, facts, Platform(), DesktopFacts());
    BugReportDialog::CaptureReading reading;
    // Without a capture the function stays empty, and the dialog then starts no reading.
    if (contents.capture) {
        // The worker gets its own copies: the window may close before it is done.
        reading = [tool = support.ReaderToolPath(), capture = *contents.capture] {
            return ReadCaptureWithTool(tool, capture);
        };
    }
    LogLine("bug report window opened");
    // The contents are moved away here, so the capture had to be copied into the reading before
    // this line.
    BugReportDialog dialog(std::move(contents), urls, std::move(reading), parent);
    dialog.exec();
}

bool IsBugReportOpen() {
    return BugReportDialog::IsOpen();
}

}  // namespace zibbo
