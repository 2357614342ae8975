#include "support/bug_report_bundle.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "settings/file_bytes.h"
#include "support/utf8_path.h"
#include "vision/png_codec.h"

namespace zibbo {

namespace {

namespace fs = std::filesystem;

std::string Reason(int error) {
    return error != 0 ? std::string(std::strerror(error)) : std::string("write failed");
}

// Writes a new file whole; the reason of a failure (a full disk, no permission) goes to `why`.
bool WriteNewFile(const fs::path& path, const char* data, std::size_t size, std::string* why) {
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) {
        out.write(data, static_cast<std::streamsize>(size));
    }
    if (out) {
        out.close();  // flushes: a full disk shows here
    }
    if (!out) {
        if (why != nullptr) {
            *why = "cannot write " + Utf8FromPath(path) + ": " + Reason(errno);
        }
        return false;
    }
    return true;
}

bool WriteText(const fs::path& path, const std::string& text, std::string* why) {
    return WriteNewFile(path, text.data(), text.size(), why);
}

bool WriteFiles(const fs::path& dir, const BugReportContents& contents, std::string* why) {
    if (!WriteText(dir / "report.txt", BugReportText(contents), why)) {
        return false;
    }
    if (contents.capture && !contents.capture->Empty()) {
        const std::vector<uint8_t> png = EncodePng(*contents.capture);
        if (!WriteNewFile(dir / "game-window.png", reinterpret_cast<const char*>(png.data()),
                          png.size(), why)) {
            return false;
        }
    }
    if (!contents.settingsPath.empty()) {
        const FileBytes settings = ReadFileBytes(contents.settingsPath);
        if (settings.status == FileBytes::Status::kRead &&
            !WriteText(dir / "Fenwright.ini", WithoutCredentials(settings.bytes), why)) {
            return false;
        }
    }
    std::string log;
    for (const std::string& line : contents.logLines) {
        log += line;
        log += '\n';
    }
    return WriteText(dir / "log.txt", log, why);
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
    out << "last error: " << (c.lastError.empty() ? "(none)" : WithoutCredentials(c.lastError))
        << "\n";
    out << "settings file: " << c.settingsPath << "\n";
    out << "\nWhat happened:\n" << c.description << "\n";
    return out.str();
}

std::string WithoutCredentials(std::string text) {
    std::size_t from = 0;
    for (;;) {
        const std::size_t scheme = text.find("://", from);
        if (scheme == std::string::npos) {
            return text;
        }
        const std::size_t start = scheme + 3;
        // The authority ends at the path, the query, the fragment, a blank or the line's end.
        const std::size_t end = text.find_first_of("/?#\r\n \t", start);
        const std::size_t at = text.rfind('@', end == std::string::npos ? text.size() : end - 1);
        if (at != std::string::npos && at >= start && (end == std::string::npos || at < end)) {
            text.erase(start, at + 1 - start);
        }
        from = start;
    }
}

bool WriteBugReportBundle(const std::string& folder, const BugReportContents& contents,
                          std::string* why) {
    const fs::path target = PathFromUtf8(folder);
    std::error_code error;
    if (fs::exists(target, error) || error) {
        if (why != nullptr) {
            *why = "cannot make " + folder + ": " + (error ? error.message() : Reason(EEXIST));
        }
        return false;
    }
    // A name nobody uses beside the report's own; the user never sees it unless we are killed.
    fs::path partial;
    for (int attempt = 0;; ++attempt) {
        partial = target;
        partial += ".partial-" + std::to_string(attempt);
        if (fs::create_directory(partial, error)) {
            break;
        }
        if (error || attempt >= 99) {
            if (why != nullptr) {
                *why = "cannot make " + Utf8FromPath(partial) + ": " +
                       (error ? error.message() : Reason(EEXIST));
            }
            return false;
        }
    }
    fs::permissions(partial, fs::perms::owner_all, fs::perm_options::replace, error);
    std::string reason;
    bool ok = WriteFiles(partial, contents, &reason);
    if (ok) {
        fs::rename(partial, target, error);
        if (error) {
            ok = false;
            reason =
                "cannot rename " + Utf8FromPath(partial) + " to " + folder + ": " + error.message();
        }
    }
    if (!ok) {
        fs::remove_all(partial, error);
        if (why != nullptr) {
            *why = reason;
        }
    }
    return ok;
}

}  // namespace zibbo
