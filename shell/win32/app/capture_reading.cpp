/*
 * Saves a capture as a temporary picture, runs the reader tool on it and returns what the tool
 * prints, and separately gathers the system and screen lines for a report. The reading goes in one
 * direction: picture file, child process, pipe, text. A step that fails early returns a bracketed
 * sentence in place of the reading, so the caller gets text to show either way. Local owners close
 * the handles and delete the picture on every return path.
 */
#include "shell/win32/app/capture_reading.h"

#include <array>
#include <atomic>

#include "platform/win32/utf16.h"
#include "vision/image_file.h"

namespace zibbo::win32 {

namespace {

// Both null and INVALID_HANDLE_VALUE count as "nothing to close". Copying is deleted because two
// owners would close the same handle twice.
struct HandleCloser {
    HANDLE handle = nullptr;
    HandleCloser() = default;
    HandleCloser(const HandleCloser&) = delete;
    HandleCloser& operator=(const HandleCloser&) = delete;
    ~HandleCloser() {
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
        }
    }
};

/// A file name of its own in the user's temporary folder, deleted when this goes.
class TemporaryPicture {
  public:
    TemporaryPicture() {
        // The process id separates running programs and the atomic counter separates threads: the
        // first picture of process 1234 is blorp-zibbo-capture-1234-1.png.
        static std::atomic<unsigned> counter{0};
        std::array<wchar_t, MAX_PATH + 1> dir{};
        const DWORD n = GetTempPathW(DWORD(dir.size()), dir.data());
        // GetTempPathW returns 0 on failure and the needed size when the buffer is too small; in
        // both cases the path stays empty, which the caller must check.
        if (n > 0 && n < dir.size()) {
            path_ = std::wstring(dir.data(), n) + L"blorp-zibbo-capture-" +
                    std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter) +
                    L".png";
        }
    }
    TemporaryPicture(const TemporaryPicture&) = delete;
    TemporaryPicture& operator=(const TemporaryPicture&) = delete;
    ~TemporaryPicture() {
        if (!path_.empty()) {
            DeleteFileW(path_.c_str());
        }
    }
    const std::wstring& Path() const { return path_; }

  private:
    std::wstring path_;
};

}  // namespace

// The same reading the assistant does, run as the tool a user would run on the saved picture:
// our own program, with its arguments quoted and no command interpreter.
std::string ReadCaptureWithTool(const std::string& tool, const Image& capture) {
    if (tool.empty()) {
        return "(zibbo-read is not installed beside the program)";
    }
    // Declared before the handle owners, so it is destroyed after them and the file exists for as
    // long as the tool is being read.
    const TemporaryPicture picture;
    if (picture.Path().empty()) {
        return "(no temporary folder for the reading)";
    }
    const std::string png = WideToUtf8(picture.Path());
    if (!WriteImageFile(png, capture)) {
        return "(the capture could not be written for the reading)";
    }
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HandleCloser readEnd;
    HandleCloser writeEnd;
    // Both ends are created inheritable; the reading end is then taken back so that the child
    // inherits only the writing one.
    if (!CreatePipe(&readEnd.handle, &writeEnd.handle, &inherit, 0) ||
        !SetHandleInformation(readEnd.handle, HANDLE_FLAG_INHERIT, 0)) {
        return "(no pipe for the reading)";
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd.handle;
    startup.hStdError = writeEnd.handle;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    // CreateProcessW may write into its command line, hence a modifiable string. The quotes keep
    // paths with spaces as single arguments.
    std::wstring command = L"\"" + Utf8ToWide(tool) + L"\" \"" + picture.Path() + L"\"";
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &process)) {
        return "(zibbo-read is not available: error " + std::to_string(GetLastError()) + ")";
    }
    HandleCloser processHandle;
    processHandle.handle = process.hProcess;
    CloseHandle(process.hThread);
    // While this process held a writing end, the pipe would never report its closing and the loop
    // below would run into its time limit. The null keeps the owner from closing the handle again.
    CloseHandle(writeEnd.handle);  // the tool holds the only writing end now
    writeEnd.handle = nullptr;

    std::string out;
    const DWORD started = GetTickCount();
    for (;;) {
        DWORD available = 0;
        // Peeking first keeps ReadFile from blocking on an empty pipe, so the time limit can be
        // checked.
        if (!PeekNamedPipe(readEnd.handle, nullptr, 0, nullptr, &available, nullptr)) {
            break;  // the tool has ended and its end of the pipe is closed
        }
        if (available > 0) {
            std::string chunk(available, '\0');
            DWORD got = 0;
            if (!ReadFile(readEnd.handle, chunk.data(), available, &got, nullptr)) {
                break;
            }
            out.append(chunk, 0, got);
        } else if (GetTickCount() - started > 5000) {
            TerminateProcess(process.hProcess, 1);
            return "(zibbo-read did not answer within 5 s)";
        } else {
            Sleep(20);
        }
    }
    // The pipe can close shortly before the process ends; this gives it up to 1 s before the
    // picture is deleted.
    WaitForSingleObject(process.hProcess, 1000);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ')) {
        out.pop_back();
    }
    // The tool names the file first; the temporary path says nothing to the reader of the report.
    const auto at = out.find(png);
    if (at != std::string::npos) {
        out.replace(at, png.size(), "game-window.png");
    }
    return out;
}

std::vector<std::string> DesktopFacts() {
    std::vector<std::string> lines;
    // RtlGetVersion tells the truth whatever the manifest says; wine also names itself.
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    OSVERSIONINFOW version{};
    // RtlGetVersion requires the size to be filled in before the call.
    version.dwOSVersionInfoSize = sizeof(version);
    if (ntdll != nullptr) {
        if (const auto get = reinterpret_cast<RtlGetVersionFn>(
                reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")))) {
            get(&version);
        }
        using WineVersionFn = const char*(CDECL*)();
        // Wine's ntdll exports this function and Windows' does not, so the line appears only under
        // Wine.
        if (const auto wine = reinterpret_cast<WineVersionFn>(
                reinterpret_cast<void*>(GetProcAddress(ntdll, "wine_get_version")))) {
            lines.push_back(std::string("wine: ") + wine());
        }
    }
    lines.push_back("system: Windows " + std::to_string(version.dwMajorVersion) + "." +
                    std::to_string(version.dwMinorVersion) + " build " +
                    std::to_string(version.dwBuildNumber));
    if (HDC screen = GetDC(nullptr)) {
        lines.push_back("screen DPI: " + std::to_string(GetDeviceCaps(screen, LOGPIXELSX)) + " x " +
                        std::to_string(GetDeviceCaps(screen, LOGPIXELSY)));
        ReleaseDC(nullptr, screen);
    }
    return lines;
}

}  // namespace zibbo::win32
