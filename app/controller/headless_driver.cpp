#include "app/controller/headless_driver.h"

#include <algorithm>
#include <ctime>

#include "platform/platform.h"
#include "screen/move_executor.h"

namespace zibbo {

int64_t SystemDateTime::NowSeconds() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    // The local broken-down time read back as if it were UTC: now plus the zone's offset.
    localtime_s(&local, &now);
    return int64_t(_mkgmtime(&local));
#else
    localtime_r(&now, &local);
    return int64_t(now) + int64_t(local.tm_gmtoff);
#endif
}

HeadlessDriver::HeadlessDriver(GameScreen& screen, Engine& engine, LocalDateTime& dateTime)
    : controller_(screen, engine, timers_, window_, dateTime) {
    SetMessagePump([this] { timers_.RunDue([this](int id) { Dispatch(id); }); });
    controller_.Start();
}

HeadlessDriver::~HeadlessDriver() {
    SetMessagePump({});
}

bool HeadlessDriver::RunUntil(const std::function<bool()>& done, uint32_t ms) {
    Clock& clock = Platform().Time();
    const uint32_t start = clock.TickCount();
    for (;;) {
        if (done && done()) {
            return true;
        }
        const uint32_t elapsed = clock.TickCount() - start;
        if (elapsed >= ms) {
            return false;
        }
        if (timers_.RunDue([this](int id) { Dispatch(id); }) > 0) {
            continue;
        }
        // Sleep to the next timer, but look at `done` at least every 10 ms.
        const uint32_t wait = std::min({timers_.UntilNext().value_or(10u), 10u, ms - elapsed});
        clock.Sleep(std::max(wait, 1u));
    }
}

void HeadlessDriver::RunFor(uint32_t ms) {
    RunUntil({}, ms);
}

}  // namespace zibbo
