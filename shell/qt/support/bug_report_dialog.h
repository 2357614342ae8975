#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "support/bug_report_bundle.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zibbo {

class UrlOpener;

/// The "Send Bug Report" window: the user describes the problem, sees what the report holds,
/// and saves it as a folder they choose. It offers the maker's contact page; nothing is sent.
class BugReportDialog : public QDialog {
  public:
    /// The object name the status timer looks for.
    static constexpr const char* kObjectName = "libBRDlg";

    /// Reads the capture (runs the reader tool); called once, on a worker thread.
    using CaptureReading = std::function<std::string()>;

    /// The window for `contents`. With a reading, the window opens at once and the reading runs
    /// on a worker thread; saving waits for its result. `urls` must outlive the window.
    BugReportDialog(BugReportContents contents, UrlOpener& urls, CaptureReading reading = {},
                    QWidget* parent = nullptr);
    ~BugReportDialog() override;

    /// Writes the report into a new folder inside `parentFolder`; the folder's path, or empty
    /// (with the reason shown in the window) when it could not be written.
    std::string SaveInto(const std::string& parentFolder);

    /// Whether the reading of the capture has come back (or there was none to do).
    bool ReadingDone() const { return readingDone_; }
    /// What the report holds so far.
    const BugReportContents& Contents() const { return contents_; }

    /// Whether a window of this kind is open now, among the application's windows.
    static bool IsOpen();

  private:
    void ChooseFolderAndSave();
    void OnReadingDone(const std::string& report);

    BugReportContents contents_;
    UrlOpener& urls_;
    QPlainTextEdit* description_ = nullptr;
    QLabel* result_ = nullptr;
    QPushButton* save_ = nullptr;
    bool readingDone_ = true;
};

}  // namespace zibbo
