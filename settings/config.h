#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/ini_file.h"
#include "settings/program_paths.h"

namespace zibbo {

/// The accessor of the settings file, made for one pass over it (LoadSettings, SaveSettings).
/// The first reading reads the file once and later readings answer from that text, so one pass
/// sees one version of the file; a write reads the file afresh and replaces it, and the readings
/// after it see what was written.
class CConfig {
  public:
    /// The settings file of this process (see SettingsFilePath).
    CConfig();
    /// The INI file at `path`. When `createDirectory` is set, a save first creates the file's
    /// missing directories.
    explicit CConfig(std::string path, bool createDirectory = false);
    /// Reads `location.ReadPath()` and saves to `location.path`; after the first successful save
    /// it reads that file too.
    explicit CConfig(SettingsLocation location);
    virtual ~CConfig() = default;

    /// The file that saves replace.
    const std::string& Path() const { return location_.path; }

    int32_t ReadInt(std::string_view section, std::string_view key, int32_t fallback) const;
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view fallback) const;

    /// False when the file was not written; the old file is then as it was.
    bool WriteString(std::string_view section, std::string_view key, std::string_view text);
    /// Writes `value` as decimal text.
    bool WriteInt(std::string_view section, std::string_view key, int32_t value);
    /// Several writes in order, replacing the file once: all of them or none. When the save goes
    /// to a file that does not exist yet while the settings were read from another one, the new
    /// file starts as a copy of the one read.
    bool WriteStrings(const std::vector<IniAssignment>& writes);

  private:
    const std::optional<std::string>& Text() const;

    SettingsLocation location_;
    mutable bool loaded_ = false;
    mutable std::optional<std::string> text_;
};

}  // namespace zibbo
