#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "settings/config.h"
#include "settings/program_paths.h"

namespace zibbo {
namespace {

namespace fs = std::filesystem;

TEST(SettingsPathsTest, ProgramDirectoryIsTheExecutablesWithoutTrailingSlash) {
    const std::string dir = GetProgramDirectory();
    EXPECT_EQ(fs::path(dir), fs::canonical("/proc/self/exe").parent_path());
    EXPECT_FALSE(dir.ends_with('/'));
}

TEST(SettingsPathsTest, ResolvesProgramPaths) {
    const struct {
        const char* base;
        const char* path;
        const char* expected;
    } cases[] = {
        {"/opt/fw", "sounds\\start.wav", "/opt/fw/sounds/start.wav"},
        {"/opt/fw", "Fenwright.wav", "/opt/fw/Fenwright.wav"},
        {"/opt/fw/", "x.wav", "/opt/fw/x.wav"},
        {"/opt//fw\\\\", "a//b\\\\c.wav", "/opt/fw/a/b/c.wav"},
        {"/opt/fw", "\\x.wav", "/opt/fw/x.wav"},  // no drive, so relative
        {"/opt/fw", "D:\\x.wav", "/opt/fw/D:/x.wav"},
        {"/opt/fw", "../x.wav", "/opt/fw/../x.wav"},
        {"/opt/fw", "/srv//x\\y.wav", "/srv//x\\y.wav"},  // absolute: unchanged
        {"", "x.wav", "/x.wav"},                          // executable in /
        {"/opt/fw", "", "/opt/fw/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResolveProgramPath(c.base, c.path), c.expected) << c.base << " + " << c.path;
    }
}

TEST(SettingsPathsTest, TheFileLivesBesideTheProgramOrInTheUsersConfig) {
    const struct {
        const char* what;
        std::optional<std::string> dir;
        bool writable;
        const char* xdg;
        const char* home;
        std::string path;
        bool create;
    } cases[] = {
        {"writable program directory", "/opt/fw", true, "/x", "/h", "/opt/fw/Fenwright.ini", false},
        {"read-only: XDG_CONFIG_HOME", "/usr/bin", false, "/x/cfg/", "/h",
         "/x/cfg/Fenwright/Fenwright.ini", true},
        {"read-only: ~/.config", "/usr/bin", false, nullptr, "/h",
         "/h/.config/Fenwright/Fenwright.ini", true},
        {"relative XDG_CONFIG_HOME ignored", "/usr/bin", false, "cfg", "/h",
         "/h/.config/Fenwright/Fenwright.ini", true},
        {"empty XDG_CONFIG_HOME ignored", "/usr/bin", false, "", "/h",
         "/h/.config/Fenwright/Fenwright.ini", true},
        {"unknown program directory", std::nullopt, true, "/x", "/h", "/x/Fenwright/Fenwright.ini",
         true},
        {"nowhere", std::nullopt, false, nullptr, nullptr, "", false},
    };
    for (const auto& c : cases) {
        const SettingsLocation location = ChooseSettingsLocation(c.dir, c.writable, c.xdg, c.home);
        EXPECT_EQ(location.path, c.path) << c.what;
        EXPECT_EQ(location.createDirectory, c.create) << c.what;
    }
}

TEST(SettingsPathsTest, TheProcessFileIsBesideThisExecutableUnlessOverridden) {
    // The build directory is writable.
    EXPECT_EQ(SettingsFilePath().path, GetProgramDirectory() + "/Fenwright.ini");
    OverrideSettingsFilePath("/tmp/elsewhere.ini");
    EXPECT_EQ(CConfig().Path(), "/tmp/elsewhere.ini");
    OverrideSettingsFilePath("");
    EXPECT_EQ(CConfig().Path(), GetProgramDirectory() + "/Fenwright.ini");
}

TEST(SettingsPathsTest, TheConfigDirectoryIsCreatedOnTheFirstSave) {
    std::string pattern = fs::temp_directory_path() / "settings_paths_test.XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const SettingsLocation location =
        ChooseSettingsLocation("/usr/bin", false, nullptr, pattern.c_str());
    CConfig config(location.path, location.createDirectory);
    EXPECT_EQ(config.ReadInt("SPEED", "PlaySpeed:", 4), 4);
    EXPECT_FALSE(fs::exists(fs::path(pattern) / ".config"));
    EXPECT_TRUE(config.WriteInt("SPEED", "PlaySpeed:", 5));
    EXPECT_EQ(config.ReadInt("SPEED", "PlaySpeed:", 4), 5);
    EXPECT_EQ(fs::status(fs::path(pattern) / ".config" / "Fenwright").permissions(),
              fs::perms::owner_all);
    fs::remove_all(pattern);
}

}  // namespace
}  // namespace zibbo
