#pragma once

// Paths are UTF-8 text everywhere in the program; std::filesystem takes them through these two
// helpers, so that Windows does not read them in its ANSI code page.

#include <filesystem>
#include <string>

namespace zibbo {

inline std::filesystem::path PathFromUtf8(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8FromPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace zibbo
