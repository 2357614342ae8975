// What only the Windows build does: absolute-move normalisation over the virtual desktop, captures
// shown in place, the settings file beside the executable, and paths with drive letters.

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/win32/absolute_move.h"
#include "platform/win32/win32_screen_pixels.h"
#include "settings/config.h"
#include "settings/file_bytes.h"
#include "settings/program_paths.h"
#include "settings/program_settings.h"
#include "settings/settings_file.h"

namespace zibbo {
namespace {

// Each case is checked with EXPECT and names its layout and point, so one wrong value does not
// hide the others.
TEST(AbsoluteMoveTest, NormalisesOverTheVirtualDesktopAndTruncates) {
    struct Case {
        const char* layout;
        Point screen;
        win32::VirtualDesktop desktop;
        Point sent;
    };
    // A desktop is given as its origin, then its size. The origin turns negative once a monitor
    // lies left of or above the primary.
    const win32::VirtualDesktop single{{0, 0}, {1920, 1080}};
    // A second 1920 x 1080 monitor left of the primary.
    const win32::VirtualDesktop left{{-1920, 0}, {3840, 1080}};
    // A 2560 x 1440 monitor above and left of a 1920 x 1080 primary, bottoms not aligned.
    const win32::VirtualDesktop aboveLeft{{-2560, -1440}, {4480, 2520}};
    // Each coordinate is its offset from the desktop's origin times 65535 / (size - 1), cut to a
    // whole number and clamped to 0..65535. Dividing by size - 1 puts the last pixel exactly on
    // 65535. Point (1, 1) on 1600 x 1000 gives 40.98 and 65.6, sent as 40 and 65. With the left
    // monitor, x = 0 is 1920 pixels from the origin: 1920 * 65535 / 3839 = 32776.03, sent as
    // 32776.
    const Case cases[] = {
        {"single",
         {959, 539},
         single,
         {int32_t(65535.0 / 1919 * 959), int32_t(65535.0 / 1079 * 539)}},
        {"single", {959, 539}, single, {32750, 32737}},
        {"single", {0, 0}, single, {0, 0}},
        {"single, far corner", {1919, 1079}, single, {65535, 65535}},
        {"single, smaller", {1, 1}, {{0, 0}, {1600, 1000}}, {40, 65}},
        {"left: primary's origin is mid-desktop", {0, 0}, left, {32776, 0}},
        {"left: last pixel of the left monitor", {-1, 539}, left, {32758, 32737}},
        {"left: the desktop's origin", {-1920, 0}, left, {0, 0}},
        {"left: primary's far corner", {1919, 1079}, left, {65535, 65535}},
        {"above-left: its origin", {-2560, -1440}, aboveLeft, {0, 0}},
        {"above-left: a point on the primary", {0, 0}, aboveLeft, {37456, 37463}},
        {"off the desktop: clamped", {5000, -5}, single, {65535, 0}},
        {"a one-pixel desktop: no division by zero", {5, 5}, {{0, 0}, {1, 1}}, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(win32::AbsoluteMoveCoordinates(c.screen, c.desktop), c.sent)
            << c.layout << ": " << c.screen.x << "," << c.screen.y;
    }
}

// The monitor layout differs between machines, so only bounds are checked. The primary screen
// starts at (0, 0), hence the desktop's origin is at or before it and its far edges are at or
// beyond the primary's size.
TEST(AbsoluteMoveTest, TheSessionsDesktopCoversThePrimaryScreen) {
    const win32::VirtualDesktop desktop = win32::CurrentVirtualDesktop();
    EXPECT_LE(desktop.origin.x, 0);
    EXPECT_LE(desktop.origin.y, 0);
    EXPECT_GE(desktop.origin.x + desktop.size.width, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_GE(desktop.origin.y + desktop.size.height, GetSystemMetrics(SM_CYSCREEN));
}

// On the screen a capture shows the backend's own section, a fresh one while the last frame is
// still shown; a rectangle partly off the screen is copied.
TEST(Win32ScreenPixelsTest, ShowsCapturesInPlaceOnlyWhollyOnTheScreen) {
    win32::Win32ScreenPixels screen;
    Image first;
    Image second;
    // Rectangles include their last row and column, so this one is 10 x 10 pixels.
    ASSERT_TRUE(screen.CaptureInPlace({0, 0, 9, 9}, first));
    ASSERT_TRUE(screen.CaptureInPlace({0, 0, 9, 9}, second));
    EXPECT_TRUE(first.Borrowed());
    EXPECT_TRUE(second.Borrowed());
    // Both images are still alive here, so different row addresses show that the second capture
    // did not overwrite the first one's pixels.
    EXPECT_NE(first.Row(0), second.Row(0));

    const int vx = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int vy = GetSystemMetrics(SM_YVIRTUALSCREEN);
    // Half of this 10 x 10 rectangle lies beyond the virtual desktop's top left corner. The corner
    // is asked for rather than taken as (0, 0), which may be mid-desktop. Reusing first also
    // checks that a borrowed image can become a copy; its pixel (0, 0) lies off the screen and
    // reads as 0.
    ASSERT_TRUE(screen.CaptureInPlace({vx - 5, vy - 5, vx + 4, vy + 4}, first));
    EXPECT_FALSE(first.Borrowed());
    EXPECT_EQ(first.At(0, 0), 0u);
}

TEST(WindowsPathsTest, SettingsLieBesideTheExecutable) {
    char exe[MAX_PATH];
    // The returned length excludes the terminating null, so it is used directly as the string's
    // length below.
    const DWORD n = GetModuleFileNameA(nullptr, exe, MAX_PATH);
    ASSERT_GT(n, 0u);
    const std::string path(exe, n);
    // Cuts before the last backslash, so the expected directory has no trailing separator and the
    // file name is joined with its own.
    const std::string dir = path.substr(0, path.find_last_of('\\'));
    EXPECT_EQ(GetProgramDirectory(), dir);
    EXPECT_NE(GetProgramDirectory().back(), '\\');
    EXPECT_EQ(SettingsFilePath().path, dir + "\\Fenwright.ini");
}

// A path with a drive letter replaces the base, any other is appended to it. Forward slashes
// become backslashes and trailing ones are dropped, so "C:/Games//" acts as "C:\Games".
TEST(WindowsPathsTest, ResolvesSettingsPathsByTheDriveLetterRule) {
    EXPECT_EQ(ResolveProgramPath("C:\\Games", "sounds\\start.wav"), "C:\\Games\\sounds\\start.wav");
    EXPECT_EQ(ResolveProgramPath("C:\\Games", "D:\\x.wav"), "D:\\x.wav");
    EXPECT_EQ(ResolveProgramPath("C:/Games//", "Fenwright.wav"), "C:\\Games\\Fenwright.wav");
}

class WindowsSettingsFileTest : public ::testing::Test {
  protected:
    // The process id keeps test processes running at the same time out of each other's directory.
    // GetTempPathA returns a path that ends in a backslash, so the name is appended directly.
    void SetUp() override {
        char temp[MAX_PATH];
        ASSERT_GT(GetTempPathA(MAX_PATH, temp), 0u);
        dir_ = std::string(temp) + "zibbo-settings-" + std::to_string(GetCurrentProcessId());
        ASSERT_TRUE(MakeDirectories(dir_ + "\\nested"));
        path_ = dir_ + "\\nested\\Fenwright.ini";
    }
    // The order matters: DeleteFileA refuses a read-only file, which the save test leaves behind,
    // and RemoveDirectoryA removes only empty directories, so the inner one goes before the outer.
    void TearDown() override {
        SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path_.c_str());
        RemoveDirectoryA((dir_ + "\\nested").c_str());
        RemoveDirectoryA(dir_.c_str());
    }

    std::string dir_;
    std::string path_;
};

TEST_F(WindowsSettingsFileTest, SavesAndLoadsThroughTheWin32FileApi) {
    // Nothing has been saved yet, and an absent file must be told apart from one that exists but
    // cannot be read.
    EXPECT_EQ(ReadFileBytes(path_).status, FileBytes::Status::kMissing);
    ProgramSettings saved;
    saved.PlaySpeed = 9;
    saved.SoundFile = "sounds\\start.wav";
    CConfig config(path_, false);
    ASSERT_TRUE(SaveSettings(saved, config));
    ProgramSettings loaded;
    LoadSettings(loaded, config);
    EXPECT_EQ(loaded.PlaySpeed, 9);
    EXPECT_EQ(loaded.SoundFile, "sounds\\start.wav");

    // A second save replaces the file whole; a read-only one is left alone.
    saved.PlaySpeed = 2;
    ASSERT_TRUE(SaveSettings(saved, config));
    ASSERT_TRUE(SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_READONLY));
    saved.PlaySpeed = 7;
    EXPECT_FALSE(SaveSettings(saved, config));
    LoadSettings(loaded, config);
    // loaded still held 9 from the first load, so 2 shows that the file was read again and that
    // the refused save of 7 left it unchanged.
    EXPECT_EQ(loaded.PlaySpeed, 2);
}

// The directory exists, so reading it reports unreadable rather than missing, and the replacement
// must fail instead of putting a file in its place.
TEST_F(WindowsSettingsFileTest, ADirectoryIsNoSettingsFile) {
    EXPECT_EQ(ReadFileBytes(dir_).status, FileBytes::Status::kUnreadable);
    EXPECT_FALSE(ReplaceFileAtomically(dir_, "x"));
}

}  // namespace
}  // namespace zibbo
