// The Windows rule for settings paths, held on every platform.

#include <gtest/gtest.h>

#include "settings/windows_path.h"

namespace zibbo {
namespace {

TEST(WindowsPathTest, SplitsAndJoinsAsTheRunTimeDoes) {
    const WindowsPathParts p = SplitWindowsPath("C:\\Games\\sounds/start.tar.wav");
    EXPECT_EQ(p.drive, "C:");
    EXPECT_EQ(p.dir, "\\Games\\sounds/");
    EXPECT_EQ(p.name, "start.tar");
    EXPECT_EQ(p.ext, ".wav");
    EXPECT_EQ(JoinWindowsPath(p), "C:\\Games\\sounds/start.tar.wav");
    EXPECT_EQ(JoinWindowsPath({"D", "x", "y", "wav"}), "D:x\\y.wav");
    const WindowsPathParts dotted = SplitWindowsPath("a.dir\\file");
    EXPECT_EQ(dotted.name, "file");
    EXPECT_EQ(dotted.ext, "");
}

TEST(WindowsPathTest, ResolvesAgainstTheProgramDirectoryUnlessADriveIsGiven) {
    struct Case {
        const char* base;
        const char* path;
        const char* resolved;
    };
    const Case cases[] = {
        {"C:\\Games", "sounds\\start.wav", "C:\\Games\\sounds\\start.wav"},
        {"C:\\Games", "D:\\x.wav", "D:\\x.wav"},
        {"C:\\Games", "d:relative.wav", "d:relative.wav"},
        {"C:\\Games\\", "Fenwright.wav", "C:\\Games\\Fenwright.wav"},
        {"C:/Games//fw///", "a.wav", "C:\\Games\\fw\\a.wav"},
        {"C:\\Games", "\\rooted.wav", "C:\\Games\\\\rooted.wav"},
        {"C:\\Games", "", "C:\\Games\\"},
        {"", "x.wav", "\\x.wav"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolveWindowsProgramPath(c.base, c.path), c.resolved)
            << "base " << c.base << ", path " << c.path;
    }
}

}  // namespace
}  // namespace zibbo
