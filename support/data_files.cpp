#include "support/data_files.h"

#include <sys/stat.h>

namespace zibbo {

std::vector<std::string> DataDirectories(const std::string& programDirectory) {
    std::vector<std::string> dirs;
    if (!programDirectory.empty()) {
        dirs.push_back(programDirectory + "/../share/blorp-zibbo");
        dirs.push_back(programDirectory);
    }
#ifdef ZIBBO_SOURCE_DIR
    // A build tree runs the program before anything is installed.
    dirs.push_back(std::string(ZIBBO_SOURCE_DIR) + "/support");
    dirs.push_back(ZIBBO_SOURCE_DIR);
#endif
    return dirs;
}

std::string FindDataFile(const std::string& relative, const std::string& programDirectory) {
    for (const std::string& dir : DataDirectories(programDirectory)) {
        const std::string path = dir + "/" + relative;
        struct stat st {};
        if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            return path;
        }
    }
    return {};
}

}  // namespace zibbo
