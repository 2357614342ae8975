// PNG on Windows through the Windows Imaging Component, which every Windows (and wine) has, so
// the Windows build needs no libpng. Decoding gives the stored sample values (WIC applies no
// gamma); encoding writes stored deflate blocks, which needs nothing but two checksums.

#include <wincodec.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "vision/debug_log.h"
#include "vision/png_codec.h"

namespace zibbo {
namespace {

constexpr UINT kMaxSide = 16384;
constexpr uint64_t kMaxPixels = uint64_t(1) << 26;
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Releases a COM interface when it goes out of scope.
template <typename T>
class ComPtr {
  public:
    // Copying is deleted because two holders of one pointer would each call Release for a single
    // reference.
    ComPtr() = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr() {
        if (p_) {
            p_->Release();
        }
    }
    T* operator->() const { return p_; }
    T* Get() const { return p_; }
    // For calls that return an interface through a pointer argument. The pointer must still be
    // null, as whatever it held would be overwritten without being released.
    T** Out() { return &p_; }

  private:
    T* p_ = nullptr;
};

// COM for the calling thread, for the length of one call; a thread that has it already (in any
// mode) keeps it as it was.
class ComScope {
  public:
    // A thread already in another mode makes this call fail, yet COM is usable there, so the
    // failure is kept for the destructor and not reported.
    ComScope() : hr_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope() {
        // S_FALSE, given when the thread already had COM in this mode, counts as success too and
        // needs its own CoUninitialize. After a failed call there is nothing to balance.
        if (SUCCEEDED(hr_)) {
            CoUninitialize();
        }
    }

  private:
    HRESULT hr_;
};

std::string HexResult(HRESULT hr) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(hr));
    return text;
}

// The CRC-32 that PNG chunks use, lowest bit first, one table lookup per byte. The sum is inverted
// on entry and on exit, so passing an earlier result as `crc` continues it over further bytes.
uint32_t Crc32(const uint8_t* data, std::size_t n, uint32_t crc = 0) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i) {
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(uint8_t(v >> shift));
    }
}

// The length field counts the data alone, while the checksum covers the type and the data but not
// the length. `start` is therefore taken after the length is written: IHDR stores a length of 13
// and sums 17 bytes.
void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    PutBigEndian(out, uint32_t(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian(out, Crc32(out.data() + start, out.size() - start));
}

}  // namespace

bool DecodePng(std::span<const uint8_t> bytes, Image& out, std::string* why, std::string_view what,
               std::size_t* peakBytes) {
    // WIC's own working memory cannot be counted from here; report the picture's, which is what
    // this function allocates.
    if (peakBytes) {
        *peakBytes = 0;
    }
    auto fail = [&](const std::string& reason) {
        out.Clear();
        std::string message = std::string(what) + ": " + reason;
        DebugLog(message);
        if (why) {
            *why = std::move(message);
        }
        return false;
    };
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) {
        return fail("not a PNG file (bad signature)");
    }
    // The stream takes its length as a 32-bit DWORD, so a larger size would be cut by the cast
    // below.
    if (bytes.size() > 0xFFFFFFFFu) {
        return fail("PNG data too large");
    }
    // Declared before the interface pointers so that it is destroyed after them: each must be
    // released while COM is still initialised on this thread.
    ComScope com;
    ComPtr<IWICImagingFactory> factory;
    HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IWICImagingFactory, reinterpret_cast<void**>(factory.Out()));
    if (FAILED(hr)) {
        return fail("the Windows Imaging Component is not available (" + HexResult(hr) + ")");
    }
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICFormatConverter> converter;
    hr = factory->CreateStream(stream.Out());
    if (SUCCEEDED(hr)) {
        // The stream reads the caller's bytes in place, without a copy. The const_cast only
        // satisfies the parameter type.
        hr = stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()), DWORD(bytes.size()));
    }
    if (SUCCEEDED(hr)) {
        hr = factory->CreateDecoderFromStream(stream.Get(), &GUID_ContainerFormatPng,
                                              WICDecodeMetadataCacheOnDemand, decoder.Out());
    }
    if (SUCCEEDED(hr)) {
        hr = decoder->GetFrame(0, frame.Out());
    }
    if (FAILED(hr)) {
        return fail("malformed PNG data (" + HexResult(hr) + ")");
    }
    UINT width = 0;
    UINT height = 0;
    if (FAILED(frame->GetSize(&width, &height)) || width == 0 || height == 0) {
        return fail("malformed PNG data (no size)");
    }
    // Checked before `out` is sized, so a header that claims a huge picture costs no pixel memory.
    // The product is taken in 64 bits so that it cannot wrap.
    if (width > kMaxSide || height > kMaxSide || uint64_t(width) * height > kMaxPixels) {
        return fail("picture too large (" + std::to_string(width) + " x " + std::to_string(height) +
                    ")");
    }
    hr = factory->CreateFormatConverter(converter.Out());
    if (SUCCEEDED(hr)) {
        hr =
            converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone,
                                  nullptr, 0.0, WICBitmapPaletteTypeCustom);
    }
    // This also runs when the converter could not be set up; the failure branch below then empties
    // `out` again.
    out.Reset(int(width), int(height));
    if (peakBytes) {
        *peakBytes = out.Stride() * std::size_t(height);
    }
    if (SUCCEEDED(hr)) {
        // The null rectangle asks for the whole picture. Pixel data may not be decoded until this
        // call, so damage past the header can first show up here.
        hr = converter->CopyPixels(nullptr, UINT(out.Stride()),
                                   UINT(out.Stride() * std::size_t(height)), out.Row(0));
    }
    if (FAILED(hr)) {
        return fail("malformed or truncated PNG data (" + HexResult(hr) + ")");
    }
    // The fourth byte of 32bppBGR has no defined value, so it is zeroed, which is also the filler
    // the libpng decoder writes.
    for (int y = 0; y < out.Height(); ++y) {
        uint8_t* row = out.Row(y);
        for (int x = 0; x < out.Width(); ++x) {
            row[x * Image::kBytesPerPixel + 3] = 0;
        }
    }
    return true;
}

