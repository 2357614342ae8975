#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zibbo {

/// The directory of the running executable, without a trailing '/' (for /opt/fw/fenwright it is
/// /opt/fw; for an executable in / it is the empty text). Empty when it cannot be found.
std::string GetProgramDirectory();

/// Turns a path from the settings (such as `SoundFile`) into one to open: an absolute path
/// (starting with '/') is returned unchanged; any other is taken relative to `base`, with '\'
/// turned into '/' and runs of '/' made one, so that "sounds\start.wav" written on Windows
/// resolves to base/sounds/start.wav.
std::string ResolveProgramPath(std::string_view base, std::string_view path);

/// The settings file's name.
inline constexpr std::string_view kSettingsFileName = "Fenwright.ini";

/// Where the settings are read from and saved to, and whether the save's directory may be
/// created when it is missing.
struct SettingsLocation {
    std::string path;  // where saves go; also read when `readPath` is empty
    bool createDirectory = false;
    std::string readPath;  // the file to read until the first save, when it is not `path`

    /// The file the settings are read from.
    const std::string& ReadPath() const { return readPath.empty() ? path : readPath; }
};

/// The choice behind SettingsFilePath, given its inputs. With a known, writable program
/// directory the file is `programDirectory`/Fenwright.ini. Otherwise saves go to the user's file,
/// `xdgConfigHome`/Fenwright/Fenwright.ini when that is an absolute path, else
/// `home`/.config/Fenwright/Fenwright.ini, with the Fenwright directory created on the first
/// save; it is also the file read, except that while it does not exist a Fenwright.ini that
/// `fileExists` finds in the program directory is read instead (one unpacked or copied there
/// with the program). Empty save path when no user file can be named.
SettingsLocation ChooseSettingsLocation(
    const std::optional<std::string>& programDirectory, bool programDirectoryWritable,
    const char* xdgConfigHome, const char* home,
    const std::function<bool(const std::string&)>& fileExists = nullptr);

/// The settings file of this process: the override when one is set, else the choice above for
/// the running executable, $XDG_CONFIG_HOME and $HOME (or the password database's home).
SettingsLocation SettingsFilePath();

/// Makes SettingsFilePath() return `path` (tests, tools); an empty path restores the default.
void OverrideSettingsFilePath(std::string path);

}  // namespace zibbo
