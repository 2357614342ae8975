/*
 * Reads and writes the settings through a cached copy of the file's text. The first read loads the
 * text, later reads search that copy, and a write goes to the file and discards the copy. Single
 * writes of text or numbers all end in the batch write, so the directory and cache rules live in
 * one place.
 */
#include "settings/config.h"

#include "settings/file_bytes.h"
#include "settings/ini_text.h"

namespace zibbo {
namespace {

// Empty means there is nothing to create: "a/b.ini" gives "a", while "b.ini" and "/b.ini" give an
// empty string.
std::string DirectoryOf(const std::string& path) {
#ifdef _WIN32
    const std::size_t slash = path.find_last_of("\\/");
#else
    const std::size_t slash = path.rfind('/');
#endif
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

// The view points into the caller's string, so it must not outlive that string or a reset of it.
std::optional<std::string_view> View(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    return std::string_view(*text);
}

}  // namespace

CConfig::CConfig() : CConfig(SettingsFilePath()) {}

CConfig::CConfig(std::string path, bool createDirectory)
    : location_{std::move(path), createDirectory, {}} {}

CConfig::CConfig(SettingsLocation location) : location_(std::move(location)) {}

const std::optional<std::string>& CConfig::Text() const {
    if (!loaded_) {
        // The separate flag remembers that a read took place even if it gave no text, so a missing
        // file is not tried again at each lookup.
        text_ = ReadIniFile(location_.ReadPath());
        loaded_ = true;
    }
    return text_;
}

int32_t CConfig::ReadInt(std::string_view section, std::string_view key, int32_t fallback) const {
    return ReadIniInt(View(Text()), section, key, fallback);
}

std::string CConfig::ReadString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
    return ReadIniString(View(Text()), section, key, fallback);
}

bool CConfig::WriteString(std::string_view section, std::string_view key, std::string_view text) {
    return WriteStrings({{section, key, std::string(text)}});
}

bool CConfig::WriteStrings(const std::vector<IniAssignment>& writes) {
    if (location_.createDirectory) {
        const std::string dir = DirectoryOf(location_.path);
        if (!dir.empty()) {
            MakeDirectories(dir);
        }
    }
    const bool written = IniWriteStrings(location_.path, writes, location_.readPath);
    if (written) {
        // From now on the saved file is the settings file.
        location_.readPath.clear();
    }
    // The copy is dropped after a failed write too, so the next read shows what the file really
    // holds.
    loaded_ = false;
    text_.reset();
    return written;
}

bool CConfig::WriteInt(std::string_view section, std::string_view key, int32_t value) {
    return WriteString(section, key, std::to_string(value));
}

}  // namespace zibbo
