#include "app/controller/counter_line.h"

#include <cstdio>

namespace zibbo {

std::string FormatCounterLine(int32_t games, int32_t tokens, int32_t best) {
    char text[96];
    std::snprintf(text, sizeof text,
                  games < 100 ? "Games:%d  Tokens:%d  Best:%d" : "Game:%d  Tokens:%d  Best:%d",
                  int(games), int(tokens), int(best));
    return text;
}

std::string FormatElapsed(int64_t seconds) {
    if (seconds < 0) {
        seconds = 0;
    }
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
    return kHours[playTime] * 3600u * 1000u;
}

}  // namespace zibbo
