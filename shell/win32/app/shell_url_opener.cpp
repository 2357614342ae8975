#include "shell/win32/app/shell_url_opener.h"

#include <shellapi.h>

#include "platform/win32/utf16.h"

namespace zibbo::win32 {

namespace {

bool ShellOpen(HWND owner, const std::string& what) {
    const std::wstring wide = Utf8ToWide(what);
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(owner, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
}

}  // namespace

bool ShellUrlOpener::Open(const std::string& url) {
    return url.rfind("https://", 0) == 0 && ShellOpen(owner_, url);
}

bool ShellUrlOpener::OpenLocalFile(const std::string& path) {
    // Only a file that is there: a folder or a missing name would let the shell guess.
    const DWORD attributes = GetFileAttributesW(Utf8ToWide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return false;
    }
    return ShellOpen(owner_, path);
}

}  // namespace zibbo::win32
