// Linux: the shared log file through flock(2) and O_APPEND writes.

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "settings/file_bytes.h"
#include "support/log.h"
#include "support/log_file.h"

namespace zibbo {

namespace {

// Empty both for a bare file name and for a file directly under "/"; Append then has no directory
// to create.
std::string DirectoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// write may take only part of the text, so the written prefix is dropped and the rest tried again.
// A signal before any byte was written is retried; a result of 0 ends the loop as a failure.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Waits as long as another copy holds the lock; a signal during the wait only starts it again.
bool LockExclusive(int fd) {
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

}  // namespace

LogFile::LogFile(std::string path) : path_(std::move(path)), handle_(-1) {}

LogFile::~LogFile() {
    Close();
}

// Resetting to -1 makes a second call harmless and tells the next Append to open the path again.
void LogFile::Close() {
    if (handle_ >= 0) {
        ::close(static_cast<int>(handle_));
        handle_ = -1;
    }
}

// Each round opens the file if needed, locks it, checks that the path still names it, then either
// rotates and starts over or writes. The descriptor stays open between calls, while the lock is
// given up before returning.
bool LogFile::Append(std::string_view text, std::size_t capBytes) {
    if (path_.empty()) {
        return false;
    }
    // A few rounds at most: each one that does not write follows a rename by some copy.
    for (int round = 0; round < 8; ++round) {
        if (handle_ < 0) {
            const std::string dir = DirectoryOf(path_);
            if (!dir.empty() && !MakeDirectories(dir)) {
                return false;
            }
            // O_APPEND puts each write at the current end, also after other copies have written.
            // O_CLOEXEC keeps the descriptor, and with it the lock, out of programs started from
            // this one.
            handle_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
            if (handle_ < 0) {
                return false;
            }
        }
        const int fd = static_cast<int>(handle_);
        if (!LockExclusive(fd)) {
            Close();
            return false;
        }
        struct stat mine {};
        struct stat named {};
        // Must follow the locking, because the file may have been renamed during the wait. Device
        // and inode together identify a file.
        if (::fstat(fd, &mine) != 0 || ::stat(path_.c_str(), &named) != 0 ||
            mine.st_ino != named.st_ino || mine.st_dev != named.st_dev) {
            // Another copy rotated (or someone removed) the file this one had open.
            Close();
            continue;
        }
        const auto size = static_cast<std::size_t>(mine.st_size);
        // With a cap of 262144, a file of 262100 bytes and a line of 80 make 262180, so the file
        // is rotated; reaching the cap exactly is allowed. An empty file takes a line of any
        // length, otherwise an oversized line would rotate in every round.
        if (size > 0 && size + text.size() > capBytes) {
            const bool renamed = std::rename(path_.c_str(), (path_ + ".1").c_str()) == 0;
            Close();  // also unlocks: the copies waiting for the old file see it renamed
            if (!renamed) {
                return false;
            }
            continue;
        }
        const bool written = WriteAll(fd, text);
        ::flock(fd, LOCK_UN);
        return written;
    }
    return false;
}

std::string LocalTimeStamp() {
    char stamp[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) != nullptr) {
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &local);
    }
    return stamp;
}

std::string ProcessLogPath() {
    const char* home = std::getenv("HOME");
    // The passwd entry stands in when HOME is unset or empty. Its string belongs to the C library,
    // so it is used at once and not kept.
    if (home == nullptr || home[0] == '\0') {
        const passwd* pw = getpwuid(getuid());
        home = pw != nullptr ? pw->pw_dir : nullptr;
    }
    return DefaultLogPath(std::getenv("XDG_STATE_HOME"), home);
}

}  // namespace zibbo
