#include "support/log.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <deque>
#include <fstream>

#include "settings/file_bytes.h"

namespace zibbo {

namespace {

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

void AppendLastLines(const std::string& path, std::size_t count, std::deque<std::string>& out) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        out.push_back(line);
        if (out.size() > count) {
            out.pop_front();
        }
    }
}

}  // namespace

Log::Log(std::string path, std::size_t capBytes) : path_(std::move(path)), cap_(capBytes) {}

Log::~Log() = default;

bool Log::OpenForAppend() {
    if (file_) {
        return true;
    }
    if (path_.empty()) {
        return false;
    }
    const std::string dir = DirectoryOf(path_);
    if (!dir.empty() && !MakeDirectories(dir)) {
        return false;
    }
    file_.reset(std::fopen(path_.c_str(), "a"));
    if (!file_) {
        return false;
    }
    struct stat st {};
    size_ = fstat(fileno(file_.get()), &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
    return true;
}

void Log::Write(std::string_view line) {
    if (!OpenForAppend()) {
        return;
    }
    char stamp[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) != nullptr) {
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &local);
    }
    std::string text = stamp;
    for (char c : line) {
        text += (c == '\n' || c == '\r') ? ' ' : c;
    }
    text += '\n';

    if (size_ > 0 && size_ + text.size() > cap_) {
        file_.reset();
        std::rename(path_.c_str(), (path_ + ".1").c_str());
        if (!OpenForAppend()) {
            return;
        }
    }
    if (std::fwrite(text.data(), 1, text.size(), file_.get()) == text.size()) {
        size_ += text.size();
    }
    std::fflush(file_.get());
}

std::vector<std::string> Log::RecentLines(std::size_t count) const {
    std::deque<std::string> lines;
    if (!path_.empty() && count > 0) {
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
    static Log log([] {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] == '\0') {
            const passwd* pw = getpwuid(getuid());
            home = pw != nullptr ? pw->pw_dir : nullptr;
        }
        return DefaultLogPath(std::getenv("XDG_STATE_HOME"), home);
    }());
    return log;
}

void LogLine(std::string_view line) {
    AppLog().Write(line);
}

}  // namespace zibbo
