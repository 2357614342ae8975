// The local clock on Linux: the time zone's offset comes with localtime_r.

#include <ctime>

#include "app/controller/headless_driver.h"

namespace zibbo {

int64_t SystemDateTime::NowSeconds() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return int64_t(now) + int64_t(local.tm_gmtoff);
}

}  // namespace zibbo
