/*
 * Shows what a bug report will hold, takes the user's description and writes the report into a
 * folder the user picks. If there is a capture and a function to read it, the constructor starts
 * that function on a worker thread and holds back saving until OnReadingDone has stored its
 * result. SaveInto then completes the contents with the description and writes them, and the
 * outcome appears in the result label.
 */
#include "shell/qt/support/bug_report_dialog.h"

#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFutureWatcher>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "support/program_info.h"
#include "support/url_opener.h"

namespace zibbo {

namespace {

QString ContentsText(const BugReportContents& c) {
    QString text = QStringLiteral("The report will hold:\n");
    text += c.capture ? QStringLiteral("- a picture of the game window\n")
                      : QStringLiteral("- no picture (no game window is known)\n");
    text += QStringLiteral("- the last board read and where the game was found\n");
    text +=
        QStringLiteral("- your settings file (without passwords) and the assistant's version\n");
    text += QStringLiteral("- your X server, window manager and screen DPI\n");
    // The number is that of the lines really collected, so a short log is described correctly.
    text += QStringLiteral("- the last %1 lines of the assistant's log").arg(c.logLines.size());
    return text;
}

}  // namespace

BugReportDialog::BugReportDialog(BugReportContents contents, UrlOpener& urls,
                                 CaptureReading reading, QWidget* parent)
    : QDialog(parent), contents_(std::move(contents)), urls_(urls) {
    setObjectName(kObjectName);
    setWindowTitle(QStringLiteral("Send Bug Report"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("What happened, and what did you expect?")));
    description_ = new QPlainTextEdit;
    description_->setMinimumSize(360, 120);
    layout->addWidget(description_);
    // Uses the member, because the parameter of nearly the same name has already been moved from.
    auto* what = new QLabel(ContentsText(contents_));
    what->setWordWrap(true);
    layout->addWidget(what);
    layout->addWidget(new QLabel(QStringLiteral(
        "Nothing leaves this computer: save the report, look at it, and send it to us yourself.")));
    result_ = new QLabel;
    result_->setObjectName(QStringLiteral("ReportResult"));
    result_->setWordWrap(true);
    result_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(result_);

    auto* buttons = new QDialogButtonBox;
    save_ = buttons->addButton(QStringLiteral("&Save report..."), QDialogButtonBox::AcceptRole);
    QPushButton* contact =
        buttons->addButton(QStringLiteral("&Contact page"), QDialogButtonBox::HelpRole);
    buttons->addButton(QDialogButtonBox::Close);
    layout->addWidget(buttons);
    // The buttons act here; only Close ends the window.
    disconnect(buttons, nullptr, this, nullptr);
    // Save is tied to its own click and not to the box's accepted signal, so the window stays open
    // afterwards to show the result.
    connect(save_, &QPushButton::clicked, this, [this] { ChooseFolderAndSave(); });
    connect(contact, &QPushButton::clicked, this, [this] { urls_.Open(MakerContactUrl()); });
    // The standard Close button has the reject role, so its click arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    if (reading && contents_.capture) {
        // The reader tool may take seconds: the window stays responsive meanwhile, and the
        // report is saved only with its result. The watcher dies with the window; a reading
        // still running then ends on its own and its result is dropped.
        readingDone_ = false;
        save_->setEnabled(false);
        result_->setText(QStringLiteral("Reading the game picture..."));
        auto* watcher = new QFutureWatcher<std::string>(this);
        // Connected before setFuture, so that even a reading that ends at once is noticed. The
        // signal arrives on the window's thread, which lets OnReadingDone touch the widgets.
        connect(watcher, &QFutureWatcher<std::string>::finished, this,
                [this, watcher] { OnReadingDone(watcher->result()); });
        watcher->setFuture(QtConcurrent::run(std::move(reading)));
    }
}

BugReportDialog::~BugReportDialog() = default;

// Looks for a living dialog among the application's top-level widgets instead of keeping a flag. A
// dialog with a parent is found too, since a QDialog is a window of its own.
bool BugReportDialog::IsOpen() {
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (dynamic_cast<const BugReportDialog*>(window) != nullptr) {
            return true;
        }
    }
    return false;
}

void BugReportDialog::OnReadingDone(const std::string& report) {
    contents_.readerReport = report;
    readingDone_ = true;
    save_->setEnabled(true);
    result_->clear();
}

// Returns the new folder's path, or an empty string if nothing was saved; in both cases the label
// tells the user. The test for a running reading also covers callers that do not come through the
// disabled button.
std::string BugReportDialog::SaveInto(const std::string& parentFolder) {
    if (!readingDone_) {
        result_->setText(QStringLiteral("The game picture is still being read; save again soon."));
        return {};
    }
    // Read at each save, so a second save takes in what was typed since the first.
    contents_.description = description_->toPlainText().toStdString();
    // The local time down to the second gives saves made a moment apart their own folders.
    const std::string folder =
        parentFolder + "/blorp-zibbo-report-" +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")).toStdString();
    std::string why;
    if (!WriteBugReportBundle(folder, contents_, &why)) {
        result_->setText(
            QStringLiteral("The report was not saved: %1").arg(QString::fromStdString(why)));
        return {};
    }
    result_->setText(QStringLiteral("Saved in %1").arg(QString::fromStdString(folder)));
    return folder;
}

void BugReportDialog::ChooseFolderAndSave() {
    const QString dir = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Save the report in"),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // An empty path means the user cancelled. The return value of SaveInto is not needed, as the
    // label already shows the outcome.
    if (!dir.isEmpty()) {
        SaveInto(dir.toStdString());
    }
}

}  // namespace zibbo
