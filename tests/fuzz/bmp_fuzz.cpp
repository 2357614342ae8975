// Feeds arbitrary bytes to the BMP reader: it must never crash or read outside its input, and
// whatever it accepts must survive a write and a second read unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "vision/bmp_codec.h"
#include "vision/debug_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        zibbo::SetDebugLogSink([](std::string_view) {});
        return true;
    }();
    (void)quiet;

    zibbo::Image image;
    if (!zibbo::DecodeBmp(std::span<const uint8_t>(data, size), image)) {
        if (!image.Empty()) {
            std::abort();  // a refused file must leave no picture behind
        }
        return 0;
    }
    zibbo::Image again;
    if (!zibbo::DecodeBmp(zibbo::EncodeBmp(image), again) || !(again == image)) {
        std::abort();
    }
    return 0;
}
