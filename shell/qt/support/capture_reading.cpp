#include "shell/qt/support/capture_reading.h"

#include <QProcess>
#include <QTemporaryDir>

#include "vision/image_file.h"

namespace zibbo {

// The same reading the assistant does, run as the tool a user would run on the saved picture:
// our own program, with an argument list and no shell.
std::string ReadCaptureWithTool(const std::string& tool, const Image& capture) {
    if (tool.empty()) {
        return "(zibbo-read is not installed beside the program)";
    }
    QTemporaryDir dir;
    if (!dir.isValid()) {
        return "(no temporary folder for the reading)";
    }
    const std::string png = dir.filePath(QStringLiteral("capture.png")).toStdString();
    if (!WriteImageFile(png, capture)) {
        return "(the capture could not be written for the reading)";
    }
    QProcess read;
    read.start(QString::fromStdString(tool), {QString::fromStdString(png)});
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

}  // namespace zibbo
