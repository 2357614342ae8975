#pragma once

// Opening web pages and local files in the user's browser, behind a seam: each shell passes the
// desktop's opener, tests pass one that records what it was asked to open.

#include <string>
#include <vector>

namespace zibbo {

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    /// Opens an https:// address; false when the desktop could not.
    virtual bool Open(const std::string& url) = 0;
    /// Opens the local file at `path` (an absolute path, taken as it is: blanks, '%' and '#' are
    /// part of the name); false when the desktop could not.
    virtual bool OpenLocalFile(const std::string& path) = 0;
};

/// Remembers every address and file and opens nothing; `succeed` is what it answers.
class RecordingUrlOpener : public UrlOpener {
  public:
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return succeed;
    }
    bool OpenLocalFile(const std::string& path) override {
        openedFiles.push_back(path);
        return succeed;
    }
    std::vector<std::string> opened;
    std::vector<std::string> openedFiles;
    bool succeed = true;
};

}  // namespace zibbo
