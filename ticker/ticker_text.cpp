#include "ticker/ticker_text.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zibbo {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int32_t Saturated(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// A decimal number as scanf's %d reads it at `pos`: leading white space, an optional sign, the
// digits. Moves `pos` past it and gives true, or gives false and leaves `pos` alone when no digit
// follows. Out-of-range numbers saturate instead of wrapping.
bool ReadNumber(std::string_view s, size_t& pos, int64_t& value) {
    size_t i = pos;
    while (i < s.size() && IsSpace(s[i])) {
        ++i;
    }
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    if (i >= s.size() || !IsDigit(s[i])) {
        return false;
    }
    int64_t magnitude = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i) {
        magnitude = std::min<int64_t>(magnitude * 10 + (s[i] - '0'), int64_t{1} << 40);
    }
    value = negative ? -magnitude : magnitude;
    pos = i;
    return true;
}

// Reads up to `count` numbers separated by `separator` from `pos`, as scanf does with a format
// like "%d/%d/%d": reading stops at the first number or separator that is missing, and the
// numbers not read stay 0.
void ReadNumbers(std::string_view s, size_t pos, char separator, int64_t* values, int count) {
    for (int k = 0; k < count; ++k) {
        if (k > 0) {
            if (pos >= s.size() || s[pos] != separator) {
                return;
            }
            ++pos;
        }
        if (!ReadNumber(s, pos, values[k])) {
            return;
        }
    }
}

// A start or end line; the caller has made sure it holds a blank or a dash.
std::tm ReadDateTime(std::string_view line) {
    int64_t date[3] = {0, 0, 0};  // month, day, year
    ReadNumbers(line, 0, '/', date, 3);

    size_t timeStart = line.find(' ');
    if (timeStart == std::string_view::npos) {
        timeStart = line.find('-');
    }
    ++timeStart;
    while (timeStart < line.size() && (line[timeStart] == ' ' || line[timeStart] == '-')) {
        ++timeStart;
    }
    int64_t time[2] = {0, 0};  // hour, minute
    ReadNumbers(line, timeStart, ':', time, 2);

    // Only a capital "PM" counts; "AM", lower case and anything else leave the hour as read.
    const size_t m = line.find('M', timeStart);
    if (m != std::string_view::npos && m > 0 && line[m - 1] == 'P') {
        time[0] += 12;
    }

    std::tm result{};
    result.tm_min = Saturated(time[1]);
    result.tm_hour = Saturated(time[0]);
    result.tm_mday = Saturated(date[1]);
    result.tm_mon = Saturated(date[0] - 1);
    result.tm_year = Saturated(date[2] - 1900);
    result.tm_isdst = 0;  // the file's times are taken as standard time
    return result;
}

// The lifetime line: its leading number as atoi reads it, 0 without one.
int32_t ReadLifetime(std::string_view line) {
    size_t pos = 0;
    int64_t value = 0;
    return ReadNumber(line, pos, value) ? Saturated(value) : 0;
}

}  // namespace

bool ParseTickerText(std::string_view text, TickerItems& items) {
    items.clear();
    TickerItem item;
    int k = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (line.empty()) {
            continue;
        }
        switch (++k) {
            case 1:
            case 2:
                if (line.find_first_of(" -") == std::string_view::npos) {
                    return false;
                }
                (k == 1 ? item.start : item.end) = ReadDateTime(line);
                break;
            case 3:
                item.lifetime = ReadLifetime(line);
                break;
            case 4:
                item.section = std::string(line);
                break;
            default:
                item.message = std::string(line);
                items.push_back(item);
                k = 0;
                break;
        }
    }
    return true;
}

std::time_t TickerTime(const std::tm& time) {
    std::tm copy = time;
    return std::mktime(&copy);
}

void ComposeTickerText(const TickerItems& items, const std::vector<std::string>& sections,
                       int32_t tickCount, std::time_t now, std::string& text) {
    for (const TickerItem& item : items) {
        const bool inSection =
            std::find(sections.begin(), sections.end(), item.section) != sections.end();
        if (!inSection || tickCount >= item.lifetime) {
            continue;
        }
        if (std::difftime(now, TickerTime(item.start)) < 0 ||
            std::difftime(TickerTime(item.end), now) < 0) {
            continue;
        }
        if (!text.empty()) {
            text += kTickerSeparator;
        }
        text += item.message;
    }
}

}  // namespace zibbo
