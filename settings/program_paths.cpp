// The settings file's location rule, the same on every operating system; each names its folders
// in program_paths_posix.cpp or program_paths_win32.cpp.

#include "settings/program_paths.h"

namespace zibbo {
namespace {

// A function-local static is built on first use, so an override can be set at any point of
// start-up. Empty means no override.
std::string& Override() {
    static std::string path;
    return path;
}

std::string WithoutTrailingSeparators(std::string path, std::string_view separators) {
    // Stopping at one character keeps the root: "/home/u//" becomes "/home/u", but "/" stays "/".
    while (path.size() > 1 && separators.find(path.back()) != std::string_view::npos) {
        path.pop_back();
    }
    return path;
}

// "C:music" is refused because it depends on the drive's current folder; the third character must
// be a separator.
bool IsAbsoluteWindowsPath(std::string_view path) {
    const bool drive = path.size() >= 3 &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                       path[1] == ':' && (path[2] == '\\' || path[2] == '/');
    const bool unc = path.starts_with("\\\\") && path.size() > 2;
    return drive || unc;
}

std::string XdgFolder(const char* variable, const char* home, const char* fallback,
                      const char* name) {
    std::string base;
    // An unset, empty or relative variable falls through to the home folder, which must be
    // absolute as well.
    if (variable != nullptr && variable[0] == '/') {
        base = variable;
    } else if (home != nullptr && home[0] == '/') {
        const std::string root = WithoutTrailingSeparators(home, "/");
        // A root home is replaced by empty text, so the result is "/.config" and not "//.config".
        base = (root == "/" ? "" : root) + fallback;
    } else {
        return {};
    }
    base = WithoutTrailingSeparators(std::move(base), "/");
    return (base == "/" ? "" : base) + "/" + name;
}

std::string WindowsFolder(const char* variable) {
    if (variable == nullptr || !IsAbsoluteWindowsPath(variable)) {
        return {};
    }
    std::string base = WithoutTrailingSeparators(variable, "\\/");
    // Trimming leaves at least one character, so back() is valid here. "C:\" has just been cut to
    // "C:".
    if (base.back() == ':') {
        base.push_back('\\');  // "C:" alone would be the drive's current folder
    }
    if (base.back() != '\\' && base.back() != '/') {
        base.push_back('\\');
    }
    return base + "Blorp Zibbo";
}

}  // namespace

ProgramFolders XdgUserFolders(const char* xdgConfigHome, const char* xdgStateHome,
                              const char* home) {
    ProgramFolders folders;
    folders.userSettings = XdgFolder(xdgConfigHome, home, "/.config", "Fenwright");
    folders.log = XdgFolder(xdgStateHome, home, "/.local/state", "blorp-zibbo");
    folders.separator = '/';
    return folders;
}

ProgramFolders WindowsUserFolders(const char* appData, const char* localAppData) {
    ProgramFolders folders;
    folders.userSettings = WindowsFolder(appData);
    folders.log = WindowsFolder(localAppData);
    folders.separator = '\\';
    return folders;
}

SettingsLocation ChooseSettingsLocation(const ProgramFolders& folders,
                                        const std::function<bool(const std::string&)>& fileExists) {
    const std::string name(kSettingsFileName);
    // Serves both as the portable copy's file and as the fallback to read. A program folder that
    // is known but empty means the root and gives "/Fenwright.ini"; an unset one gives empty text.
    const std::string beside =
        folders.program ? *folders.program + folders.separator + name : std::string();
    // A portable copy never consults `fileExists`, and its folder already exists, so nothing has
    // to be created.
    if (folders.program && folders.programWritable && !folders.programInstalled) {
        return {beside, false, {}};
    }
    SettingsLocation location;
    if (!folders.userSettings.empty()) {
        location.path = folders.userSettings + folders.separator + name;
        location.createDirectory = true;
    }
    const auto exists = [&](const std::string& path) {
        return !path.empty() && fileExists && fileExists(path);
    };
    // The user's file wins once it exists. When no user file can be named, the path is empty and
    // counts as missing, so the file beside the program can still be read although there is
    // nowhere to save.
    if (!exists(location.path) && exists(beside)) {
        location.readPath = beside;
    }
    return location;
}

SettingsLocation SettingsFilePath() {
    // The override is checked first, so the real folders are not even looked up while it is set.
    if (!Override().empty()) {
        return {Override(), false, {}};
    }
    return ChooseSettingsLocation(CurrentProgramFolders(), PathExists);
}

void OverrideSettingsFilePath(std::string path) {
    Override() = std::move(path);
}

std::string LogDirectory() {
    return CurrentProgramFolders().log;
}

}  // namespace zibbo
