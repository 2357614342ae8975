#include "settings/program_paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace zibbo {
namespace {

std::optional<std::string> ExecutablePath() {
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) {
            return std::nullopt;
        }
        if (static_cast<std::size_t>(n) < buffer.size()) {
            return std::string(buffer.data(), static_cast<std::size_t>(n));
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::optional<std::string> ProgramDirectory() {
    const std::optional<std::string> exe = ExecutablePath();
    if (!exe) {
        return std::nullopt;
    }
    const std::size_t slash = exe->rfind('/');
    if (slash == std::string::npos) {
        return std::nullopt;
    }
    return exe->substr(0, slash);
}

std::string& Override() {
    static std::string path;
    return path;
}

}  // namespace

std::string GetProgramDirectory() {
    return ProgramDirectory().value_or("");
}

std::string ResolveProgramPath(std::string_view base, std::string_view path) {
    if (path.starts_with('/')) {
        return std::string(path);
    }
    std::string joined;
    joined.reserve(base.size() + path.size() + 1);
    joined.append(base);
    joined.push_back('/');
    joined.append(path);
    std::string result;
    result.reserve(joined.size());
    for (char c : joined) {
        if (c == '\\') {
            c = '/';
        }
        if (c == '/' && !result.empty() && result.back() == '/') {
            continue;
        }
        result.push_back(c);
    }
    return result;
}

namespace {

std::string UserSettingsPath(const char* xdgConfigHome, const char* home) {
    // XDG base directory rules: ignore a relative $XDG_CONFIG_HOME.
    std::string config;
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') {
        config = xdgConfigHome;
    } else if (home != nullptr && home[0] == '/') {
        config = std::string(home) + "/.config";
    } else {
        return {};
    }
    while (config.size() > 1 && config.back() == '/') {
        config.pop_back();
    }
    return config + "/Fenwright/" + std::string(kSettingsFileName);
}

}  // namespace

SettingsLocation ChooseSettingsLocation(const std::optional<std::string>& programDirectory,
                                        bool programDirectoryWritable, const char* xdgConfigHome,
                                        const char* home,
                                        const std::function<bool(const std::string&)>& fileExists) {
    const std::string beside =
        programDirectory ? *programDirectory + "/" + std::string(kSettingsFileName) : "";
    if (programDirectory && programDirectoryWritable) {
        return {beside, false, {}};
    }
    SettingsLocation location{UserSettingsPath(xdgConfigHome, home), true, {}};
    if (location.path.empty()) {
        location.createDirectory = false;
    }
    const auto exists = [&](const std::string& path) {
        return !path.empty() && fileExists && fileExists(path);
    };
    if (!exists(location.path) && exists(beside)) {
        location.readPath = beside;
    }
    return location;
}

SettingsLocation SettingsFilePath() {
    if (!Override().empty()) {
        return {Override(), false, {}};
    }
    const std::optional<std::string> dir = ProgramDirectory();
    const bool writable = dir && ::access(dir->empty() ? "/" : dir->c_str(), W_OK | X_OK) == 0;
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        const passwd* entry = ::getpwuid(::getuid());
        home = entry != nullptr ? entry->pw_dir : nullptr;
    }
    // Anything in the file's place counts: what cannot be read then gives the defaults, and is
    // never skipped over for the other file.
    const auto exists = [](const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0;
    };
    return ChooseSettingsLocation(dir, writable, std::getenv("XDG_CONFIG_HOME"), home, exists);
}

void OverrideSettingsFilePath(std::string path) {
    Override() = std::move(path);
}

}  // namespace zibbo
