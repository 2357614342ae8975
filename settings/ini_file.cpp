#include "settings/ini_file.h"

#include <optional>

#include "settings/file_bytes.h"
#include "settings/ini_text.h"

namespace zibbo {
namespace {

std::optional<std::string> ReadText(const std::string& path) {
    FileBytes file = ReadFileBytes(path);
    if (file.status != FileBytes::Status::kRead) {
        return std::nullopt;
    }
    return std::move(file.bytes);
}

std::optional<std::string_view> View(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    return std::string_view(*text);
}

}  // namespace

std::string IniReadString(const std::string& path, std::string_view section, std::string_view key,
                          std::string_view fallback) {
    return ReadIniString(View(ReadText(path)), section, key, fallback);
}

int32_t IniReadInt(const std::string& path, std::string_view section, std::string_view key,
                   int32_t fallback) {
    return ReadIniInt(View(ReadText(path)), section, key, fallback);
}

bool IniWriteString(const std::string& path, std::string_view section, std::string_view key,
                    std::string_view value) {
    return IniWriteStrings(path, {{section, key, std::string(value)}});
}

bool IniWriteStrings(const std::string& path, const std::vector<IniAssignment>& writes) {
    FileBytes file = ReadFileBytes(path);
    if (file.status == FileBytes::Status::kUnreadable) {
        // Whatever is there is not ours to overwrite blind.
        return false;
    }
    std::string text = std::move(file.bytes);
    for (const IniAssignment& write : writes) {
        text = SetIniValue(text, write.section, write.key, write.value);
    }
    return ReplaceFileAtomically(path, text);
}

}  // namespace zibbo
