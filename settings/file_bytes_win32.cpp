// Windows: whole-file reading and atomic replacement with the Win32 file API. Paths are UTF-8
// inside the program and UTF-16 at the API, so a user folder such as C:\Users\Jürgen works.

#include <windows.h>

#include <random>

#include "platform/win32/utf16.h"
#include "settings/file_bytes.h"

namespace zibbo {
namespace {

using win32::Utf8ToWide;

// Owns one file handle and closes it once. INVALID_HANDLE_VALUE means holding nothing; CreateFileW
// returns it on failure, so its result can go straight in and be tested with Valid. Copying is
// deleted because two owners would close the same handle twice.
class Handle {
  public:
    explicit Handle(HANDLE h) : h_(h) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { Close(); }
    HANDLE Get() const { return h_; }
    void Reset(HANDLE h) {
        Close();
        h_ = h;
    }
    bool Valid() const { return h_ != INVALID_HANDLE_VALUE; }
    bool Close() {
        if (!Valid()) {
            return true;
        }
        const BOOL ok = CloseHandle(h_);
        // Cleared whether or not the call succeeded, so the destructor does not close the handle
        // again after an explicit Close.
        h_ = INVALID_HANDLE_VALUE;
        return ok != FALSE;
    }

  private:
    HANDLE h_;
};

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool WriteAll(HANDLE h, std::string_view bytes) {
    while (!bytes.empty()) {
        // WriteFile takes a 32-bit length, so larger data goes out in pieces of at most 1 GiB: 2.5
        // GiB takes writes of 1, 1 and 0.5 GiB.
        const DWORD chunk = bytes.size() > 1u << 30 ? 1u << 30 : DWORD(bytes.size());
        DWORD written = 0;
        // A write that succeeds with zero bytes counts as failure, since the loop would otherwise
        // never end.
        if (!WriteFile(h, bytes.data(), chunk, &written, nullptr) || written == 0) {
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

}  // namespace

FileBytes ReadFileBytes(const std::string& path, std::size_t maxBytes) {
    FileBytes result;
    const DWORD attributes = GetFileAttributesW(Utf8ToWide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        result.status = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                            ? FileBytes::Status::kMissing
                            : FileBytes::Status::kUnreadable;
        return result;
    }
    // From here on an early return means kUnreadable unless it sets another status first, so the
    // failure paths below need not set it.
    result.status = FileBytes::Status::kUnreadable;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        return result;
    }
    // Writers may keep the file open meanwhile, which is why the size is checked again during the
    // read.
    Handle file(CreateFileW(Utf8ToWide(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid() || GetFileType(file.Get()) != FILE_TYPE_DISK) {
        return result;
    }
    // The size is known before a byte is read, so an oversized (or sparse) file costs nothing.
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0) {
        return result;
    }
    if (static_cast<unsigned long long>(size.QuadPart) > maxBytes) {
        result.status = FileBytes::Status::kTooLarge;
        return result;
    }
    result.bytes.reserve(static_cast<std::size_t>(size.QuadPart));
    char buffer[65536];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(file.Get(), buffer, sizeof buffer, &n, nullptr)) {
            result.bytes.clear();
            return result;
        }
        if (n == 0) {
            break;
        }
        // The bytes held never exceed maxBytes, so the subtraction cannot wrap. With a limit of
        // 100000 and 65536 bytes held, a chunk of 40000 exceeds the remaining 34464 and is
        // refused.
        if (n > maxBytes - result.bytes.size()) {
            // It grew while we read it.
            result.status = FileBytes::Status::kTooLarge;
            result.bytes.clear();
            return result;
        }
        result.bytes.append(buffer, n);
    }
    result.status = FileBytes::Status::kRead;
    return result;
}

bool ReplaceFileAtomically(const std::string& path, std::string_view bytes) {
    if (path.empty()) {
        return false;
    }
    const DWORD attributes = GetFileAttributesW(Utf8ToWide(path).c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, so it must be ruled out before the mask test, or a
    // missing file would look like a read-only directory.
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))) {
        return false;
    }
    std::random_device seed;
    std::mt19937_64 random(seed());
    std::string temp;
    Handle file(INVALID_HANDLE_VALUE);
    for (int attempt = 0; attempt < 100 && !file.Valid(); ++attempt) {
        temp = DirectoryOf(path) + "\\~fw" + std::to_string(random() % 1000000000ULL) + ".tmp";
        // CREATE_NEW refuses a name already in use, so a collision leads to another random name
        // instead of overwriting someone's file. Other errors end the attempt at once.
        file.Reset(CreateFileW(Utf8ToWide(temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.Valid() && GetLastError() != ERROR_FILE_EXISTS) {
            return false;
        }
    }
    if (!file.Valid()) {
        return false;
    }
    bool ok = WriteAll(file.Get(), bytes) && FlushFileBuffers(file.Get());
    // Close stands first so that it runs even after a failed write. The file was opened without
    // sharing, so it must be closed before it can be renamed or deleted.
    ok = file.Close() && ok;
    ok = ok && MoveFileExW(Utf8ToWide(temp).c_str(), Utf8ToWide(path).c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) {
        DeleteFileW(Utf8ToWide(temp).c_str());
    }
    return ok;
}

bool MakeDirectories(const std::string& dir) {
    if (dir.empty()) {
        return false;
    }
    const DWORD attributes = GetFileAttributesW(Utf8ToWide(dir).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    }
    const std::size_t end = dir.find_last_not_of("\\/");
    const std::size_t slash = end == std::string::npos ? end : dir.find_last_of("\\/", end);
    if (slash != std::string::npos && slash > 0 && dir[slash - 1] != ':' &&
        !MakeDirectories(dir.substr(0, slash))) {
        return false;
    }
    // Another process may have created the directory since the check above, which counts as
    // success.
    return CreateDirectoryW(Utf8ToWide(dir).c_str(), nullptr) ||
           GetLastError() == ERROR_ALREADY_EXISTS;
}

}  // namespace zibbo
