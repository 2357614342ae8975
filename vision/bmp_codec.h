#pragma once

// BMP files in memory: the format of the built-in bitmaps and of the templates the tools cut.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image.h"

namespace zibbo {

/// Decodes an uncompressed 24-bit BMP (also 32-bit, as screenshot tools write it), rows stored
/// bottom-up or top-down, each row padded to 4 bytes. On malformed, truncated or unsupported input
/// `out` is emptied, the reason goes to the debug log (and into `why` when given) and the result
/// is false; nothing outside `bytes` is ever read. `what` names the input in that message.
bool DecodeBmp(std::span<const uint8_t> bytes, Image& out, std::string* why = nullptr,
               std::string_view what = "BMP data");

/// Encodes a 24-bit bottom-up BMP with padded rows (the layout every reader accepts). An empty
/// image has no BMP form: the result is then empty.
std::vector<uint8_t> EncodeBmp(const Image& image);

}  // namespace zibbo
