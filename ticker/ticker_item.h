#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace zibbo {

/// One news item of the news file. Start and end are local wall-clock times as the file writes
/// them, not yet normalised: they become calendar times (mktime) each time the items are
/// composed, so an hour of 24 carries into the next day then.
struct TickerItem {
    std::tm start{};
    std::tm end{};
    /// The item is due only while the band's one-second tick count is below this.
    int32_t lifetime = 0;
    /// Must equal one of the ticker's sections exactly (case-sensitive).
    std::string section;
    std::string message;
};

using TickerItems = std::vector<TickerItem>;

}  // namespace zibbo
