/*
 * Converts between BMP bytes and the project's four-byte pixels. Decoding reads the header fields,
 * checks each against the number of bytes present, and only then sizes the output and copies rows;
 * every rejection goes through Fail, which leaves the output empty. Encoding appends the two
 * headers and then the rows to a byte vector. All multi-byte fields are put together byte by byte
 * in little-endian order, so neither the alignment of the input nor the host's byte order matters.
 */
#include "vision/bmp_codec.h"

#include <cstring>
#include <limits>
#include <string_view>

#include "vision/debug_log.h"

namespace zibbo {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;

uint16_t U16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
int32_t I32(const uint8_t* p) {
    return int32_t(U32(p));
}
void Put16(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) {
        v.push_back(uint8_t(x >> (8 * i)));
    }
}

// Its constant false result lets a check in DecodeBmp reject the input with a single return. The
// message is logged before it is moved into `why`.
bool Fail(Image& out, std::string* why, std::string_view what, const std::string& reason) {
    out.Clear();
    std::string message = std::string(what) + ": " + reason;
    DebugLog(message);
    if (why) {
        *why = std::move(message);
    }
    return false;
}

}  // namespace

bool DecodeBmp(std::span<const uint8_t> bytes, Image& out, std::string* why,
               std::string_view what) {
    const std::size_t size = bytes.size();
    const uint8_t* b = bytes.data();
    // The extra 4 bytes are the header size field, which is read before the rest of the header is
    // known to be present.
    if (size < kFileHeaderSize + 4) {
        return Fail(out, why, what,
                    "too short for a BMP header (" + std::to_string(size) + " bytes)");
    }
    if (b[0] != 'B' || b[1] != 'M') {
        return Fail(out, why, what, "not a BMP file (no 'BM' signature)");
    }
    const uint32_t pixelOffset = U32(b + 10);
    const uint32_t headerSize = U32(b + kFileHeaderSize);
    if (headerSize != kCoreHeaderSize && headerSize < kInfoHeaderSize) {
        return Fail(out, why, what, "unknown header size " + std::to_string(headerSize));
    }
    // Once this passes, the fixed offsets read below are in range: they end at byte 12 of a core
    // header and at byte 20 of the longer ones. The sum is 64-bit, so a huge header size cannot
    // wrap round.
    if (uint64_t(kFileHeaderSize) + headerSize > size) {
        return Fail(out, why, what, "truncated header");
    }
    const uint8_t* h = b + kFileHeaderSize;
    int64_t width = 0;
    int64_t height = 0;
    uint16_t planes = 0;
    uint16_t bits = 0;
    uint32_t compression = kBiRgb;
    uint64_t headerEnd = kFileHeaderSize + uint64_t(headerSize);
    if (headerSize == kCoreHeaderSize) {
        // The core header holds its dimensions as unsigned 16-bit values, so such a file can never
        // be top-down.
        width = U16(h + 4);
        height = U16(h + 6);
        planes = U16(h + 8);
        bits = U16(h + 10);
    } else {
        width = I32(h + 4);
        height = I32(h + 8);
        planes = U16(h + 12);
        bits = U16(h + 14);
        compression = U32(h + 16);
    }
    if (planes != 1) {
        return Fail(out, why, what, "plane count " + std::to_string(planes) + " is not 1");
    }
    if (bits != 24 && bits != 32) {
        return Fail(out, why, what,
                    "unsupported bit depth " + std::to_string(bits) + " (24 and 32 are read)");
    }
    if (compression == kBiBitfields && bits == 32) {
        // The masks follow a 40-byte header and are part of the longer ones.
        const uint64_t masksAt = kFileHeaderSize + uint64_t(kInfoHeaderSize);
        if (masksAt + 12 > size) {
            return Fail(out, why, what, "truncated colour masks");
        }
        // These masks mean blue, green, red in ascending byte order, the same order the copy loop
        // below assumes for uncompressed pixels.
        if (U32(b + masksAt) != 0x00FF0000u || U32(b + masksAt + 4) != 0x0000FF00u ||
            U32(b + masksAt + 8) != 0x000000FFu) {
            return Fail(out, why, what, "unsupported colour masks");
        }
        // Here the masks lie between header and pixels, so the earliest pixel offset moves from 54
        // to 66. A longer header already counts them in its own size.
        if (headerSize == kInfoHeaderSize) {
            headerEnd += 12;
        }
    } else if (compression != kBiRgb) {
        return Fail(out, why, what,
                    "compressed BMP (method " + std::to_string(compression) + ") is not supported");
    }
    const bool topDown = height < 0;
    if (topDown) {
        height = -height;  // int64, so INT32_MIN cannot overflow
    }
    if (width <= 0 || height <= 0 || width > std::numeric_limits<int32_t>::max() ||
        height > std::numeric_limits<int32_t>::max()) {
        return Fail(out, why, what,
                    "bad size " + std::to_string(width) + " x " + std::to_string(height));
    }
    if (pixelOffset < headerEnd || pixelOffset > size) {
        return Fail(out, why, what,
                    "pixel data offset " + std::to_string(pixelOffset) + " lies outside the file");
    }
    const uint64_t bytesPerPixel = bits / 8;
    const uint64_t rowBytes = uint64_t(width) * bytesPerPixel;
    // Rounds up to a multiple of 4: three 24-bit pixels take 9 bytes and a stride of 12.
    const uint64_t stride = (rowBytes + 3) / 4 * 4;
    // Every row must lie inside the data; the last row's padding may be missing.
    const uint64_t available = size - pixelOffset;
    // The division comes first because it bounds the height, which keeps the product in the second
    // test from overflowing. For 3 x 2 pixels at 24 bits, 12 + 9 = 21 bytes are enough.
    if (uint64_t(height) > available / stride + 1 ||
        stride * uint64_t(height - 1) + rowBytes > available) {
        return Fail(out, why, what,
                    "truncated pixel data (" + std::to_string(width) + " x " +
                        std::to_string(height) + " needs " +
                        std::to_string(stride * uint64_t(height - 1) + rowBytes) + " bytes, " +
                        std::to_string(available) + " present)");
    }
    // The size is applied only after the data is known to hold that many pixels, so a short file
    // with a huge claimed size allocates nothing here.
    out.Reset(int(width), int(height));
    const uint8_t* pixels = b + pixelOffset;
    for (int64_t y = 0; y < height; ++y) {
        // The output is top-down, so a bottom-up file is read from its last stored row backwards.
        const int64_t fileRow = topDown ? y : height - 1 - y;
        const uint8_t* src = pixels + uint64_t(fileRow) * stride;
        uint8_t* dst = out.Row(int(y));
        for (int64_t x = 0; x < width; ++x) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
            // The fourth byte of a 32-bit file is dropped, so both depths give the same pixels.
            dst[3] = 0;
            src += bytesPerPixel;
            dst += Image::kBytesPerPixel;
        }
    }
    return true;
}

