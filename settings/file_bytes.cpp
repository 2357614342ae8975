#include "settings/file_bytes.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <random>

namespace zibbo {
namespace {

// Closes a file descriptor when it goes out of scope.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { Close(); }
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    bool Close() {
        if (fd_ < 0) {
            return true;
        }
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0;
    }

  private:
    int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The temporary files of saves start with this; the pid of the saving process follows.
std::string TemporaryPrefix(const std::string& path) {
    return "." + FileNameOf(path) + ".tmp-";
}

// Creates a new, empty file beside `path` with a name nobody else uses, readable and writable by
// this user only: the file's own mode is given once all bytes are in, so no one else can read
// the settings through it meanwhile.
int CreateTemporaryBeside(const std::string& path, std::string& tempPath) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    const std::string prefix =
        DirectoryOf(path) + "/" + TemporaryPrefix(path) + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = prefix + std::to_string(random() % 1000000000000ULL);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// The mode a new file gets: 0666 less the umask (read without changing it, from /proc).
mode_t NewFileMode() {
    mode_t mask = 022;
    const FileBytes status = ReadFileBytes("/proc/self/status", 1 << 16);
    const std::size_t at = status.bytes.find("Umask:");
    if (at != std::string::npos) {
        mask = static_cast<mode_t>(std::strtoul(status.bytes.c_str() + at + 6, nullptr, 8));
    }
    return 0666 & ~mask;
}

// Removes the temporary files of saves that died (killed, power lost) beside `path`: those of
// processes that no longer run, and any older than an hour (a pid may be used again).
void RemoveStaleTemporaries(const std::string& path) {
    const std::string dir = DirectoryOf(path);
    const std::string prefix = TemporaryPrefix(path);
    DIR* listing = ::opendir(dir.c_str());
    if (listing == nullptr) {
        return;
    }
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        const std::string full = dir + "/" + name;
        struct stat st {};
        if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            continue;
        }
        char* end = nullptr;
        const long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
        // The names of older versions carry no pid: only their age tells.
        const bool hasPid = end != nullptr && *end == '-' && pid > 0;
        const bool dead = hasPid && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
        const bool old = now - st.st_mtime > (hasPid ? 3600 : 60);
        if (dead || old) {
            ::unlink(full.c_str());
        }
    }
    ::closedir(listing);
}

void SyncDirectory(const std::string& dir) {
    Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Valid()) {
        ::fsync(fd.Get());
    }
}

}  // namespace

FileBytes ReadFileBytes(const std::string& path, std::size_t maxBytes) {
    FileBytes result;
    // Non-blocking, so that a FIFO put where the file should be cannot hang the program.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid()) {
        result.status =
            errno == ENOENT ? FileBytes::Status::kMissing : FileBytes::Status::kUnreadable;
        return result;
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        result.status = FileBytes::Status::kUnreadable;
        return result;
    }
    if (st.st_size < 0 || static_cast<uintmax_t>(st.st_size) > maxBytes) {
        result.status = FileBytes::Status::kTooLarge;
        return result;
    }
    result.bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n == 0) {
            break;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            result.status = FileBytes::Status::kUnreadable;
            result.bytes.clear();
            return result;
        }
        if (static_cast<std::size_t>(n) > maxBytes - result.bytes.size()) {
            // It grew while we read it.
            result.status = FileBytes::Status::kTooLarge;
            result.bytes.clear();
            return result;
        }
        result.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    result.status = FileBytes::Status::kRead;
    return result;
}

bool ReplaceFileAtomically(const std::string& path, std::string_view bytes) {
    if (path.empty()) {
        return false;
    }
    std::string target = path;
    struct stat st {};
    bool exists = ::lstat(path.c_str(), &st) == 0;
    if (exists && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) == nullptr || ::stat(resolved, &st) != 0) {
            return false;
        }
        target = resolved;
    } else if (!exists && errno != ENOENT) {
        return false;
    }
    if (exists) {
        if (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0 ||
            ::access(target.c_str(), W_OK) != 0) {
            return false;
        }
    }

    RemoveStaleTemporaries(target);
    std::string tempPath;
    Fd fd(CreateTemporaryBeside(target, tempPath));
    if (!fd.Valid()) {
        return false;
    }
    bool ok = WriteAll(fd.Get(), bytes);
    if (ok) {
        ok = ::fchmod(fd.Get(), exists ? (st.st_mode & 07777) : NewFileMode()) == 0;
        if (ok && exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid())) {
            // Only root may give the file back to its owner; anyone else keeps it as theirs.
            (void)::fchown(fd.Get(), st.st_uid, st.st_gid);
        }
    }
    ok = ok && ::fsync(fd.Get()) == 0;
    ok = fd.Close() && ok;
    ok = ok && ::rename(tempPath.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(tempPath.c_str());
        return false;
    }
    SyncDirectory(DirectoryOf(target));
    return true;
}

bool MakeDirectories(const std::string& dir) {
    struct stat st {};
    if (dir.empty() || ::stat(dir.c_str(), &st) == 0) {
        return !dir.empty() && S_ISDIR(st.st_mode);
    }
    const std::size_t slash = dir.find_last_not_of('/') == std::string::npos
                                  ? std::string::npos
                                  : dir.rfind('/', dir.find_last_not_of('/'));
    if (slash != std::string::npos && slash > 0 && !MakeDirectories(dir.substr(0, slash))) {
        return false;
    }
    return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace zibbo
