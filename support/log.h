#pragma once

// The assistant's own log: one line per step of what it found, read and clicked. It holds only
// what concerns the game (window titles it chose, board state strings, moves, counters), never
// keystrokes or other windows' contents. The file is capped: when a line would take it past the
// cap it becomes "<name>.1" (replacing the previous one) and a new file starts, so at most twice
// the cap is ever kept, also with several copies of the program logging at once (log_file.h).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zibbo {

class LogFile;

class Log {
  public:
    static constexpr std::size_t kDefaultCapBytes = 256 * 1024;

    /// A log at `path`; its directory is created (mode 0700) at the first line. An empty path
    /// logs nothing.
    explicit Log(std::string path, std::size_t capBytes = kDefaultCapBytes);
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    /// Appends one line, prefixed with the local date and time. Line breaks inside `line` become
    /// blanks, so one call is always one line. Failures to write are silent: logging never stops
    /// the play.
    void Write(std::string_view line);

    /// The last `count` lines, oldest first, from the rotated file and the current one.
    std::vector<std::string> RecentLines(std::size_t count) const;

    const std::string& Path() const { return path_; }

  private:
    std::string path_;
    std::size_t cap_;
    std::unique_ptr<LogFile> file_;
};

/// $XDG_STATE_HOME/blorp-zibbo/blorp-zibbo.log when the variable is an absolute path, else
/// `home`/.local/state/blorp-zibbo/blorp-zibbo.log; empty when neither is known.
std::string DefaultLogPath(const char* xdgStateHome, const char* home);

/// The process's log, at DefaultLogPath for this user (made on first use, never destroyed: the
/// last line may come from an exit handler).
Log& AppLog();

/// Writes one line to AppLog().
void LogLine(std::string_view line);

}  // namespace zibbo
