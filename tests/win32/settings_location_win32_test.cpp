// The settings location on Windows, under wine: the shared rule's tables, and the folders this
// process finds (its own, writable, folder; %APPDATA% and %LOCALAPPDATA%).

#include <windows.h>

#include <filesystem>
#include <string>

#include "platform/win32/utf16.h"
#include "settings/config.h"
#include "support/log_file.h"
#include "tests/contract/settings_location_cases.h"

namespace zibbo {
namespace {

namespace fs = std::filesystem;
using win32::Utf8ToWide;
using win32::WideToUtf8;

/// Sets an environment variable for the length of a scope.
class ScopedVariable {
  public:
    ScopedVariable(const wchar_t* name, const std::wstring& value) : name_(name) {
        wchar_t old[32768];
        const DWORD n = GetEnvironmentVariableW(name, old, 32768);
        had_ = n > 0 && n < 32768;
        if (had_) {
            old_.assign(old, n);
        }
        SetEnvironmentVariableW(name, value.c_str());
    }
    ~ScopedVariable() { SetEnvironmentVariableW(name_, had_ ? old_.c_str() : nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const wchar_t* name_;
    std::wstring old_;
    bool had_ = false;
};

fs::path FreshFolder(const std::wstring& name) {
    const fs::path dir =
        fs::temp_directory_path() / (name + std::to_wstring(GetCurrentProcessId()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(SettingsLocationWin32, APortableCopyKeepsItsSettingsBesideTheExecutable) {
    // The test's own folder is writable, as an unpacked portable copy's is.
    const ProgramFolders folders = CurrentProgramFolders();
    ASSERT_TRUE(folders.program.has_value());
    EXPECT_TRUE(folders.programWritable);
    EXPECT_EQ(SettingsFilePath().path, *folders.program + "\\Fenwright.ini");
    EXPECT_EQ(folders.separator, '\\');
}

TEST(SettingsLocationWin32, UserFoldersComeFromAppDataAndLocalAppData) {
    const fs::path root = FreshFolder(L"zibbo-Jürgen-");
    const ScopedVariable appData(L"APPDATA", (root / L"Roaming").wstring());
    const ScopedVariable localAppData(L"LOCALAPPDATA", (root / L"Local").wstring());
    const ProgramFolders folders = CurrentProgramFolders();
    EXPECT_EQ(Utf8ToWide(folders.userSettings), (root / L"Roaming" / L"Blorp Zibbo").wstring());
    EXPECT_EQ(Utf8ToWide(folders.log), (root / L"Local" / L"Blorp Zibbo").wstring());
    EXPECT_EQ(Utf8ToWide(LogDirectory()), (root / L"Local" / L"Blorp Zibbo").wstring());
    // The log file itself follows the same rule.
    EXPECT_EQ(Utf8ToWide(ProcessLogPath()),
              (root / L"Local" / L"Blorp Zibbo" / L"blorp-zibbo.log").wstring());
    fs::remove_all(root);
}

// An installed copy: its folder cannot be written, and the Fenwright.ini installed with it is
// read until the first save copies it into %APPDATA%\Blorp Zibbo, whose folder that save makes
// (in a user folder with a name outside ASCII).
TEST(SettingsLocationWin32, AnInstalledCopySavesIntoAppData) {
    const fs::path root = FreshFolder(L"zibbo-Jürgen-");
    const fs::path program = root / L"Program Files" / L"Blorp Zibbo";
    fs::create_directories(program);
    {
        FILE* shipped = _wfopen((program / L"Fenwright.ini").c_str(), L"wb");
        ASSERT_NE(shipped, nullptr);
        fputs("[SPEED]\r\nPlaySpeed:=7\r\n", shipped);
        fclose(shipped);
    }
    ProgramFolders folders =
        WindowsUserFolders(WideToUtf8((root / L"Roaming").wstring()).c_str(), nullptr);
    folders.program = WideToUtf8(program.wstring());
    folders.programWritable = false;

    CConfig config(ChooseSettingsLocation(folders, PathExists));
    EXPECT_EQ(config.ReadInt("SPEED", "PlaySpeed:", 4), 7);
    EXPECT_TRUE(config.WriteInt("GAME PLAY", "rainbow:", 1));
    const fs::path saved = root / L"Roaming" / L"Blorp Zibbo" / L"Fenwright.ini";
    EXPECT_TRUE(fs::exists(saved));
    EXPECT_EQ(Utf8ToWide(config.Path()), saved.wstring());

    const CConfig next(ChooseSettingsLocation(folders, PathExists));
    EXPECT_EQ(next.ReadInt("SPEED", "PlaySpeed:", 4), 7);
    EXPECT_EQ(next.ReadInt("GAME PLAY", "rainbow:", 0), 1);
    fs::remove_all(root);
}

}  // namespace
}  // namespace zibbo
