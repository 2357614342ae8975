#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "ticker/ticker_item.h"

namespace zibbo {

/// The text between two messages of the composed text, and between the end of a scrolling text
/// and its beginning.
inline constexpr std::string_view kTickerSeparator = " ... ";

/// The sections the main window shows: an item of any other section never shows.
inline constexpr std::array<std::string_view, 4> kMainWindowTickerSections = {"ALL", "QUICK BLORP",
                                                                              "PUZZLE", "POGO"};

/// Reads a news file's text into `items` (emptied first). Lines end at any run of CR and LF;
/// empty lines do not count. Each item is five lines: start, end ("M/D/YYYY h:mm [AM|PM]", the
/// time after the first blank or, without one, the first dash), lifetime (a leading decimal
/// number, 0 when there is none), section and message. False when a start or end line holds
/// neither a blank nor a dash: parsing stops there and the items read before stay. An item of
/// fewer than five lines at the end is dropped.
bool ParseTickerText(std::string_view text, TickerItems& items);

/// Appends to `text` the messages of the items due at calendar time `now` and one-second tick
/// `tickCount`, in file order, separated by kTickerSeparator. An item is due when its section is
/// one of `sections`, its start is not after `now`, its end is not before `now` and `tickCount`
/// is below its lifetime. Start and end are converted as local time (mktime).
void ComposeTickerText(const TickerItems& items, const std::vector<std::string>& sections,
                       int32_t tickCount, std::time_t now, std::string& text);

/// The calendar time of an item's start or end: the local-time conversion that composing uses.
std::time_t TickerTime(const std::tm& time);

}  // namespace zibbo
