/*
 * Builds candidate paths from the program's own directory and tests them on disk, so a non-empty
 * result names something that was a regular file at that moment. Data files are sought through an
 * ordered list of directories, a helper program at one path only.
 */
#include "support/data_files.h"

#include <filesystem>
#include <system_error>

#include "support/utf8_path.h"

namespace zibbo {

namespace {

bool IsRegularFile(const std::string& path) {
    // With the error_code overload a failed lookup counts as "not there" instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(PathFromUtf8(path), error);
}

}  // namespace

std::vector<std::string> DataDirectories(const std::string& programDirectory) {
    if (programDirectory.empty()) {
        return {};
    }
    // Beside the program first: a program unpacked into one folder with its files.
    return {programDirectory, programDirectory + "/../share/blorp-zibbo"};
}

std::string FindDataFile(const std::string& relative, const std::string& programDirectory) {
    for (const std::string& dir : DataDirectories(programDirectory)) {
        const std::string path = dir + "/" + relative;
        if (IsRegularFile(path)) {
            // Folds the ".." textually: /opt/z/bin/../share/blorp-zibbo/a.html becomes
            // /opt/z/share/blorp-zibbo/a.html.
            return Utf8FromPath(PathFromUtf8(path).lexically_normal());
        }
    }
    return {};
}

std::string FindProgramBeside(const std::string& name, const std::string& programDirectory) {
    if (programDirectory.empty() || name.empty()) {
        return {};
    }
#ifdef _WIN32
    const std::string path = programDirectory + "\\" + name + ".exe";
#else
    const std::string path = programDirectory + "/" + name;
#endif
    return IsRegularFile(path) ? path : std::string();
}

}  // namespace zibbo
