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

/// The uninstaller the Windows setup program puts beside the program it installs
/// (packaging/windows/): a folder that holds it is an installed copy, not a portable one.
inline constexpr std::string_view kSetupUninstallerName = "uninstall.exe";

/// The separator of the paths the program builds.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

/// Where the settings are read from and saved to, and whether the save's directory may be
/// created when it is missing.
struct SettingsLocation {
    std::string path;  // where saves go; also read when `readPath` is empty
    bool createDirectory = false;
    std::string readPath;  // the file to read until the first save, when it is not `path`

    /// The file the settings are read from.
    const std::string& ReadPath() const { return readPath.empty() ? path : readPath; }
};

/// The folders the settings file and the log may live in. Each operating system names its own
/// (XdgUserFolders, WindowsUserFolders); the choice between them is one rule for all.
struct ProgramFolders {
    std::optional<std::string> program;  // the executable's folder
    bool programWritable = false;
    // Installed by a setup program, which owns the folder and removes it on uninstall: the
    // settings go to the user's folder even when the program folder may be written (a per-user
    // install under %LOCALAPPDATA%\Programs).
    bool programInstalled = false;
    std::string userSettings;  // the user's own settings folder; empty when none can be named
    std::string log;           // the log's folder; empty when none can be named
    char separator = kPathSeparator;
};

/// Linux: the settings in $XDG_CONFIG_HOME/Fenwright (else ~/.config/Fenwright), the log in
/// $XDG_STATE_HOME/blorp-zibbo (else ~/.local/state/blorp-zibbo). Relative or empty variables
/// are ignored, as the XDG base directory rules say. `program` is left unset.
ProgramFolders XdgUserFolders(const char* xdgConfigHome, const char* xdgStateHome,
                              const char* home);

/// Windows: the settings in %APPDATA%\Blorp Zibbo, the log in %LOCALAPPDATA%\Blorp Zibbo; a
/// variable that is not an absolute path (drive or UNC) names no folder. `program` is left
/// unset.
ProgramFolders WindowsUserFolders(const char* appData, const char* localAppData);

/// The choice behind SettingsFilePath, given its inputs. With a known, writable program folder
/// that no setup program installed, the file is Fenwright.ini there (a portable copy). Otherwise
/// saves go to the user's file, Fenwright.ini in `userSettings`, created on the first save; it is
/// also the file read, except that while it does not exist a Fenwright.ini that `fileExists` finds
/// in the program folder is read instead (one installed or unpacked with the program), so the
/// first save copies it.
/// Empty save path when no user file can be named.
SettingsLocation ChooseSettingsLocation(
    const ProgramFolders& folders,
    const std::function<bool(const std::string&)>& fileExists = nullptr);

/// The folders of this process: the executable's, whether it may be written, and the user's
/// folders from the environment.
ProgramFolders CurrentProgramFolders();

/// Whether anything (file, folder, device) is at `path`: what cannot be read as settings then
/// gives the defaults, and is never skipped over for the other file.
bool PathExists(const std::string& path);

/// The folder of the program's log (see XdgUserFolders and WindowsUserFolders); empty when the
/// environment names none. It is not created here.
std::string LogDirectory();

/// The settings file of this process: the override when one is set, else the choice above for
/// CurrentProgramFolders().
SettingsLocation SettingsFilePath();

/// Makes SettingsFilePath() return `path` (tests, tools); an empty path restores the default.
void OverrideSettingsFilePath(std::string path);

}  // namespace zibbo
