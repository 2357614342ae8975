// Windows: the settings file lies beside the executable, and settings paths follow the
// drive-letter rule.

#include <windows.h>

#include <vector>

#include "settings/program_paths.h"
#include "settings/windows_path.h"

namespace zibbo {
namespace {

std::optional<std::string> ExecutablePath() {
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameA(nullptr, buffer.data(), DWORD(buffer.size()));
        if (n == 0) {
            return std::nullopt;
        }
        if (n < buffer.size()) {
            return std::string(buffer.data(), n);
        }
        // Cut to fit: a longer buffer holds the whole path.
        buffer.resize(buffer.size() * 2);
    }
}

std::optional<std::string> ProgramDirectory() {
    const std::optional<std::string> exe = ExecutablePath();
    if (!exe) {
        return std::nullopt;
    }
    const std::size_t slash = exe->find_last_of('\\');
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
    return ResolveWindowsProgramPath(base, path);
}

SettingsLocation ChooseSettingsLocation(const std::optional<std::string>& programDirectory, bool,
                                        const char*, const char*,
                                        const std::function<bool(const std::string&)>&) {
    SettingsLocation location;
    if (programDirectory) {
        location.path = *programDirectory + "\\" + std::string(kSettingsFileName);
    }
    return location;
}

SettingsLocation SettingsFilePath() {
    if (!Override().empty()) {
        SettingsLocation location;
        location.path = Override();
        return location;
    }
    return ChooseSettingsLocation(ProgramDirectory(), true, nullptr, nullptr);
}

void OverrideSettingsFilePath(std::string path) {
    Override() = std::move(path);
}

}  // namespace zibbo
