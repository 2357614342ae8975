#include "support/bug_report_dialog.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "support/program_info.h"
#include "support/url_opener.h"

namespace zibbo {

namespace {

int openDialogs = 0;

QString Contents(const BugReportContents& c) {
    QString text = QStringLiteral("The report will hold:\n");
    text += c.capture ? QStringLiteral("- a picture of the game window\n")
                      : QStringLiteral("- no picture (no game window is known)\n");
    text += QStringLiteral("- the last board read and where the game was found\n");
    text += QStringLiteral("- your settings file and the assistant's version\n");
    text += QStringLiteral("- your X server, window manager and screen DPI\n");
    text += QStringLiteral("- the last %1 lines of the assistant's log").arg(c.logLines.size());
    return text;
}

}  // namespace

BugReportDialog::BugReportDialog(BugReportContents contents, QWidget* parent)
    : QDialog(parent), contents_(std::move(contents)) {
    ++openDialogs;
    setObjectName(kObjectName);
    setWindowTitle(QStringLiteral("Send Bug Report"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("What happened, and what did you expect?")));
    description_ = new QPlainTextEdit;
    description_->setMinimumSize(360, 120);
    layout->addWidget(description_);
    auto* what = new QLabel(Contents(contents_));
    what->setWordWrap(true);
    layout->addWidget(what);
    layout->addWidget(new QLabel(QStringLiteral(
        "Nothing leaves this computer: save the report, look at it, and send it to us yourself.")));
    result_ = new QLabel;
    result_->setWordWrap(true);
    result_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(result_);

    auto* buttons = new QDialogButtonBox;
    QPushButton* save =
        buttons->addButton(QStringLiteral("Save report..."), QDialogButtonBox::AcceptRole);
    QPushButton* contact =
        buttons->addButton(QStringLiteral("Contact page"), QDialogButtonBox::HelpRole);
    buttons->addButton(QDialogButtonBox::Close);
    layout->addWidget(buttons);
    // The buttons act here; only Close ends the window.
    disconnect(buttons, nullptr, this, nullptr);
    connect(save, &QPushButton::clicked, this, [this] { ChooseFolderAndSave(); });
    connect(contact, &QPushButton::clicked, this, [] { OpenUrl(MakerContactUrl()); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

BugReportDialog::~BugReportDialog() {
    --openDialogs;
}

bool BugReportDialog::IsOpen() {
    return openDialogs > 0;
}

std::string BugReportDialog::SaveInto(const std::string& parentFolder) {
    contents_.description = description_->toPlainText().toStdString();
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
    if (!dir.isEmpty()) {
        SaveInto(dir.toStdString());
    }
}

}  // namespace zibbo
