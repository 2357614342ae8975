/*
 * Checks the BMP and PNG codecs and the file functions that choose between them by name. Most
 * tests encode a reproducible noise picture, then decode the bytes as they are or after patching,
 * cutting or extending them; layouts the encoders do not produce are built by libpng or by hand. A
 * refused input has to leave the output picture empty, even if it held something before, and where
 * a reason is asked for it has to be given. Decoder messages go to a process-wide log sink, which
 * some tests redirect for as long as a capture object lives.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "vision/bmp_codec.h"
#include "vision/debug_log.h"
#include "vision/image_file.h"
#include "vision/png_codec.h"

namespace zibbo {
namespace {

// The same seed gives the same picture on every platform, since the standard fixes the output of
// mt19937. Masking to 24 bits keeps the unused top byte zero; the codecs do not carry it, so a
// stray value there would break the equality checks after a round trip.
Image Noise(int w, int h, uint32_t seed) {
    std::mt19937 rng(seed);
    Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.Set(x, y, rng() & 0xFFFFFF);
        }
    }
    return image;
}

// Overwrites four existing bytes, lowest first, as BMP headers store numbers; the caller must
// leave room for them. Writing uint32_t(-2) gives FE FF FF FF.
void Put32(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = uint8_t(value >> (8 * i));
    }
}

// Captures what the decoders write to the debug log.
class LogCapture {
  public:
    // The sink keeps a pointer to this object, so the object must stay in place while it is
    // installed. Captures that overlap have to end in reverse order, because each one puts back
    // the sink it found.
    LogCapture() : previous_(SetDebugLogSink([this](std::string_view m) { lines_ += m; })) {}
    ~LogCapture() { SetDebugLogSink(previous_); }
    const std::string& Text() const { return lines_; }

  private:
    // Declared before previous_, whose initialiser installs the sink: the string must already
    // exist when the first message can arrive.
    std::string lines_;
    DebugLogSink previous_;
};

TEST(BmpCodecTest, RoundTripsEveryRowPadding) {
    // Widths 1 to 5 need 1, 2, 3, 0 and 1 bytes of padding, so every remainder occurs. Width 3,
    // for example, has 9 bytes of pixels in a stride of 12, and the file takes 54 + 3 * 12 = 90
    // bytes.
    for (int width = 1; width <= 5; ++width) {
        const Image image = Noise(width, 3, uint32_t(width));
        const std::vector<uint8_t> bytes = EncodeBmp(image);
        const std::size_t stride = std::size_t(width * 3 + 3) / 4 * 4;
        ASSERT_EQ(bytes.size(), 54 + stride * 3) << width;
        EXPECT_EQ(bytes[28], 24);  // bits per pixel
        Image decoded;
        ASSERT_TRUE(DecodeBmp(bytes, decoded)) << width;
        EXPECT_EQ(decoded, image) << width;
    }
    EXPECT_TRUE(EncodeBmp(Image()).empty());
}

TEST(BmpCodecTest, StoresTheBottomRowFirstAndReadsTopDownFiles) {
    Image image(2, 2, 0);
    image.Set(0, 1, MakeColour(1, 2, 3));  // bottom-left
    std::vector<uint8_t> bytes = EncodeBmp(image);
    // Pixels are stored blue, green, red, so (1, 2, 3) appears as 3, 2, 1.
    EXPECT_EQ(bytes[54], 3);  // blue of the bottom-left pixel comes first
    EXPECT_EQ(bytes[56], 1);

    // The same picture stored top-down: negative height, rows swapped.
    const std::size_t stride = 8;
    std::vector<uint8_t> topDown = bytes;
    // Offset 22 holds the signed height; a negative one marks the first stored row as the top row.
    Put32(topDown, 22, uint32_t(-2));
    // Both copies read from the untouched original, so neither row is lost in the swap.
    std::memcpy(&topDown[54], &bytes[54 + stride], stride);
    std::memcpy(&topDown[54 + stride], &bytes[54], stride);
    Image decoded;
    ASSERT_TRUE(DecodeBmp(topDown, decoded));
    EXPECT_EQ(decoded, image);
}

TEST(BmpCodecTest, ReadsThirtyTwoBitFilesAndAMissingLastPadding) {
    const Image image = Noise(3, 2, 9);
    std::vector<uint8_t> bytes = EncodeBmp(image);
    bytes.resize(bytes.size() - 3);  // 9 bytes of pixels, 3 of padding in the last row
    Image decoded;
    ASSERT_TRUE(DecodeBmp(bytes, decoded));
    EXPECT_EQ(decoded, image);

    // Three pixels of 4 bytes fill 12 bytes, as much as a padded 24-bit row, so the copied header
    // needs no change except the bit depth.
    std::vector<uint8_t> wide(54 + 3 * 2 * 4);
    std::memcpy(wide.data(), bytes.data(), 54);
    wide[28] = 32;
    for (int row = 0; row < 2; ++row) {
        for (int x = 0; x < 3; ++x) {
            // Stored row 0 is the bottom row, image row 1. The fourth byte is set to 0xFF to show
            // that it does not reach the decoded colour.
            const Colour c = image.At(x, 1 - row);
            uint8_t* p = &wide[54 + std::size_t(row * 12 + x * 4)];
            p[0] = BlueOf(c);
            p[1] = GreenOf(c);
            p[2] = RedOf(c);
            p[3] = 0xFF;
        }
    }
    ASSERT_TRUE(DecodeBmp(wide, decoded));
    EXPECT_EQ(decoded, image);
}

TEST(BmpCodecTest, MalformedFilesGiveAnEmptyPictureAndAReason) {
    const std::vector<uint8_t> good = EncodeBmp(Noise(5, 4, 1));
    struct Case {
        const char* name;
        std::size_t at;
        uint32_t value;
        int width;  // 2 or 4 bytes written at `at`
        const char* reason;
    };
    // Each entry damages one header field of a valid 5 x 4 file of 54 + 4 * 16 = 118 bytes. An
    // offset of 100000 is outside the file, while 116 is inside but leaves 2 bytes for 64, hence a
    // different reason. The most negative height has no positive counterpart in 32 bits, so it
    // cannot simply be negated. The huge width makes a row larger than 32 bits can count and still
    // has to be reported as truncated.
    const Case cases[] = {
        {"signature", 0, 'X', 2, "signature"},
        {"header size", 14, 20, 4, "header size"},
        {"planes", 26, 2, 2, "plane"},
        {"8 bits", 28, 8, 2, "bit depth"},
        {"run-length", 30, 1, 4, "compressed"},
        {"zero width", 18, 0, 4, "bad size"},
        {"negative width", 18, uint32_t(-5), 4, "bad size"},
        {"zero height", 22, 0, 4, "bad size"},
        {"most negative height", 22, 0x80000000u, 4, "bad size"},
        {"huge width", 18, 0x7FFFFFFFu, 4, "truncated"},
        {"huge height", 22, 0x7FFFFFFFu, 4, "truncated"},
        {"offset past the end", 10, 100000, 4, "offset"},
        {"offset inside the header", 10, 20, 4, "offset"},
        {"offset near the end", 10, uint32_t(good.size() - 2), 4, "truncated"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        // Planes at 26 and bit depth at 28 are neighbouring 16-bit fields; a four-byte write to
        // the first would damage the second too and blur which check refused the file.
        if (c.width == 2) {
            bytes[c.at] = uint8_t(c.value);
            bytes[c.at + 1] = uint8_t(c.value >> 8);
        } else {
            Put32(bytes, c.at, c.value);
        }
        LogCapture log;
        // Starts with a 3 x 3 picture so that the emptiness check proves the decoder cleared it.
        Image out(3, 3, 0);
        std::string why;
        EXPECT_FALSE(DecodeBmp(bytes, out, &why, "test.bmp")) << c.name;
        EXPECT_TRUE(out.Empty()) << c.name;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
        EXPECT_NE(log.Text().find("test.bmp"), std::string::npos) << c.name;
    }
}

TEST(BmpCodecTest, EveryTruncationIsRefused) {
    const std::vector<uint8_t> good = EncodeBmp(Noise(6, 5, 2));
    LogCapture quiet;
    // The last row may lack its padding (2 bytes here); anything shorter is refused.
    for (std::size_t n = 0; n + 2 < good.size(); ++n) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(n));
        Image out;
        EXPECT_FALSE(DecodeBmp(cut, out)) << n << " bytes";
        EXPECT_TRUE(out.Empty());
    }
}

// The chunk types of a PNG file, in order.
std::vector<std::string> Chunks(const std::vector<uint8_t>& png) {
    std::vector<std::string> types;
    // Starts behind the 8-byte signature and stops when no further length and type fit. The stored
    // lengths are followed as they are, so the input must be a well-formed file.
    for (std::size_t at = 8; at + 8 <= png.size();) {
        const uint32_t length =
            uint32_t(png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3]);
        types.emplace_back(reinterpret_cast<const char*>(&png[at + 4]), 4);
        // Besides its data, a chunk has 4 bytes each of length, type and checksum.
        at += 12 + length;
    }
    return types;
}

TEST(PngCodecTest, RoundTripsWithoutGammaOrColourChunks) {
    const Image image = Noise(37, 11, 3);
    const std::vector<uint8_t> bytes = EncodePng(image);
    const auto chunks = Chunks(bytes);
    ASSERT_FALSE(chunks.empty());
    EXPECT_EQ(chunks.front(), "IHDR");
    EXPECT_EQ(chunks.back(), "IEND");
    // Only the header, the pixels and the end mark may appear; a gAMA or sRGB chunk could make
    // other readers alter the colours.
    for (const std::string& type : chunks) {
        EXPECT_TRUE(type == "IHDR" || type == "IDAT" || type == "IEND") << type;
    }
    // 8 bytes of signature, 8 of length and type, then width, height and bit depth put the colour
    // type at index 25.
    EXPECT_EQ(bytes[25], 2);  // colour type RGB
    Image decoded;
    ASSERT_TRUE(DecodePng(bytes, decoded));
    EXPECT_EQ(decoded, image);
    EXPECT_TRUE(EncodePng(Image()).empty());
}

// A PNG in another layout, written by libpng's own simple writer (which also adds a colour-space
// chunk that the reader must not act on).
std::vector<uint8_t> PngOf(uint32_t format, int w, int h, const std::vector<uint8_t>& pixels,
                           const std::vector<uint8_t>& colourMap = {}) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(w);
    image.height = png_uint_32(h);
    image.format = format;
    // A colour map entry is three bytes, red, green and blue; without a map the count is 0 and a
    // null pointer is passed.
    image.colormap_entries = png_uint_32(colourMap.size() / 3);
    png_alloc_size_t size = 0;
    // The first call only measures, and the second writes and updates the size. A row stride of 0
    // tells libpng that the rows are packed without gaps.
    EXPECT_TRUE(png_image_write_get_memory_size(image, size, 0, pixels.data(), 0,
                                                colourMap.empty() ? nullptr : colourMap.data()));
    std::vector<uint8_t> bytes(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0,
                                          colourMap.empty() ? nullptr : colourMap.data()));
    bytes.resize(size);
    return bytes;
}

TEST(PngCodecTest, ReadsGreyPaletteAndAlphaPicturesAsStored) {
    struct Case {
        const char* name;
        std::vector<uint8_t> png;
        Colour first, second;
    };
    // The RGBA case has a fully transparent pixel, which must still come out as (10, 20, 30)
    // rather than as a background. The palette case stores indexes 1 and 0, so its first pixel
    // takes the second entry; a reader that ignored the indexes would return the colours swapped.
    const Case cases[] = {
        {"grey", PngOf(PNG_FORMAT_GRAY, 2, 1, {7, 200}), MakeColour(7, 7, 7),
         MakeColour(200, 200, 200)},
        {"alpha dropped, not blended",
         PngOf(PNG_FORMAT_RGBA, 2, 1, {10, 20, 30, 0, 40, 50, 60, 128}), MakeColour(10, 20, 30),
         MakeColour(40, 50, 60)},
        {"palette", PngOf(PNG_FORMAT_RGB_COLORMAP, 2, 1, {1, 0}, {9, 8, 7, 250, 140, 3}),
         MakeColour(250, 140, 3), MakeColour(9, 8, 7)},
    };
    for (const Case& c : cases) {
        Image out;
        ASSERT_TRUE(DecodePng(c.png, out)) << c.name;
        ASSERT_EQ(out.Width(), 2) << c.name;
        EXPECT_EQ(out.At(0, 0), c.first) << c.name;
        EXPECT_EQ(out.At(1, 0), c.second) << c.name;
    }
}

TEST(PngCodecTest, DamagedFilesGiveAnEmptyPictureAndAReason) {
    const std::vector<uint8_t> good = EncodePng(Noise(20, 20, 4));
    LogCapture log;
    // The cuts fall before any data, inside the 8-byte signature, inside the header chunk, about
    // midway through the file, and one byte before the end of the last data chunk: the closing
    // chunk takes 12 bytes, so 13 also removes a checksum byte.
    for (std::size_t n :
         {std::size_t(0), std::size_t(7), std::size_t(30), good.size() / 2, good.size() - 13}) {
        Image out(2, 2, 0);
        std::string why;
        EXPECT_FALSE(DecodePng({good.data(), n}, out, &why)) << n;
        EXPECT_TRUE(out.Empty());
        EXPECT_FALSE(why.empty());
    }
    std::vector<uint8_t> corrupt = good;
    corrupt[40] ^= 0x55;  // inside the image data: the checksum no longer holds
    Image out;
    EXPECT_FALSE(DecodePng(corrupt, out));
    EXPECT_NE(log.Text().find("PNG"), std::string::npos);
}

// The checksum PNG uses, computed bit by bit. Both inversions happen inside, so passing an earlier
// result as `crc` continues it over further data, and no data at all gives 0.
uint32_t Crc32(const uint8_t* data, std::size_t size, uint32_t crc = 0) {
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            // Subtracting the low bit from 0 gives a mask of all ones or all zeros, so the
            // polynomial is applied only when the bit shifted out is 1.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// Appends, unlike Put32, and puts the highest byte first as PNG requires: 13 becomes 00 00 00 0D.
void PutBig32(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(uint8_t(value >> shift));
    }
}

// `png` with a chunk put right after its header; `declared` overrides the stored length, so the
// chunk claims more data than follows it.
std::vector<uint8_t> WithChunk(const std::vector<uint8_t>& png, const char* type,
                               const std::vector<uint8_t>& data, uint32_t declared = 0) {
    std::vector<uint8_t> chunk;
    // Zero stands for the true length, so a declared length of 0 cannot be asked for.
    PutBig32(chunk, declared ? declared : uint32_t(data.size()));
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    // The checksum covers type and data but not the length, hence the skip of 4. With the true
    // length the chunk is therefore valid.
    PutBig32(chunk, Crc32(chunk.data() + 4, chunk.size() - 4));
    // 8 bytes of signature and 4 + 4 + 13 + 4 of header chunk make 33; the header has to stay the
    // first chunk.
    std::vector<uint8_t> out(png.begin(), png.begin() + 33);  // signature and IHDR
    out.insert(out.end(), chunk.begin(), chunk.end());
    out.insert(out.end(), png.begin() + 33, png.end());
    return out;
}

// A bare header for a picture of any size, followed by a few bytes of image data.
std::vector<uint8_t> HeaderOnly(uint32_t width, uint32_t height) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Type and data share a buffer because the checksum runs over both, while the stored length
    // counts the data alone: 4 + 4 + 5 = 13.
    std::vector<uint8_t> ihdr = {'I', 'H', 'D', 'R'};
    PutBig32(ihdr, width);
    PutBig32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    PutBig32(png, 13);
    png.insert(png.end(), ihdr.begin(), ihdr.end());
    PutBig32(png, Crc32(ihdr.data(), ihdr.size()));
    const std::vector<uint8_t> idat = {'I',  'D', 'A', 'T', 0x78, 0x9C, 0x63,
                                       0x60, 0,   0,   0,   1,    0,    1};
    PutBig32(png, uint32_t(idat.size() - 4));
    png.insert(png.end(), idat.begin(), idat.end());
    PutBig32(png, Crc32(idat.data(), idat.size()));
    return png;
}

TEST(PngCodecTest, HostileFilesCostLittleMemory) {
    const Image image = Noise(20, 20, 5);
    const std::vector<uint8_t> good = EncodePng(image);
    const std::vector<uint8_t> text(9'000'000, 'x');
    // The oversized claims catch a reader that allocates what a chunk declares before seeing the
    // data. The two complete 9 MB chunks have to be passed over without being held in memory, and
    // the picture behind them must still decode.
    const struct {
        const char* what;
        std::vector<uint8_t> png;
        bool decodes;
    } cases[] = {
        {"a text chunk claiming 1.3 GB", WithChunk(good, "tEXt", {'k', 0, 'v'}, 1'300'000'000),
         false},
        {"a compressed text chunk claiming 1.9 GB",
         WithChunk(good, "zTXt", {'k', 0, 0, 0x78}, 1'900'000'000), false},
        {"a palette suggestion claiming 2 GB", WithChunk(good, "sPLT", {'p', 0, 8}, 0x7FFFFFF0),
         false},
        {"a profile claiming 1 GB", WithChunk(good, "iCCP", {'p', 0, 0}, 1'000'000'000), false},
        {"an unknown chunk claiming 1 GB", WithChunk(good, "quIt", {1}, 1'000'000'000), false},
        {"9 MB of text, all there", WithChunk(good, "tEXt", text), true},
        {"9 MB of an unknown chunk", WithChunk(good, "quIt", text), true},
        {"a 100-byte file claiming 16384 x 4096 pixels", HeaderOnly(16384, 4096), false},
        {"one pixel too wide", HeaderOnly(16385, 1), false},
        {"more pixels than the cap", HeaderOnly(8192, 8192), false},
    };
    for (const auto& c : cases) {
        Image out;
        // Starts at the largest value, so a decoder that returned without reporting its peak would
        // fail the limit of 1 MiB below.
        std::size_t peak = SIZE_MAX;
        EXPECT_EQ(DecodePng(c.png, out, nullptr, "PNG data", &peak), c.decodes) << c.what;
        EXPECT_LT(peak, std::size_t(1) << 20) << c.what;
        if (c.decodes) {
            EXPECT_EQ(out, image) << c.what;
        }
    }
    // An honest large picture is still read, and costs about its own size.
    const std::vector<uint8_t> large = EncodePng(Image(4000, 3000, MakeColour(1, 2, 3)));
    Image out;
    std::size_t peak = 0;
    ASSERT_TRUE(DecodePng(large, out, nullptr, "PNG data", &peak));
    EXPECT_EQ(out.At(3999, 2999), MakeColour(1, 2, 3));
    // Four bytes for each of 12,000,000 pixels is 48,000,000 bytes, plus 1 MiB of working space.
    EXPECT_LT(peak, std::size_t(4000) * 3000 * 4 + (std::size_t(1) << 20));
}

TEST(ImageFileTest, WritesAndReadsBothFormatsByName) {
    // The process id keeps test processes running at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("zibbo-vision-files-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const Image image = Noise(13, 7, 5);
    LogCapture quiet;
    // The second name checks that an upper-case extension is accepted too.
    for (const char* name : {"a.png", "b.BMP"}) {
        const std::string path = (dir / name).string();
        std::string why;
        ASSERT_TRUE(WriteImageFile(path, image, &why)) << why;
        Image back;
        ASSERT_TRUE(ReadImageFile(path, back, &why)) << why;
        EXPECT_EQ(back, image) << name;
    }
    std::string why;
    EXPECT_FALSE(WriteImageFile((dir / "c.jpg").string(), image, &why));
    EXPECT_FALSE(WriteImageFile((dir / "d.png").string(), Image(), &why));
    Image back(1, 1, 0);
    EXPECT_FALSE(ReadImageFile((dir / "missing.png").string(), back, &why));
    EXPECT_TRUE(back.Empty());
    EXPECT_NE(why.find("missing.png"), std::string::npos);

    // A sparse 64 GB file: refused without reading it.
    const std::string huge = (dir / "huge.png").string();
    // The temporary stream closes at the end of this statement, so its bytes are in the file
    // before truncate extends it. The cast below comes before the shift because 64 << 30 does not
    // fit in an int.
    std::ofstream(huge, std::ios::binary) << "\x89PNG";
    ASSERT_EQ(::truncate(huge.c_str(), off_t(64) << 30), 0);
    EXPECT_FALSE(ReadImageFile(huge, back, &why));
    EXPECT_NE(why.find("larger than"), std::string::npos) << why;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zibbo
