#include "support/support_calls.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

#include <unistd.h>

#include <cstdlib>

#include "platform/platform.h"
#include "settings/program_paths.h"
#include "support/bug_report_dialog.h"
#include "support/data_files.h"
#include "support/desktop_facts.h"
#include "support/log.h"
#include "support/program_info.h"
#include "support/url_opener.h"
#include "vision/image_file.h"

namespace zibbo {

namespace {

constexpr std::size_t kReportLogLines = 200;

std::string FileUrl(const std::string& path) {
    return path.empty() ? std::string() : "file://" + path;
}

}  // namespace

// The same reading the assistant does, run as the tool a user would run on the saved picture:
// our own program, with an argument list and no shell.
std::string ReadCaptureWithTool(const Image& capture) {
    // Installed beside the program; else the build tree's.
    std::string tool = GetProgramDirectory() + "/zibbo-read";
    if (access(tool.c_str(), X_OK) != 0) {
        tool = ZIBBO_TOOLS_DIR "/zibbo-read";
    }
    const QString program = QString::fromStdString(tool);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        return "(no temporary folder for the reading)";
    }
    const std::string png = dir.filePath(QStringLiteral("capture.png")).toStdString();
    if (!WriteImageFile(png, capture)) {
        return "(the capture could not be written for the reading)";
    }
    QProcess read;
    read.start(program, {QString::fromStdString(png)});
    if (!read.waitForFinished(5000)) {
        read.kill();
        read.waitForFinished(1000);
        return "(zibbo-read is not available: " + read.errorString().toStdString() + ")";
    }
    std::string out = read.readAllStandardOutput().trimmed().toStdString();
    // The tool names the file first; the temporary path says nothing to the reader of the report.
    const auto at = out.find(png);
    if (at != std::string::npos) {
        out.replace(at, png.size(), "game-window.png");
    }
    return out;
}

void BugReport(const char* where, WindowId gameWindow, const GameFacts& facts, QWidget* parent) {
    BugReportContents contents;
    contents.where = where != nullptr ? where : "";
    contents.gameWindow = gameWindow;
    contents.lastBoard = facts.lastBoard;
    contents.anchor = facts.anchor;
    contents.lastError = facts.lastError;
    contents.version = std::string(kProgramVersion);
    contents.settingsPath = SettingsFilePath().path;
    contents.environment = DesktopFacts();
    contents.logLines = AppLog().RecentLines(kReportLogLines);
    if (gameWindow != kNoWindow) {
        WindowSystem& windows = Platform().Windows();
        contents.gameWindowTitle = windows.Title(gameWindow);
        if (const auto rect = windows.OuterRect(gameWindow)) {
            Image capture;
            if (Platform().Screen().Capture(*rect, capture)) {
                contents.readerReport = ReadCaptureWithTool(capture);
                contents.capture = std::move(capture);
            }
        }
    }
    LogLine("bug report window opened");
    BugReportDialog dialog(std::move(contents), parent);
    dialog.exec();
}

bool IsBugReportOpen() {
    return BugReportDialog::IsOpen();
}

void RequestAFeature() {
    OpenUrl(FeatureRequestUrl());
}

void Forum() {
    OpenUrl(ForumUrl());
}

std::string HelpFilePath() {
    return FindDataFile("help/index.html", GetProgramDirectory());
}

std::string PracticeTablePath() {
    return FindDataFile("practice/index.html", GetProgramDirectory());
}

void HelpFile() {
    const std::string path = HelpFilePath();
    OpenUrl(path.empty() ? MakerHomeUrl() : FileUrl(path));
}

}  // namespace zibbo
