/*
 * Builds the counter and elapsed-time texts and turns a play-time choice into milliseconds.
 * FormatCounterLine tries ever shorter layouts and measures each with CounterLineWidth until one
 * fits.
 */
#include "app/controller/counter_line.h"

#include <cstdio>

namespace zibbo {

// Adds up fixed advances per character: "G:1 T:2 B:3" gives 68. A new letter in the formats needs
// its own case, or it counts as 13.
int CounterLineWidth(std::string_view text) {
    int width = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            width += 7;
            continue;
        }
        switch (c) {
            case ' ':
            case ':':
            case 't':
            case '-':
                width += 4;
                break;
            case 'T':
                width += 8;
                break;
            case 'B':
                width += 9;
                break;
            case 'G':
                width += 10;
                break;
            case 'm':
                width += 11;
                break;
            case 'a':
            case 'e':
            case 's':
            case 'o':
            case 'k':
            case 'n':
                width += 7;
                break;
            default:
                width += 13;  // as wide as the face's widest glyph
                break;
        }
    }
    return width;
}

std::string FormatCounterLine(int32_t games, int32_t tokens, int32_t best) {
    const char* const formats[] = {
        games < 100 ? "Games:%d  Tokens:%d  Best:%d" : "Game:%d  Tokens:%d  Best:%d",
        games < 100 ? "Games:%d Tokens:%d Best:%d" : "Game:%d Tokens:%d Best:%d",
        "G:%d T:%d B:%d",
    };
    char text[96] = "";
    // Ordered from widest to narrowest. If even the last layout is too wide, it is still the one
    // returned.
    for (const char* format : formats) {
        std::snprintf(text, sizeof text, format, int(games), int(tokens), int(best));
        if (CounterLineWidth(text) <= kCounterLineRoom) {
            break;
        }
    }
    return text;
}

std::string FormatElapsed(int64_t seconds) {
    if (seconds < 0) {
        seconds = 0;
    }
    // Drops whole days: 90061 seconds leave 3661, shown as 01:01:01.
    seconds %= 24 * 3600;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", int(seconds / 3600), int(seconds / 60 % 60),
                  int(seconds % 60));
    return text;
}

std::optional<uint32_t> PlayTimeLimitMs(int playTime) {
    static constexpr uint32_t kHours[] = {1, 2, 4, 8, 16, 24};
    if (playTime < 0 || playTime > 5) {
        return std::nullopt;
    }
    // The range check above guards the index. The largest result, 86,400,000, fits in 32 bits.
    return kHours[playTime] * 3600u * 1000u;
}

}  // namespace zibbo
