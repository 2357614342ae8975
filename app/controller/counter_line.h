#pragma once

// The texts the play controller writes into the main window's slots, and the play-time table.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zibbo {

/// Room for the counter line on its panel of the skin, in pixels of a 96-DPI window: from the
/// slot's left edge to the panel's right border, less one pixel for the last glyph's overhang.
/// The text grows with the window at any DPI, so the room holds at every scale.
inline constexpr int kCounterLineRoom = 213;

/// "Games:%d  Tokens:%d  Best:%d", or "Game:%d ..." from the 100th game on (the slot is narrow).
/// A line that would still run past its panel (thousands of games, millions of tokens) loses the
/// second blank between fields, then the words down to their initials ("G:%d T:%d B:%d"), so
/// every number stays readable on the panel.
std::string FormatCounterLine(int32_t games, int32_t tokens, int32_t best);

/// The width of `text` in pixels as both windows draw it at 96 DPI (Arial, 13 pixels, the glyphs'
/// advances on the pixel grid); a character the counter line never holds counts as the widest.
int CounterLineWidth(std::string_view text);

/// A span of seconds as a time of day, "%H:%M:%S"; it wraps after 24 hours, and a negative span
/// (the clock was set back) shows as 00:00:00.
std::string FormatElapsed(int64_t seconds);

/// Period of the play-time timer for a PlayTime setting: 0 to 5 give 1, 2, 4, 8, 16 and 24 hours
/// in milliseconds; 6 ("Never Stop") and any other value give none.
std::optional<uint32_t> PlayTimeLimitMs(int playTime);

}  // namespace zibbo
