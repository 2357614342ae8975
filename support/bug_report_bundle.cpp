#include "support/bug_report_bundle.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <sstream>

#include "settings/file_bytes.h"
#include "vision/image_file.h"

namespace zibbo {

namespace {

bool WriteText(const std::string& path, const std::string& text, std::string* why) {
    if (ReplaceFileAtomically(path, text)) {
        return true;
    }
    if (why != nullptr) {
        *why = "cannot write " + path;
    }
    return false;
}

}  // namespace

std::string BugReportText(const BugReportContents& c) {
    std::ostringstream out;
    out << "Blorp Zibbo bug report\n";
    out << "version: " << c.version << "\n";
    out << "asked from: " << c.where << "\n";
    for (const std::string& line : c.environment) {
        out << line << "\n";
    }
    out << "game window: ";
    if (c.gameWindow == kNoWindow) {
        out << "none known\n";
    } else {
        out << "0x" << std::hex << c.gameWindow << std::dec << " \"" << c.gameWindowTitle << "\"\n";
    }
    out << "last board: " << (c.lastBoard.empty() ? "(none read)" : c.lastBoard) << "\n";
    out << "anchor: ";
    if (c.anchor.x == 0 && c.anchor.y == 0) {
        out << "none\n";
    } else {
        out << c.anchor.x << "," << c.anchor.y << "\n";
    }
    out << "capture read as: " << (c.readerReport.empty() ? "(no capture)" : c.readerReport)
        << "\n";
    out << "last error: " << (c.lastError.empty() ? "(none)" : c.lastError) << "\n";
    out << "settings file: " << c.settingsPath << "\n";
    out << "\nWhat happened:\n" << c.description << "\n";
    return out.str();
}

bool WriteBugReportBundle(const std::string& folder, const BugReportContents& contents,
                          std::string* why) {
    if (mkdir(folder.c_str(), 0700) != 0) {
        if (why != nullptr) {
            *why = "cannot make " + folder + ": " + std::strerror(errno);
        }
        return false;
    }
    if (!WriteText(folder + "/report.txt", BugReportText(contents), why)) {
        return false;
    }
    if (contents.capture && !contents.capture->Empty()) {
        if (!WriteImageFile(folder + "/game-window.png", *contents.capture, why)) {
            return false;
        }
    }
    if (!contents.settingsPath.empty()) {
        const FileBytes settings = ReadFileBytes(contents.settingsPath);
        if (settings.status == FileBytes::Status::kRead &&
            !WriteText(folder + "/Fenwright.ini", settings.bytes, why)) {
            return false;
        }
    }
    std::string log;
    for (const std::string& line : contents.logLines) {
        log += line;
        log += '\n';
    }
    return WriteText(folder + "/log.txt", log, why);
}

}  // namespace zibbo
