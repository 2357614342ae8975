#pragma once

#include "support/url_opener.h"

namespace zibbo {

/// Opens addresses and local files with the desktop's default browser (QDesktopServices). A local
/// file becomes a file:// address by QUrl::fromLocalFile, so any character of its path survives.
class DesktopUrlOpener : public UrlOpener {
  public:
    bool Open(const std::string& url) override;
    bool OpenLocalFile(const std::string& path) override;
};

}  // namespace zibbo
