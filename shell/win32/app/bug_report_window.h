#pragma once

// The "Send Bug Report" window on the Windows API, with the Linux window's behaviour: the user
// describes the problem, sees what the report holds, picks the folder (typed, or chosen with the
// system's folder picker) and saves the report there through the support core. The capture is
// read on a worker thread meanwhile; saving waits for the reading. Nothing is sent anywhere.

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "shell/win32/app/window_class.h"
#include "support/bug_report_bundle.h"

namespace zibbo {
class UrlOpener;
}

namespace zibbo::win32 {

class BugReportWindow {
  public:
    /// Reads the capture (runs the reader tool); called once, on a worker thread.
    using CaptureReading = std::function<std::string()>;

    /// The window for `contents`; with a reading, the reading starts when the window opens.
    /// `urls` must outlive the window.
    BugReportWindow(BugReportContents contents, UrlOpener& urls, CaptureReading reading = {});
    ~BugReportWindow();
    BugReportWindow(const BugReportWindow&) = delete;
    BugReportWindow& operator=(const BugReportWindow&) = delete;

    /// Runs the window modally over `owner` until Close or Escape.
    void Run(HWND owner);

  private:
    struct Reading;

    friend struct DialogProcedure<BugReportWindow>;
    void Attach(HWND dialog) {
        dialog_ = dialog;
        OnInit();  // the focus then goes to the first control: the description
    }
    INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void OnInit();
    void OnReadingDone();
    void Browse();
    void Save();
    void ShowResult(const std::string& text);
    std::string ItemText(int id) const;

    BugReportContents contents_;
    UrlOpener& urls_;
    CaptureReading reading_;
    /// Shared with the worker, which may outlive the window.
    std::shared_ptr<Reading> state_;
    bool readingDone_ = true;
    HWND dialog_ = nullptr;
};

}  // namespace zibbo::win32