std::vector<uint8_t> EncodeBmp(const Image& image) {
    std::vector<uint8_t> v;
    if (image.Empty()) {
        return v;
    }
    const uint32_t w = uint32_t(image.Width());
    const uint32_t h = uint32_t(image.Height());
    const uint32_t stride = (w * 3 + 3) / 4 * 4;
    const uint32_t dataSize = stride * h;
    const uint32_t offset = uint32_t(kFileHeaderSize) + kInfoHeaderSize;
    v.reserve(offset + dataSize);
    v.push_back('B');
    v.push_back('M');
    Put32(v, offset + dataSize);
    Put32(v, 0);
    Put32(v, offset);
    Put32(v, kInfoHeaderSize);
    Put32(v, w);
    Put32(v, h);  // positive: bottom-up, the form every reader knows
    Put16(v, 1);
    Put16(v, 24);
    Put32(v, kBiRgb);
    Put32(v, dataSize);
    Put32(v, 2835);  // 72 dpi in pixels per metre
    Put32(v, 2835);
    Put32(v, 0);
    Put32(v, 0);
    for (uint32_t row = 0; row < h; ++row) {
        // The bottom image row goes first, matching the positive height in the header; DecodeBmp
        // turns the order back.
        const uint8_t* src = image.Row(int(h - 1 - row));
        for (uint32_t x = 0; x < w; ++x, src += Image::kBytesPerPixel) {
            v.push_back(src[0]);
            v.push_back(src[1]);
            v.push_back(src[2]);
        }
        // A row 3 pixels wide has 9 bytes and gets 3 zero bytes to reach its stride of 12.
        for (uint32_t pad = w * 3; pad < stride; ++pad) {
            v.push_back(0);
        }
    }
    return v;
}

}  // namespace zibbo
