#include "app/controller/headless_driver.h"

#include <algorithm>

#include "platform/platform.h"

namespace zibbo {

HeadlessDriver::HeadlessDriver(GameScreen& screen, Engine& engine, LocalDateTime& dateTime)
    : controller_(screen, engine, timers_, window_, dateTime) {
    controller_.Start();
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
