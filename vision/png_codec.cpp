#include "vision/png_codec.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "vision/debug_log.h"

namespace zibbo {
namespace {

constexpr png_uint_32 kMaxSide = 16384;
// Deflate turns at most 1032 bytes into one.
constexpr uint64_t kMaxDeflateRatio = 1032;

// Counts what libpng allocates and refuses what would take it past its budget; libpng then
// fails the decode cleanly ("out of memory") instead of the process taking gigabytes.
struct DecoderMemory {
    std::size_t limit = kMaxPngDecoderBytes;
    std::size_t inUse = 0;    // libpng's
    std::size_t picture = 0;  // the decoded picture and its row table
    std::size_t peak = 0;

    void Add(std::size_t bytes) {
        inUse += bytes;
        peak = std::max(peak, inUse + picture);
    }
    void AddPicture(std::size_t bytes) {
        picture += bytes;
        peak = std::max(peak, inUse + picture);
    }
};

// Each block carries its size in front, kept at the platform's strictest alignment.
constexpr std::size_t kBlockHeader = alignof(std::max_align_t);

png_voidp Allocate(png_structp png, png_alloc_size_t size) {
    auto* memory = static_cast<DecoderMemory*>(png_get_mem_ptr(png));
    if (size > memory->limit - std::min(memory->limit, memory->inUse)) {
        return nullptr;
    }
    auto* block = static_cast<unsigned char*>(std::malloc(kBlockHeader + size));
    if (block == nullptr) {
        return nullptr;
    }
    std::memcpy(block, &size, sizeof size);
    memory->Add(size);
    return block + kBlockHeader;
}

void Release(png_structp png, png_voidp pointer) {
    if (pointer == nullptr) {
        return;
    }
    auto* memory = static_cast<DecoderMemory*>(png_get_mem_ptr(png));
    unsigned char* block = static_cast<unsigned char*>(pointer) - kBlockHeader;
    png_alloc_size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    memory->inUse -= size;
    std::free(block);
}

// libpng reports errors by longjmp. Everything with a destructor lives in the caller of the
// functions that call setjmp, so the jump never skips one; these records are reached through
// pointers that do not change after setjmp.
struct ReadState {
    std::span<const uint8_t> bytes;
    std::size_t offset = 0;
    std::string error;
    Image* image = nullptr;
    std::vector<png_bytep> rows;
    DecoderMemory memory;
};

struct WriteState {
    std::vector<uint8_t>* bytes = nullptr;
    std::string error;
    const Image* image = nullptr;
    std::vector<png_bytep> rows;
};

void OnError(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    *error = message ? message : "unknown libpng error";
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void ReadFromMemory(png_structp png, png_bytep data, png_size_t length) {
    auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
    if (length > state->bytes.size() - state->offset) {
        png_error(png, "truncated PNG data");
    }
    std::memcpy(data, state->bytes.data() + state->offset, length);
    state->offset += length;
}

void WriteToMemory(png_structp png, png_bytep data, png_size_t length) {
    auto* state = static_cast<WriteState*>(png_get_io_ptr(png));
    state->bytes->insert(state->bytes->end(), data, data + length);
}

void FlushNothing(png_structp) {}

// The fewest bytes of filtered image data (before compression) that a picture of this size
// and layout holds: one filter byte and the packed samples of each row.
uint64_t FilteredDataBytes(png_structp png, png_infop info) {
    const uint64_t width = png_get_image_width(png, info);
    const uint64_t height = png_get_image_height(png, info);
    const uint64_t bitsPerPixel =
        uint64_t(png_get_bit_depth(png, info)) * png_get_channels(png, info);
    return height * (1 + (width * bitsPerPixel + 7) / 8);
}

bool ReadRows(png_structp png, png_infop info, ReadState* state) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_read_fn(png, state, ReadFromMemory);
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_set_chunk_malloc_max(png, kMaxPngDecoderBytes);
    // Only the critical chunks and tRNS (which turns palette entries into alpha) shape what is
    // decoded; text, profiles, palette suggestions and unknown chunks are skipped unread.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(png, info);
    const uint64_t pixels =
        uint64_t(png_get_image_width(png, info)) * png_get_image_height(png, info);
    if (pixels > kMaxPngPixels) {
        png_error(png, "picture too large");
    }
    const uint64_t compressedLeft = state->bytes.size() - state->offset;
    if (compressedLeft * kMaxDeflateRatio < FilteredDataBytes(png, info)) {
        png_error(png, "too little image data for the picture's size");
    }
    png_set_expand(png);  // palette and low-depth grey to 8 bits, tRNS to alpha
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_strip_alpha(png);
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (png_get_rowbytes(png, info) != png_size_t(width) * Image::kBytesPerPixel) {
        png_error(png, "unexpected row layout after conversion");
    }
    state->image->Reset(int(width), int(height));
    state->rows.resize(height);
    state->memory.AddPicture(std::size_t(width) * height * Image::kBytesPerPixel +
                             height * sizeof(png_bytep));
    for (png_uint_32 y = 0; y < height; ++y) {
        state->rows[y] = state->image->Row(int(y));
    }
    png_read_image(png, state->rows.data());
    png_read_end(png, nullptr);
    return true;
}

bool WriteRows(png_structp png, png_infop info, WriteState* state) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    const Image& image = *state->image;
    png_set_write_fn(png, state, WriteToMemory, FlushNothing);
    png_set_IHDR(png, info, png_uint_32(image.Width()), png_uint_32(image.Height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);  // drops the unused fourth byte
    state->rows.resize(std::size_t(image.Height()));
    for (int y = 0; y < image.Height(); ++y) {
        state->rows[std::size_t(y)] = const_cast<png_bytep>(image.Row(y));
    }
    png_write_image(png, state->rows.data());
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool DecodePng(std::span<const uint8_t> bytes, Image& out, std::string* why, std::string_view what,
               std::size_t* peakBytes) {
    auto fail = [&](const std::string& reason) {
        out.Clear();
        std::string message = std::string(what) + ": " + reason;
        DebugLog(message);
        if (why) {
            *why = std::move(message);
        }
        return false;
    };
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        return fail("not a PNG file (bad signature)");
    }
    ReadState state;
    state.bytes = bytes;
    state.image = &out;
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &state.error, OnError,
                                               OnWarning, &state.memory, Allocate, Release);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(png ? &png : nullptr, nullptr, nullptr);
        return fail("libpng could not start");
    }
    const bool ok = ReadRows(png, info, &state);
    png_destroy_read_struct(&png, &info, nullptr);
    if (peakBytes) {
        *peakBytes = state.memory.peak;
    }
    if (!ok) {
        return fail(state.error);
    }
    return true;
}

std::vector<uint8_t> EncodePng(const Image& image) {
    std::vector<uint8_t> bytes;
    if (image.Empty()) {
        return bytes;
    }
    WriteState state;
    state.bytes = &bytes;
    state.image = &image;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &state.error, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(png ? &png : nullptr, nullptr);
        DebugLog("PNG encoder: libpng could not start");
        return {};
    }
    const bool ok = WriteRows(png, info, &state);
    png_destroy_write_struct(&png, &info);
    if (!ok) {
        DebugLog("PNG encoder: " + state.error);
        return {};
    }
    return bytes;
}

}  // namespace zibbo
