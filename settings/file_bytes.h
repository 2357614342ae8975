#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zibbo {

/// What reading a whole file found.
struct FileBytes {
    enum class Status {
        kRead,        // `bytes` holds the file
        kMissing,     // no file at that path
        kUnreadable,  // something is there but cannot be read as a regular file
        kTooLarge,    // a regular file longer than the reader's limit; `bytes` is empty
    };
    Status status = Status::kMissing;
    std::string bytes;
};

/// Reads the regular file at `path` whole when it holds at most `maxBytes` bytes. Directories,
/// FIFOs and devices are unreadable; the call never blocks on them. A longer file (a sparse one
/// included) is never read into memory.
FileBytes ReadFileBytes(const std::string& path, std::size_t maxBytes = SIZE_MAX);

/// Replaces the file at `path` with `bytes` so that it holds either the old or the new bytes
/// whatever happens meanwhile (crash, full disk): the bytes go to a temporary file in the same
/// directory, which is flushed to disk and renamed over the old file. The old file's permission
/// bits (and owner, where allowed) carry over; a new file gets 0666 less the umask. The temporary
/// file is readable by this user only until the bytes are in; temporary files that dead saves
/// (killed, power lost) left behind are removed by the next save. A symbolic
/// link is followed, so its target is replaced. Fails, leaving the old file as it was, when the
/// directory does not exist or is not writable, when the path is not a regular file, or when the
/// file is read-only (no write permission for this process, or no write bit at all, which even
/// root respects here as Windows respects the read-only attribute).
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes);

/// Creates `dir` and any missing parents with mode 0700. True when it exists afterwards.
bool MakeDirectories(const std::string& dir);

}  // namespace zibbo
