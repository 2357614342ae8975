// The local clock on Windows: the local calendar time read back as if it were UTC gives the
// seconds of the local wall clock (the C library keeps localtime's result per thread).

#include <ctime>

#include "app/controller/headless_driver.h"

namespace zibbo {

int64_t SystemDateTime::NowSeconds() {
    const std::time_t now = std::time(nullptr);
    std::tm* local = std::localtime(&now);
    if (local == nullptr) {
        return int64_t(now);
    }
    return int64_t(_mkgmtime(local));
}

}  // namespace zibbo
