#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/ini_file.h"

namespace zibbo {

/// The accessor of the settings file, made for one pass over it (LoadSettings, SaveSettings).
/// Every call reads or replaces the file afresh.
class CConfig {
  public:
    /// The settings file of this process (see SettingsFilePath).
    CConfig();
    /// The INI file at `path`. When `createDirectory` is set, a save first creates the file's
    /// missing directories.
    explicit CConfig(std::string path, bool createDirectory = false);
    virtual ~CConfig() = default;

    const std::string& Path() const { return path_; }

    int32_t ReadInt(std::string_view section, std::string_view key, int32_t fallback) const;
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view fallback) const;

    /// False when the file was not written; the old file is then as it was.
    bool WriteString(std::string_view section, std::string_view key, std::string_view text);
    /// Writes `value` as decimal text.
    bool WriteInt(std::string_view section, std::string_view key, int32_t value);
    /// Several writes in order, replacing the file once: all of them or none.
    bool WriteStrings(const std::vector<IniAssignment>& writes);

  private:
    std::string path_;
    bool createDirectory_ = false;
};

}  // namespace zibbo
