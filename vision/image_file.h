#pragma once

// Reading and writing picture files (BMP and PNG) for the tools and tests.

#include <string>

#include "platform/image.h"

namespace zibbo {

/// Reads a BMP or PNG file (told apart by its first bytes). On failure `out` is emptied, the
/// reason goes to the debug log (and into `why`) and the result is false.
bool ReadImageFile(const std::string& path, Image& out, std::string* why = nullptr);

/// Writes a PNG when the path ends in ".png", a 24-bit BMP when it ends in ".bmp" (either case).
/// The file is written whole or not at all (a temporary file renamed into place).
bool WriteImageFile(const std::string& path, const Image& image, std::string* why = nullptr);

}  // namespace zibbo
