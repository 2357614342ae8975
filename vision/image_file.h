#pragma once

// Reading and writing picture files (BMP and PNG) for the tools and tests.

#include <cstddef>
#include <string>

#include "platform/image.h"

namespace zibbo {

/// The longest picture file that is read: far above any screenshot, far below what would hurt.
inline constexpr std::size_t kMaxImageFileBytes = std::size_t(256) << 20;

/// Reads a BMP or PNG file (told apart by its first bytes). On failure `out` is emptied, the
/// reason goes to the debug log (and into `why`) and the result is false. A file longer than
/// kMaxImageFileBytes is refused unread.
bool ReadImageFile(const std::string& path, Image& out, std::string* why = nullptr);

/// Writes a PNG when the path ends in ".png", a 24-bit BMP when it ends in ".bmp" (either case).
/// The file is written whole or not at all (a temporary file renamed into place).
bool WriteImageFile(const std::string& path, const Image& image, std::string* why = nullptr);

}  // namespace zibbo
