// Reads a news file as the ticker does, to check it before it goes on the server: one line per
// item, then whether the whole file parsed, then the text the band would show.
//
//   zibbo-ticker FILE [--now "YYYY-MM-DD HH:MM"] [--tick N] [--sections "ALL,QUICK BLORP,..."]
//
// Item lines are `start=... end=... lifetime=N section=S message=M`, the times as the ticker
// converts them (local time, an hour past 23 carried into the next day). Then `result=true` or
// `result=false` (a start or end line that cannot be split stopped the parse), then `text=T` for
// the moment --now (local wall-clock time; default: now) and one-second tick --tick (default 0).
// --sections is a comma-separated list compared exactly; the default is the main window's.

#include <charconv>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ticker/ticker_text.h"

namespace {

constexpr std::string_view kUsage =
    "usage: zibbo-ticker FILE [--now \"YYYY-MM-DD HH:MM\"] [--tick N] [--sections \"A,B,...\"]\n";

std::string Show(const std::tm& time) {
    const std::time_t t = zibbo::TickerTime(time);
    std::tm local{};
    if (t == static_cast<std::time_t>(-1) || ::localtime_r(&t, &local) == nullptr) {
        return "invalid";
    }
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

// "YYYY-MM-DD HH:MM" as local wall-clock time, daylight saving as the system decides.
std::optional<std::time_t> ParseNow(const std::string& text) {
    std::tm tm{};
    char rest = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d%c", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                    &tm.tm_hour, &tm.tm_min, &rest) != 5) {
        return std::nullopt;
    }
    if (tm.tm_mon < 1 || tm.tm_mon > 12 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 ||
        tm.tm_min > 59) {
        return std::nullopt;
    }
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

std::optional<int32_t> ParseTick(std::string_view text) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::vector<std::string> SplitSections(std::string_view text) {
    std::vector<std::string> sections;
    if (text.empty()) {
        return sections;
    }
    size_t pos = 0;
    while (true) {
        const size_t comma = text.find(',', pos);
        sections.emplace_back(text.substr(pos, comma - pos));
        if (comma == std::string_view::npos) {
            return sections;
        }
        pos = comma + 1;
    }
}

int Fail(std::string_view message) {
    std::cerr << "zibbo-ticker: " << message << "\n" << kUsage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::string> file;
    std::time_t now = std::time(nullptr);
    int32_t tick = 0;
    std::vector<std::string> sections(zibbo::kMainWindowTickerSections.begin(),
                                      zibbo::kMainWindowTickerSections.end());
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--now" && hasValue) {
            const auto parsed = ParseNow(argv[++i]);
            if (!parsed) {
                return Fail("--now wants \"YYYY-MM-DD HH:MM\"");
            }
            now = *parsed;
        } else if (arg == "--tick" && hasValue) {
            const auto parsed = ParseTick(argv[++i]);
            if (!parsed) {
                return Fail("--tick wants a whole number");
            }
            tick = *parsed;
        } else if (arg == "--sections" && hasValue) {
            sections = SplitSections(argv[++i]);
        } else if (arg.starts_with("--") || file) {
            return Fail("unexpected argument '" + std::string(arg) + "'");
        } else {
            file = std::string(arg);
        }
    }
    if (!file) {
        return Fail("no news file given");
    }

    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        return Fail("cannot read '" + *file + "'");
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The ticker reads the file up to its first zero byte.
    const std::string_view text = std::string_view(bytes).substr(0, bytes.find('\0'));

    zibbo::TickerItems items;
    const bool result = zibbo::ParseTickerText(text, items);
    for (const zibbo::TickerItem& item : items) {
        std::cout << "start=" << Show(item.start) << " end=" << Show(item.end)
                  << " lifetime=" << item.lifetime << " section=" << item.section
                  << " message=" << item.message << "\n";
    }
    std::cout << "result=" << (result ? "true" : "false") << "\n";
    std::string composed;
    zibbo::ComposeTickerText(items, sections, tick, now, composed);
    std::cout << "text=" << composed << "\n";
    return 0;
}
