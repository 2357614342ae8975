#pragma once

// The texts the play controller writes into the main window's slots, and the play-time table.

#include <cstdint>
#include <optional>
#include <string>

namespace zibbo {

/// "Games:%d  Tokens:%d  Best:%d", or "Game:%d ..." from the 100th game on (the slot is narrow).
std::string FormatCounterLine(int32_t games, int32_t tokens, int32_t best);

/// A span of seconds as a time of day, "%H:%M:%S"; it wraps after 24 hours, and a negative span
/// (the clock was set back) shows as 00:00:00.
std::string FormatElapsed(int64_t seconds);

/// Period of the play-time timer for a PlayTime setting: 0 to 5 give 1, 2, 4, 8, 16 and 24 hours
/// in milliseconds; 6 ("Never Stop") and any other value give none.
std::optional<uint32_t> PlayTimeLimitMs(int playTime);

}  // namespace zibbo
