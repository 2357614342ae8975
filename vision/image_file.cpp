/*
 * Moves encoded pictures between disk and memory, leaving the pixel formats to the BMP and PNG
 * codecs. Reading gathers the bytes under a size limit, then picks a decoder from their content;
 * writing picks an encoder from the path's ending. Failures found here go through one helper that
 * logs the message and hands it to the caller.
 */
#include "vision/image_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "vision/bmp_codec.h"
#include "vision/debug_log.h"
#include "vision/png_codec.h"

namespace zibbo {
namespace {

bool Fail(std::string* why, const std::string& message) {
    DebugLog(message);
    if (why) {
        *why = message;
    }
    return false;
}

// `suffix` must be lower case, since only `path`, a private copy, is lowered.
bool EndsWith(std::string path, const std::string& suffix) {
    std::transform(path.begin(), path.end(), path.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return path.size() >= suffix.size() &&
           path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

bool ReadImageFile(const std::string& path, Image& out, std::string* why) {
    const auto tooLarge = [&] {
        out.Clear();
        return Fail(why, path + ": larger than " + std::to_string(kMaxImageFileBytes >> 20) +
                             " MiB, not read");
    };
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // A failed file_size returns the largest value, so `error` is tested after it to keep that
    // from passing as too large.
    if (std::filesystem::is_regular_file(status) &&
        std::filesystem::file_size(path, error) > kMaxImageFileBytes && !error) {
        return tooLarge();  // without reading a byte, however large (or sparse) it is
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out.Clear();
        return Fail(why, path + ": cannot open");
    }
    // Read in pieces with the same limit, for what has no size up front (a pipe, a device).
    std::vector<uint8_t> bytes;
    std::vector<char> piece(std::size_t(1) << 16);
    // The last, partial piece fails the read but still has a count; the next read counts 0 and
    // ends the loop.
    while (in.read(piece.data(), std::streamsize(piece.size())) || in.gcount() > 0) {
        const auto n = std::size_t(in.gcount());
        // `bytes` never exceeds the limit, so the subtraction cannot wrap; exactly 256 MiB still
        // passes.
        if (n > kMaxImageFileBytes - bytes.size()) {
            return tooLarge();
        }
        bytes.insert(bytes.end(), piece.begin(), piece.begin() + std::ptrdiff_t(n));
    }
    if (in.bad()) {
        out.Clear();
        return Fail(why, path + ": read error");
    }
    // Anything else, even an empty file, goes to the PNG decoder.
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        return DecodeBmp(bytes, out, why, path);
    }
    return DecodePng(bytes, out, why, path);
}

bool WriteImageFile(const std::string& path, const Image& image, std::string* why) {
    std::vector<uint8_t> bytes;
    if (EndsWith(path, ".png")) {
        bytes = EncodePng(image);
    } else if (EndsWith(path, ".bmp")) {
        bytes = EncodeBmp(image);
    } else {
        return Fail(why, path + ": unknown picture format (use .png or .bmp)");
    }
    if (bytes.empty()) {
        return Fail(why, path + ": nothing to write (empty picture)");
    }
    const std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Closing flushes buffered bytes, so a late write error shows in the test below, before
        // the rename.
        file.close();
        if (!file) {
            std::remove(temporary.c_str());
            return Fail(why, path + ": cannot write");
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::remove(temporary.c_str());
        return Fail(why, path + ": cannot replace (" + error.message() + ")");
    }
    return true;
}

}  // namespace zibbo
