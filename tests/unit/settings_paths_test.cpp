#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "settings/config.h"
#include "settings/program_paths.h"
#include "tests/contract/settings_location_cases.h"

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

// A program unpacked with its settings file into a directory the user cannot write.
TEST(SettingsPathsTest, AFileBesideAReadOnlyProgramIsReadUntilTheUsersOwnIsSaved) {
    std::string pattern = fs::temp_directory_path() / "settings_paths_test.XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    const fs::path program = root / "program";
    fs::create_directory(program);
    const std::string shipped = "; shipped\r\n[SPEED]\r\nPlaySpeed:=7\r\n[Extra]\r\nx=1\r\n";
    std::ofstream(program / "Fenwright.ini", std::ios::binary) << shipped;
    const auto exists = [](const std::string& path) { return fs::exists(path); };
    const auto locate = [&] {
        ProgramFolders folders = XdgUserFolders(nullptr, nullptr, root.c_str());
        folders.program = program.string();
        return ChooseSettingsLocation(folders, exists);
    };

    CConfig first(locate());
    EXPECT_EQ(first.ReadInt("SPEED", "PlaySpeed:", 4), 7);
    EXPECT_TRUE(first.WriteInt("GAME PLAY", "rainbow:", 1));
    EXPECT_EQ(first.ReadInt("SPEED", "PlaySpeed:", 4), 7);

    const fs::path user = root / ".config" / "Fenwright" / "Fenwright.ini";
    EXPECT_EQ(first.Path(), user.string());
    std::ifstream in(user, std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(saved, shipped + "[GAME PLAY]\r\nrainbow:=1\r\n");

    // The next run reads the user's file, even when the shipped one changes.
    std::ofstream(program / "Fenwright.ini", std::ios::binary) << "[SPEED]\r\nPlaySpeed:=2\r\n";
    const CConfig second(locate());
    EXPECT_EQ(second.ReadInt("SPEED", "PlaySpeed:", 4), 7);
    EXPECT_EQ(second.ReadInt("GAME PLAY", "rainbow:", 0), 1);
    fs::remove_all(root);
}

TEST(SettingsPathsTest, TheProcessFileIsBesideThisExecutableUnlessOverridden) {
    // The build directory is writable.
    EXPECT_EQ(SettingsFilePath().path, GetProgramDirectory() + "/Fenwright.ini");
    OverrideSettingsFilePath("/tmp/elsewhere.ini");
    EXPECT_EQ(CConfig().Path(), "/tmp/elsewhere.ini");
    OverrideSettingsFilePath("");
    EXPECT_EQ(CConfig().Path(), GetProgramDirectory() + "/Fenwright.ini");
}

TEST(SettingsPathsTest, TheLogFolderFollowsXdgStateHome) {
    const char* saved = std::getenv("XDG_STATE_HOME");
    const std::string before = saved != nullptr ? saved : "";
    ::setenv("XDG_STATE_HOME", "/tmp/zibbo-state", 1);
    EXPECT_EQ(LogDirectory(), "/tmp/zibbo-state/blorp-zibbo");
    ::unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(LogDirectory(), XdgUserFolders(nullptr, nullptr, std::getenv("HOME")).log);
    if (saved != nullptr) {
        ::setenv("XDG_STATE_HOME", before.c_str(), 1);
    }
}

TEST(SettingsPathsTest, TheConfigDirectoryIsCreatedOnTheFirstSave) {
    std::string pattern = fs::temp_directory_path() / "settings_paths_test.XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    ProgramFolders folders = XdgUserFolders(nullptr, nullptr, pattern.c_str());
    folders.program = "/usr/bin";
    const SettingsLocation location = ChooseSettingsLocation(folders);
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
