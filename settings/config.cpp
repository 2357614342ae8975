#include "settings/config.h"

#include "settings/file_bytes.h"
#include "settings/ini_file.h"
#include "settings/program_paths.h"

namespace zibbo {
namespace {

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

}  // namespace

CConfig::CConfig() {
    SettingsLocation location = SettingsFilePath();
    path_ = std::move(location.path);
    createDirectory_ = location.createDirectory;
}

CConfig::CConfig(std::string path, bool createDirectory)
    : path_(std::move(path)), createDirectory_(createDirectory) {}

int32_t CConfig::ReadInt(std::string_view section, std::string_view key, int32_t fallback) const {
    return IniReadInt(path_, section, key, fallback);
}

std::string CConfig::ReadString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
    return IniReadString(path_, section, key, fallback);
}

bool CConfig::WriteString(std::string_view section, std::string_view key, std::string_view text) {
    return WriteStrings({{section, key, std::string(text)}});
}

bool CConfig::WriteStrings(const std::vector<IniAssignment>& writes) {
    if (createDirectory_) {
        const std::string dir = DirectoryOf(path_);
        if (!dir.empty()) {
            MakeDirectories(dir);
        }
    }
    return IniWriteStrings(path_, writes);
}

bool CConfig::WriteInt(std::string_view section, std::string_view key, int32_t value) {
    return WriteString(section, key, std::to_string(value));
}

}  // namespace zibbo
