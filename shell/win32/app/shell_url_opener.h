#pragma once

// The Windows desktop's page opener: the user's browser through the shell. Only https://
// addresses are opened, so a text from elsewhere (a settings file, a news file) can never start
// a program through ShellExecute.

#include <windows.h>

#include <string>

#include "support/url_opener.h"

namespace zibbo::win32 {

class ShellUrlOpener final : public UrlOpener {
  public:
    /// `owner`: the window any message of the shell belongs to (may be null).
    explicit ShellUrlOpener(HWND owner = nullptr) : owner_(owner) {}
    void SetOwner(HWND owner) { owner_ = owner; }

    bool Open(const std::string& url) override;
    bool OpenLocalFile(const std::string& path) override;

  private:
    HWND owner_;
};

}  // namespace zibbo::win32
