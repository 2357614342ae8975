/*
 * Turns each message into one stamped line and hands it to a LogFile, which does the locking and
 * rotation. Reading back goes round that object and opens the two files by path. The free
 * functions share one process-wide log.
 */
#include "support/log.h"

#include <deque>
#include <fstream>

#include "support/log_file.h"
#include "support/utf8_path.h"

namespace zibbo {

namespace {

// Keeps a sliding window of at most `count` lines across calls. A file that cannot be opened adds
// nothing, since the first getline fails.
void AppendLastLines(const std::string& path, std::size_t count, std::deque<std::string>& out) {
    std::ifstream in(PathFromUtf8(path));
    std::string line;
    while (std::getline(in, line)) {
        out.push_back(line);
        if (out.size() > count) {
            out.pop_front();
        }
    }
}

}  // namespace

Log::Log(std::string path, std::size_t capBytes)
    : path_(std::move(path)), cap_(capBytes), file_(std::make_unique<LogFile>(path_)) {}

Log::~Log() = default;

void Log::Write(std::string_view line) {
    if (path_.empty()) {
        return;
    }
    std::string text = LocalTimeStamp();
    for (char c : line) {
        text += (c == '\n' || c == '\r') ? ' ' : c;
    }
    text += '\n';
    file_->Append(text, cap_);
}

std::vector<std::string> Log::RecentLines(std::size_t count) const {
    std::deque<std::string> lines;
    if (!path_.empty() && count > 0) {
        // The older file must come first. With count 200, 500 rotated lines and 50 current ones,
        // the result is the last 150 rotated lines, then the 50.
        AppendLastLines(path_ + ".1", count, lines);
        AppendLastLines(path_, count, lines);
    }
    return {lines.begin(), lines.end()};
}

std::string DefaultLogPath(const char* xdgStateHome, const char* home) {
    std::string base;
    if (xdgStateHome != nullptr && xdgStateHome[0] == '/') {
        base = xdgStateHome;
    } else if (home != nullptr && home[0] == '/') {
        base = std::string(home) + "/.local/state";
    } else {
        return {};
    }
    return base + "/blorp-zibbo/blorp-zibbo.log";
}

Log& AppLog() {
    static Log* const log = new Log(ProcessLogPath());
    return *log;
}

void LogLine(std::string_view line) {
    AppLog().Write(line);
}

}  // namespace zibbo
