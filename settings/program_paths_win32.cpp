// Windows: the executable's folder from the module, the user's folders from %APPDATA% and
// %LOCALAPPDATA%, and settings paths that follow the drive-letter rule.

#include <windows.h>

#include <vector>

#include "platform/win32/utf16.h"
#include "settings/program_paths.h"
#include "settings/windows_path.h"

namespace zibbo {
namespace {

using win32::Utf8ToWide;
using win32::WideToUtf8;

std::optional<std::string> ProgramDirectory() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
        if (n == 0) {
            return std::nullopt;
        }
        if (n < buffer.size()) {
            const std::wstring exe(buffer.data(), n);
            const std::size_t slash = exe.find_last_of(L"\\/");
            if (slash == std::wstring::npos) {
                return std::nullopt;
            }
            return WideToUtf8(exe.substr(0, slash));
        }
        // Cut to fit: a longer buffer holds the whole path.
        buffer.resize(buffer.size() * 2);
    }
}

/// Whether a file can be made in `dir`. The folder's attributes and access lists do not say it
/// reliably (a read-only attribute on a folder means nothing, Program Files refuses ordinary
/// users), so a file with a fresh unique name is made there and deleted again.
bool FolderWritable(const std::string& dir) {
    wchar_t probe[MAX_PATH + 16] = L"";
    if (GetTempFileNameW(Utf8ToWide(dir).c_str(), L"bz", 0, probe) == 0) {
        return false;
    }
    DeleteFileW(probe);
    return true;
}

std::optional<std::string> Environment(const wchar_t* name) {
    const DWORD n = GetEnvironmentVariableW(name, nullptr, 0);
    if (n == 0) {
        return std::nullopt;
    }
    std::wstring value(n, L'\0');
    const DWORD written = GetEnvironmentVariableW(name, value.data(), n);
    if (written == 0 || written >= n) {
        return std::nullopt;
    }
    value.resize(written);
    return WideToUtf8(value);
}

}  // namespace

std::string GetProgramDirectory() {
    return ProgramDirectory().value_or("");
}

std::string ResolveProgramPath(std::string_view base, std::string_view path) {
    return ResolveWindowsProgramPath(base, path);
}

bool PathExists(const std::string& path) {
    return GetFileAttributesW(Utf8ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

ProgramFolders CurrentProgramFolders() {
    const std::optional<std::string> appData = Environment(L"APPDATA");
    const std::optional<std::string> localAppData = Environment(L"LOCALAPPDATA");
    ProgramFolders folders = WindowsUserFolders(appData ? appData->c_str() : nullptr,
                                                localAppData ? localAppData->c_str() : nullptr);
    folders.program = ProgramDirectory();
    folders.programWritable = folders.program && FolderWritable(*folders.program);
    folders.programInstalled =
        folders.program && PathExists(*folders.program + '\\' + std::string(kSetupUninstallerName));
    return folders;
}

}  // namespace zibbo
