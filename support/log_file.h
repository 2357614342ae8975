#pragma once

// The log's file, shared with every other copy of the program that logs to the same path. Each
// line is appended under an exclusive lock on the file; when a line would take the file past the
// cap, the file becomes "<path>.1" (replacing the previous one) under that lock and the line goes
// to a new file. A copy that finds its open file renamed away reopens the path first, so no copy
// writes into a file another copy has rotated, and the two files never exceed twice the cap.
// One source per operating system: log_file_posix.cpp, log_file_win32.cpp.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zibbo {

class LogFile {
  public:
    /// The file at `path`; nothing is opened before the first Append.
    explicit LogFile(std::string path);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    /// Appends `text` (whole lines) as described above, creating the directory (mode 0700) and
    /// the file (mode 0600) when missing. False when it could not be written.
    bool Append(std::string_view text, std::size_t capBytes);

  private:
    void Close();

    std::string path_;
    std::intptr_t handle_;  // a file descriptor or a HANDLE; the platform's invalid value if none
};

/// The local date and time as "YYYY-MM-DD HH:MM:SS " (with the blank); empty when unknown.
std::string LocalTimeStamp();

/// This user's log file: DefaultLogPath on Linux; on Windows blorp-zibbo.log in LogDirectory(),
/// %LOCALAPPDATA%\Blorp Zibbo. Empty when the environment names no folder.
std::string ProcessLogPath();

}  // namespace zibbo
