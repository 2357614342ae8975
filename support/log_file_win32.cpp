// Windows: the shared log file through LockFileEx, with every handle opened so that another copy
// may rename the file while it is open.

#include <windows.h>

#include <ctime>

#include "settings/file_bytes.h"
#include "settings/program_paths.h"
#include "support/log_file.h"

namespace zibbo {

namespace {

// The first call measures, the second fills. Passing the byte count keeps a terminator out of the
// result, and text that cannot be converted gives an empty string.
std::wstring Wide(const std::string& utf8) {
    if (utf8.empty()) {
        return {};
    }
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) {
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), n);
    }
    return wide;
}

// Accepts either separator, so C:\logs/a.log gives C:\logs.
std::string DirectoryOf(const std::string& path) {
    const auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// FILE_SHARE_DELETE is what lets a file be renamed while handles to it are open; without it in
// every copy, rotation would fail.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Tells whether the open handle is still the file the path names, by volume serial number and file
// index. The path is opened with no access rights, which is enough to query it. A path that cannot
// be opened counts as a different file, so Append reopens it.
bool SameFile(HANDLE open, const std::wstring& path) {
    HANDLE named = CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (named == INVALID_HANDLE_VALUE) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION a{};
    BY_HANDLE_FILE_INFORMATION b{};
    const bool same = GetFileInformationByHandle(open, &a) &&
                      GetFileInformationByHandle(named, &b) &&
                      a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
                      a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
    CloseHandle(named);
    return same;
}

}  // namespace

// The empty state is INVALID_HANDLE_VALUE, not null, because that is what CreateFileW returns on
// failure.
LogFile::LogFile(std::string path)
    : path_(std::move(path)), handle_(reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE)) {}

LogFile::~LogFile() {
    Close();
}

void LogFile::Close() {
    HANDLE h = reinterpret_cast<HANDLE>(handle_);
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        handle_ = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
    }
}

// Same rounds as on Linux: open if needed, lock, compare with the path, then rotate and start over
// or write. The handle stays open for the next call; the lock does not outlast this one.
bool LogFile::Append(std::string_view text, std::size_t capBytes) {
    if (path_.empty()) {
        return false;
    }
    const std::wstring path = Wide(path_);
    for (int round = 0; round < 8; ++round) {
        if (reinterpret_cast<HANDLE>(handle_) == INVALID_HANDLE_VALUE) {
            const std::string dir = DirectoryOf(path_);
            if (!dir.empty() && !MakeDirectories(dir)) {
                return false;
            }
            // Append-only data access keeps every write at the end; LockFileEx wants read access.
            HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | FILE_APPEND_DATA, kShareAll,
                                   nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (h == INVALID_HANDLE_VALUE) {
                return false;
            }
            handle_ = reinterpret_cast<std::intptr_t>(h);
        }
        HANDLE h = reinterpret_cast<HANDLE>(handle_);
        // The zeroed structure sets the lock's start at offset 0, and the two MAXDWORD halves
        // stretch it past any real file size, so appended bytes are covered too. The call waits
        // for its turn, and the unlocking must name the same range.
        OVERLAPPED whole{};
        if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
            Close();
            return false;
        }
        // Checked only once the lock is held, since another copy may have rotated the file during
        // the wait.
        if (!SameFile(h, path)) {
            Close();
            continue;
        }
        LARGE_INTEGER size{};
        GetFileSizeEx(h, &size);
        // The first test lets a line longer than the cap into an empty file; without it such a
        // line would rotate in every round and never be written.
        if (size.QuadPart > 0 &&
            static_cast<unsigned long long>(size.QuadPart) + text.size() > capBytes) {
            const bool renamed = MoveFileExW(path.c_str(), Wide(path_ + ".1").c_str(),
                                             MOVEFILE_REPLACE_EXISTING) != FALSE;
            // Unlocked explicitly so that waiting copies go on at once; Windows may take its time
            // over locks left to CloseHandle. They then find the path changed and reopen it.
            UnlockFileEx(h, 0, MAXDWORD, MAXDWORD, &whole);
            Close();
            if (!renamed) {
                return false;
            }
            continue;
        }
        DWORD written = 0;
        // A short write counts as a failure and the rest is not tried again.
        const bool ok = WriteFile(h, text.data(), DWORD(text.size()), &written, nullptr) &&
                        written == text.size();
        UnlockFileEx(h, 0, MAXDWORD, MAXDWORD, &whole);
        return ok;
    }
    // Eight rounds without a write give up, and the caller's text is dropped.
    return false;
}

std::string LocalTimeStamp() {
    char stamp[32] = "";
    const std::time_t now = std::time(nullptr);
    // The Windows C library keeps localtime's result per thread.
    if (const std::tm* local = std::localtime(&now)) {
        // The stamp takes 20 characters, which fits the 32 of the buffer; without a local time it
        // stays empty.
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", local);
    }
    return stamp;
}

std::string ProcessLogPath() {
    // The one rule of the log's folder, read as UTF-16 (a user name outside the code page).
    const std::string folder = LogDirectory();
    // An empty folder is passed on as an empty path, which turns logging off, rather than becoming
    // a file at the drive's root.
    return folder.empty() ? std::string() : folder + "\\blorp-zibbo.log";
}

}  // namespace zibbo
