#pragma once

#include <QDialog>

#include "support/bug_report_bundle.h"

class QLabel;
class QPlainTextEdit;

namespace zibbo {

/// The "Send Bug Report" window: the user describes the problem, sees what the report holds,
/// and saves it as a folder they choose. It offers the maker's contact page; nothing is sent.
class BugReportDialog : public QDialog {
  public:
    /// The object name the status timer looks for.
    static constexpr const char* kObjectName = "libBRDlg";

    explicit BugReportDialog(BugReportContents contents, QWidget* parent = nullptr);
    ~BugReportDialog() override;

    /// Writes the report into a new folder inside `parentFolder`; the folder's path, or empty
    /// (with the reason shown in the window) when it could not be written.
    std::string SaveInto(const std::string& parentFolder);

    /// Whether a window of this kind exists now.
    static bool IsOpen();

  private:
    void ChooseFolderAndSave();

    BugReportContents contents_;
    QPlainTextEdit* description_ = nullptr;
    QLabel* result_ = nullptr;
};

}  // namespace zibbo
