// Feeds arbitrary bytes to the PNG reader: it must never crash, read outside its input or take
// more memory than its limits allow, and whatever it accepts must survive a write and a second
// read unchanged. Run it with -rss_limit_mb=512 -malloc_limit_mb=512.
//
// libpng refuses a critical chunk whose checksum is wrong, so nearly every mutation would die at
// the first checksum; the harness puts right the checksum of every chunk that fits in the input,
// which lets the fuzzer reach the chunk and image decoding behind it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "vision/debug_log.h"
#include "vision/png_codec.h"

namespace {

const std::array<uint32_t, 256> kCrcTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}();

uint32_t Crc(const uint8_t* data, std::size_t size) {
    uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        c = kCrcTable[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

void FixChecksums(std::vector<uint8_t>& png) {
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = uint32_t(png[at]) << 24 | uint32_t(png[at + 1]) << 16 |
                                uint32_t(png[at + 2]) << 8 | uint32_t(png[at + 3]);
        if (length > png.size() - at - 12) {
            return;
        }
        const std::size_t end = at + 8 + length;
        const uint32_t crc = Crc(&png[at + 4], length + 4);
        for (int i = 0; i < 4; ++i) {
            png[end + std::size_t(i)] = uint8_t(crc >> (24 - 8 * i));
        }
        at = end + 4;
    }
}

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        zibbo::SetDebugLogSink([](std::string_view) {});
        return true;
    }();
    (void)quiet;

    std::vector<uint8_t> png(data, data + size);
    FixChecksums(png);
    zibbo::Image image;
    std::size_t peak = 0;
    const bool ok = zibbo::DecodePng(png, image, nullptr, "PNG data", &peak);
    Check(peak <= zibbo::kMaxPngDecoderBytes + std::size_t(zibbo::kMaxPngPixels) * 12);
    if (!ok) {
        Check(image.Empty());  // a refused file must leave no picture behind
        return 0;
    }
    Check(uint64_t(image.Width()) * uint64_t(image.Height()) <= zibbo::kMaxPngPixels);
    zibbo::Image again;
    Check(zibbo::DecodePng(zibbo::EncodePng(image), again) && again == image);
    return 0;
}