std::vector<uint8_t> EncodePng(const Image& image) {
    std::vector<uint8_t> png;
    if (image.Empty()) {
        return png;
    }
    png.assign(std::begin(kSignature), std::end(kSignature));
    std::vector<uint8_t> header;
    PutBigEndian(header, uint32_t(image.Width()));
    PutBigEndian(header, uint32_t(image.Height()));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, no interlace
    PutChunk(png, "IHDR", header);

    // The filtered rows (filter type 0, then RGB), cut into stored deflate blocks of at most
    // 65535 bytes, inside a zlib stream with its Adler-32 sum.
    std::vector<uint8_t> raw;
    raw.reserve(std::size_t(image.Height()) * (1 + 3 * std::size_t(image.Width())));
    for (int y = 0; y < image.Height(); ++y) {
        raw.push_back(0);
        const uint8_t* row = image.Row(y);
        for (int x = 0; x < image.Width(); ++x) {
            const uint8_t* p = row + std::size_t(x) * Image::kBytesPerPixel;
            // Pixels are held as blue, green, red and an unused byte, while PNG wants red first,
            // hence the reversed order and the dropped fourth byte. A 2 x 2 picture gives 2 * (1 +
            // 6) = 14 raw bytes.
            raw.insert(raw.end(), {p[2], p[1], p[0]});
        }
    }
    // The two-byte zlib header: deflate with a 32 KiB window and no preset dictionary. Read as one
    // big-endian number it must be a multiple of 31, and 0x7801 is 31 * 991.
    std::vector<uint8_t> zlib = {0x78, 0x01};
    for (std::size_t at = 0; at < raw.size();) {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        // Each block starts with its final-block flag, then its length and the complement of that
        // length, both low byte first. 70000 raw bytes make a block of 65535 (00 FF FF 00 00) and
        // a last one of 4465 (01 71 11 8E EE).
        zlib.insert(zlib.end(), {uint8_t(last ? 1 : 0), uint8_t(n), uint8_t(n >> 8), uint8_t(~n),
                                 uint8_t(~n >> 8)});
        zlib.insert(zlib.end(), raw.begin() + std::ptrdiff_t(at),
                    raw.begin() + std::ptrdiff_t(at + n));
        at += n;
    }
    // Adler-32 runs over the raw rows, not over the block headers. `a` is one plus the sum of the
    // bytes and `b` the sum of every `a`, both modulo 65521: bytes 0 and 10 give a = 11, b = 12
    // and the sum 0x000C000B.
    uint32_t a = 1;
    uint32_t b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian(zlib, (b << 16) | a);
    PutChunk(png, "IDAT", zlib);
    PutChunk(png, "IEND", {});
    return png;
}

}  // namespace zibbo
