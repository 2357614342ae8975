#pragma once

// Opening web pages and local files in the user's browser, behind a seam: the program installs
// the desktop's opener, tests install one that records the addresses.

#include <string>
#include <vector>

namespace zibbo {

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    /// Opens an https:// or file:// address; false when the desktop could not.
    virtual bool Open(const std::string& url) = 0;
};

/// Opens addresses with the desktop's default browser (QDesktopServices).
class DesktopUrlOpener : public UrlOpener {
  public:
    bool Open(const std::string& url) override;
};

/// Remembers every address and opens nothing.
class RecordingUrlOpener : public UrlOpener {
  public:
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

/// Makes OpenUrl use `opener` (kept alive by the caller); nullptr restores the desktop's.
void InstallUrlOpener(UrlOpener* opener);

/// Opens `url` through the installed opener.
bool OpenUrl(const std::string& url);

}  // namespace zibbo
