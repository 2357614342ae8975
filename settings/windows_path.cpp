/*
 * Splits Windows paths into drive, folder, name and extension, and joins them again to place a
 * relative settings path under a base folder. Splitting and joining work on text alone and never
 * touch the disk.
 */
#include "settings/windows_path.h"

#include <algorithm>

namespace zibbo {

WindowsPathParts SplitWindowsPath(std::string_view path) {
    WindowsPathParts parts;
    if (path.size() >= 2 && path[1] == ':') {
        parts.drive = std::string(path.substr(0, 2));
        path.remove_prefix(2);
    }
    const std::size_t slash = path.find_last_of("\\/");
    if (slash != std::string_view::npos) {
        // The folder keeps its last separator. Removing it from the text first means a dot in a
        // folder name, as in "v1.2\start", is not taken for an extension.
        parts.dir = std::string(path.substr(0, slash + 1));
        path.remove_prefix(slash + 1);
    }
    const std::size_t dot = path.rfind('.');
    if (dot != std::string_view::npos) {
        parts.ext = std::string(path.substr(dot));
        path = path.substr(0, dot);
    }
    parts.name = std::string(path);
    return parts;
}

std::string JoinWindowsPath(const WindowsPathParts& parts) {
    std::string out;
    if (!parts.drive.empty()) {
        // Only the first character is used, so "C" and "C:" both give "C:".
        out += parts.drive.substr(0, 1);
        out += ':';
    }
    if (!parts.dir.empty()) {
        out += parts.dir;
        if (out.back() != '\\' && out.back() != '/') {
            out += '\\';
        }
    }
    out += parts.name;
    if (!parts.ext.empty()) {
        if (parts.ext.front() != '.') {
            out += '.';
        }
        out += parts.ext;
    }
    return out;
}

std::string ResolveWindowsProgramPath(std::string_view base, std::string_view path) {
    const WindowsPathParts file = SplitWindowsPath(path);
    if (!file.drive.empty()) {
        return std::string(path);
    }
    // Each erase shrinks the text, so the loop ends; a run of any length becomes one '\'.
    std::string dir(base);
    std::replace(dir.begin(), dir.end(), '/', '\\');
    // Added before runs are collapsed, so "C:\" does not end in two. It also makes the base's last
    // folder part of `dir`, not a file name.
    dir += '\\';
    for (std::size_t at = dir.find("\\\\"); at != std::string::npos; at = dir.find("\\\\")) {
        dir.erase(at, 1);
    }
    const WindowsPathParts home = SplitWindowsPath(dir);
    // For base "C:\Fw" and "sounds/start.wav" the folders "\Fw\" and "sounds/" join into
    // "C:\Fw\sounds/start.wav".
    return JoinWindowsPath({home.drive, home.dir + file.dir, file.name, file.ext});
}

}  // namespace zibbo
