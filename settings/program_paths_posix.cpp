// Linux: the executable's folder from /proc, the user's folders from the XDG variables.

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "settings/program_paths.h"

namespace zibbo {
namespace {

std::optional<std::string> ExecutablePath() {
    std::vector<char> buffer(4096);
    for (;;) {
        // readlink adds no terminator and cuts a long path silently. A result that fills the
        // buffer may therefore be incomplete, and is fetched again into one twice the size.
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
    // An executable directly in / gives empty text, which is a known folder and differs from
    // nullopt, the failure result.
    const std::size_t slash = exe->rfind('/');
    if (slash == std::string::npos) {
        return std::nullopt;
    }
    return exe->substr(0, slash);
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
        // The backslash is converted before this test, so a mixed run such as "\/" also becomes a
        // single '/'.
        if (c == '/' && !result.empty() && result.back() == '/') {
            continue;
        }
        result.push_back(c);
    }
    return result;
}

bool PathExists(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link whose target is gone counts as missing.
    return ::stat(path.c_str(), &st) == 0;
}

ProgramFolders CurrentProgramFolders() {
    const char* home = std::getenv("HOME");
    // Without HOME the password database supplies the folder. Its text lives in storage that a
    // later lookup may overwrite, so it is used straight away.
    if (home == nullptr || home[0] == '\0') {
        const passwd* entry = ::getpwuid(::getuid());
        home = entry != nullptr ? entry->pw_dir : nullptr;
    }
    ProgramFolders folders =
        XdgUserFolders(std::getenv("XDG_CONFIG_HOME"), std::getenv("XDG_STATE_HOME"), home);
    folders.program = ProgramDirectory();
    // Binding the temporary to a const reference keeps it alive to the end of the function.
    const std::string& dir = folders.program.value_or("");
    // Making a file in a directory needs both write and search permission. Empty text stands for
    // the root here.
    folders.programWritable =
        folders.program && ::access(dir.empty() ? "/" : dir.c_str(), W_OK | X_OK) == 0;
    return folders;
}

}  // namespace zibbo
