/*
 * Joins the in-memory INI rules to whole-file reading and replacement. A reading loads the file,
 * hands its text to the parser and keeps nothing afterwards. A write loads the text, applies the
 * assignments in memory and replaces the file once. No lock spans those steps, so a change another
 * process makes between them is lost.
 */
#include "settings/ini_file.h"

#include "settings/file_bytes.h"
#include "settings/ini_text.h"

namespace zibbo {
namespace {

std::optional<std::string_view> View(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    return std::string_view(*text);
}

}  // namespace

std::optional<std::string> ReadIniFile(const std::string& path) {
    FileBytes file = ReadFileBytes(path, kMaxIniFileBytes);
    if (file.status != FileBytes::Status::kRead) {
        return std::nullopt;
    }
    return std::move(file.bytes);
}

std::string IniReadString(const std::string& path, std::string_view section, std::string_view key,
                          std::string_view fallback) {
    // The temporary text lives until the end of this full expression, and the result is a separate
    // string, so the view does not outlive its bytes.
    return ReadIniString(View(ReadIniFile(path)), section, key, fallback);
}

int32_t IniReadInt(const std::string& path, std::string_view section, std::string_view key,
                   int32_t fallback) {
    return ReadIniInt(View(ReadIniFile(path)), section, key, fallback);
}

bool IniWriteString(const std::string& path, std::string_view section, std::string_view key,
                    std::string_view value) {
    return IniWriteStrings(path, {{section, key, std::string(value)}});
}

bool IniWriteStrings(const std::string& path, const std::vector<IniAssignment>& writes,
                     const std::string& seedPath) {
    FileBytes file = ReadFileBytes(path, kMaxIniFileBytes);
    if (file.status != FileBytes::Status::kRead && file.status != FileBytes::Status::kMissing) {
        // Whatever is there is not ours to overwrite blind.
        return false;
    }
    std::string text = std::move(file.bytes);
    // Only a missing file takes the seed; an existing empty one stays empty. An unreadable seed
    // gives an empty start.
    if (file.status == FileBytes::Status::kMissing && !seedPath.empty() && seedPath != path) {
        text = ReadIniFile(seedPath).value_or(std::string());
    }
    for (const IniAssignment& write : writes) {
        // Each assignment sees the result of those before it, so a later write to the same key
        // wins.
        text = SetIniValue(text, write.section, write.key, write.value);
    }
    return ReplaceFileAtomically(path, text);
}

}  // namespace zibbo
