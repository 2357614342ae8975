#include "platform/x11/monotonic_clock.h"

#include <chrono>
#include <thread>

namespace zibbo::x11 {

uint32_t MonotonicClock::TickCount() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return uint32_t(uint64_t(ms.count()));  // wraps every 49.7 days, as callers expect
}

void MonotonicClock::Sleep(uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace zibbo::x11
