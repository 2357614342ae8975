#include "settings/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "settings/file_bytes.h"
#include "settings/ini_file.h"
#include "settings/program_paths.h"

namespace zibbo {
namespace {

namespace fs = std::filesystem;

class SettingsFileTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = fs::temp_directory_path() / "settings_file_test.XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = dir_ / "Fenwright.ini";
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    void Put(const std::string& bytes) { std::ofstream(path_, std::ios::binary) << bytes; }
    std::string Get() const { return ReadFileBytes(path_).bytes; }
    ProgramSettings Load() const {
        ProgramSettings loaded = Scrambled();
        LoadSettings(loaded, CConfig(path_));
        return loaded;
    }
    // Every field differs from its default, so a field that a load forgets shows.
    static ProgramSettings Scrambled() {
        ProgramSettings s;
        s.PlaySpeed = 9;
        s.AlwaysHint = false;
        s.MinimizeToTray = true;
        s.AlwaysOnTop = false;
        s.AlwaysPlayAgain = false;
        s.PlayTime = 7;
        s.PlaySoundOnStart2 = true;
        s.SoundFile = "other.wav";
        s.UseUndos = false;
        s.UsePowerUps = false;
        s.rainbow = true;
        return s;
    }

    fs::path dir_;
    std::string path_;
};

const char kDefaultFile[] =
    "[SPEED]\r\n"
    "PlaySpeed:=4\r\n"
    "[GENERAL]\r\n"
    "AlwaysHint:=1\r\n"
    "MinimizeToTray:=0\r\n"
    "AlwaysOnTop:=1\r\n"
    "[AUTO-PLAY]\r\n"
    "AlwaysPlayAgain:=1\r\n"
    "PlayTime:=6\r\n"
    "[SOUND]\r\n"
    "PlaySoundOnStart2:=0\r\n"
    "SoundFile:=Fenwright.wav\r\n"
    "[GAME PLAY]\r\n"
    "UseUndos:=1\r\n"
    "UsePowerUps:=1\r\n"
    "rainbow:=0\r\n";

TEST_F(SettingsFileTest, NoFileLoadsTheDefaults) {
    EXPECT_EQ(Load(), ProgramSettings{});
    EXPECT_FALSE(fs::exists(path_));
}

TEST_F(SettingsFileTest, SavingTheDefaultsWritesTheDefaultFile) {
    CConfig config(path_);
    EXPECT_TRUE(SaveSettings(ProgramSettings{}, config));
    EXPECT_EQ(Get(), kDefaultFile);
    EXPECT_EQ(Load(), ProgramSettings{});
}

TEST_F(SettingsFileTest, SavedSettingsLoadBack) {
    ProgramSettings saved = Scrambled();
    saved.PlayTime = 6;  // 7 would be kept too, but 6 is a real list position
    saved.SoundFile = "sounds\\My Start.wav";
    CConfig config(path_);
    ASSERT_TRUE(SaveSettings(saved, config));
    EXPECT_EQ(Load(), saved);
    EXPECT_NE(Get().find("PlaySpeed:=9\r\n"), std::string::npos);
    EXPECT_NE(Get().find("MinimizeToTray:=1\r\n"), std::string::npos);
}

TEST_F(SettingsFileTest, LoadingNormalises) {
    const struct {
        const char* file;
        int playSpeed;
        bool alwaysPlayAgain;
        int playTime;
    } cases[] = {
        {"[SPEED]\nPlaySpeed:=0", 4, true, 6},
        {"[SPEED]\nPlaySpeed:=11", 4, true, 6},
        {"[SPEED]\nPlaySpeed:=-3", 4, true, 6},
        {"[SPEED]\nPlaySpeed:=fast", 4, true, 6},
        {"[SPEED]\nPlaySpeed:=10", 10, true, 6},
        {"[SPEED]\nPlaySpeed:=1", 1, true, 6},
        {"[SPEED]\nPlaySpeed=7", 4, true, 6},  // without its colon the key is another key
        {"[AUTO-PLAY]\nPlayTime:=2\nAlwaysPlayAgain:=0", 4, true, 2},
        {"[AUTO-PLAY]\nPlayTime:=-1\nAlwaysPlayAgain:=0", 4, true, -1},
        {"[AUTO-PLAY]\nPlayTime:=6\nAlwaysPlayAgain:=0", 4, false, 6},
        {"[AUTO-PLAY]\nPlayTime:=7\nAlwaysPlayAgain:=0", 4, false, 7},
    };
    for (const auto& c : cases) {
        Put(c.file);
        const ProgramSettings s = Load();
        EXPECT_EQ(s.PlaySpeed, c.playSpeed) << c.file;
        EXPECT_EQ(s.AlwaysPlayAgain, c.alwaysPlayAgain) << c.file;
        EXPECT_EQ(s.PlayTime, c.playTime) << c.file;
        EXPECT_EQ(Get(), c.file) << "loading never writes";
    }
}

// Written by Windows and edited by hand: CRLF, odd spacing, comments, quotes, duplicates.
const std::string kHandEdited =
    "; my settings\r\n"
    "\r\n"
    "[SPEED]\r\n"
    "  PlaySpeed: = 7   \r\n"
    "[general]\r\n"
    "alwayshint:=2\r\n"
    "MinimizeToTray:=\"1\"\r\n"
    "\tAlwaysOnTop: =   '0'\r\n"
    ";AlwaysOnTop:=1\r\n"
    "[AUTO-PLAY]\r\n"
    "PlayTime:=2\r\n"
    "AlwaysPlayAgain:=0\r\n"
    "AlwaysPlayAgain:=1\r\n"
    "\r\n"
    "[SOUND]\r\n"
    "PlaySoundOnStart2:=1\r\n"
    "SoundFile:= \"sounds\\My Start.wav\" \r\n"
    "[Extra]\r\n"
    "Unknown=keep me\r\n"
    "[GAME PLAY]\r\n"
    "UseUndos:=0x0\r\n"
    "UsePowerUps:=yes\r\n"
    "rainbow:=2 # two\r\n"
    "[SPEED]\r\n"
    "PlaySpeed:=9\r\n";

TEST_F(SettingsFileTest, LoadsAHandEditedWindowsFile) {
    Put(kHandEdited);
    ProgramSettings expected;
    expected.PlaySpeed = 7;
    expected.AlwaysHint = true;  // 2 is on
    expected.MinimizeToTray = true;
    expected.AlwaysOnTop = false;
    expected.AlwaysPlayAgain = true;  // stored 0, forced on by the timed play
    expected.PlayTime = 2;
    expected.PlaySoundOnStart2 = true;
    expected.SoundFile = "sounds\\My Start.wav";
    expected.UseUndos = false;
    expected.UsePowerUps = false;  // "yes" reads as 0
    expected.rainbow = true;
    EXPECT_EQ(Load(), expected);
}

TEST_F(SettingsFileTest, SavingOverAHandEditedFileChangesOnlyTheSettingLines) {
    Put(kHandEdited);
    ProgramSettings s = Load();
    s.PlaySpeed = 3;
    CConfig config(path_);
    ASSERT_TRUE(SaveSettings(s, config));

    std::string expected = kHandEdited;
    const std::pair<const char*, const char*> rewritten[] = {
        {"  PlaySpeed: = 7   ", "PlaySpeed:=3"},
        {"alwayshint:=2", "alwayshint:=1"},
        {"MinimizeToTray:=\"1\"", "MinimizeToTray:=1"},
        {"\tAlwaysOnTop: =   '0'", "AlwaysOnTop:=0"},
        {"AlwaysPlayAgain:=0", "AlwaysPlayAgain:=1"},
        {"SoundFile:= \"sounds\\My Start.wav\" ", "SoundFile:=sounds\\My Start.wav"},
        {"UseUndos:=0x0", "UseUndos:=0"},
        {"UsePowerUps:=yes", "UsePowerUps:=0"},
        {"rainbow:=2 # two", "rainbow:=1"},
    };
    for (const auto& [from, to] : rewritten) {
        expected.replace(expected.find(from), std::string(from).size(), to);
    }
    EXPECT_EQ(Get(), expected);
}

TEST_F(SettingsFileTest, LongSoundFileIsCut) {
    Put("[SOUND]\r\nSoundFile:=" + std::string(40000, 'w') + "\r\n");
    EXPECT_EQ(Load().SoundFile.size(), 32766u);
}

TEST_F(SettingsFileTest, BadFilesLoadWhatCanBeReadAndNeverTakeDamage) {
    std::mt19937 random(7);
    std::string noise(64 * 1024, '\0');
    for (char& c : noise) {
        c = static_cast<char>(random());
    }
    Put(noise);
    const ProgramSettings fromNoise = Load();
    EXPECT_GE(fromNoise.PlaySpeed, 1);
    EXPECT_LE(fromNoise.PlaySpeed, 10);

    // Read-only: it loads, and a save changes nothing.
    Put(kDefaultFile);
    ::chmod(path_.c_str(), 0444);
    ProgramSettings changed;
    changed.PlaySpeed = 8;
    CConfig config(path_);
    EXPECT_FALSE(SaveSettings(changed, config));
    EXPECT_EQ(Get(), kDefaultFile);
    EXPECT_EQ(Load(), ProgramSettings{});

    // A directory in the file's place: defaults, and a save leaves it be.
    fs::remove(path_);
    fs::create_directory(path_);
    EXPECT_EQ(Load(), ProgramSettings{});
    EXPECT_FALSE(SaveSettings(changed, config));
    EXPECT_TRUE(fs::is_directory(path_));
}

TEST_F(SettingsFileTest, AFileAboveOneMebibyteIsUnreadableAndNeverReplaced) {
    const std::string settings = "[SPEED]\r\nPlaySpeed:=7\r\n";
    const std::string comment = "; padding\r\n";
    std::string atLimit = settings;
    while (atLimit.size() + comment.size() <= kMaxIniFileBytes) {
        atLimit += comment;
    }
    atLimit.append(kMaxIniFileBytes - atLimit.size(), ' ');
    Put(atLimit);
    EXPECT_EQ(Load().PlaySpeed, 7);

    Put(atLimit + " ");
    EXPECT_EQ(Load(), ProgramSettings{});
    ProgramSettings changed;
    changed.PlaySpeed = 8;
    CConfig config(path_);
    EXPECT_FALSE(SaveSettings(changed, config));
    EXPECT_EQ(fs::file_size(path_), kMaxIniFileBytes + 1);

    // A sparse file of 64 GB costs no memory and no time.
    Put(settings);
    if (::truncate(path_.c_str(), off_t(64) << 30) != 0) {
        GTEST_SKIP() << "no sparse files here";
    }
    EXPECT_EQ(Load(), ProgramSettings{});
    EXPECT_FALSE(SaveSettings(changed, config));
    EXPECT_EQ(fs::file_size(path_), uintmax_t(64) << 30);
}

TEST_F(SettingsFileTest, OnePassReadsOneVersionOfTheFileUntilItWrites) {
    Put("[SPEED]\r\nPlaySpeed:=7\r\n[GAME PLAY]\r\nrainbow:=1\r\n");
    CConfig config(path_);
    EXPECT_EQ(config.ReadInt("SPEED", "PlaySpeed:", 4), 7);
    Put("[SPEED]\r\nPlaySpeed:=2\r\n");  // someone else's save meanwhile
    EXPECT_EQ(config.ReadInt("GAME PLAY", "rainbow:", 0), 1);
    EXPECT_EQ(config.ReadInt("SPEED", "PlaySpeed:", 4), 7);

    EXPECT_TRUE(config.WriteInt("GAME PLAY", "rainbow:", 0));
    EXPECT_EQ(config.ReadInt("SPEED", "PlaySpeed:", 4), 2);
    EXPECT_EQ(config.ReadInt("GAME PLAY", "rainbow:", 1), 0);
}

TEST_F(SettingsFileTest, TheProcessRecordLoadsFromTheProcessFile) {
    Put("[SPEED]\r\nPlaySpeed:=2\r\n");
    OverrideSettingsFilePath(path_);
    Settings() = Scrambled();
    LoadSettings();
    EXPECT_EQ(Settings().PlaySpeed, 2);
    EXPECT_EQ(Settings().SoundFile, "Fenwright.wav");
    Settings().rainbow = true;
    EXPECT_TRUE(SaveSettings(Settings()));
    EXPECT_NE(Get().find("rainbow:=1\r\n"), std::string::npos);
    OverrideSettingsFilePath("");
    Settings() = ProgramSettings{};
}

}  // namespace
}  // namespace zibbo
