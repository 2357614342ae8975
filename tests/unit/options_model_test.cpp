// The options dialog's model without a window: the values it opens with, its rules, Default, and
// what OK writes into a real settings file in a temporary folder.

#include "settings/options_model.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "settings/config.h"
#include "settings/options_rules.h"

namespace zibbo {
namespace {

namespace fs = std::filesystem;

class OptionsModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("zibbo-options-model-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        path_ = (dir_ / "Fenwright.ini").string();
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    std::string File() const {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(OptionsModelTest, OpensWithTheRecordAndFollowsItsRules) {
    ProgramSettings record;
    record.PlaySpeed = 12;
    record.AlwaysPlayAgain = true;
    record.PlayTime = 2;
    record.PlaySoundOnStart2 = false;
    OptionsModel model(record);
    EXPECT_EQ(model.Form().PlaySpeed, 4);
    EXPECT_EQ(record.PlaySpeed, 4) << "a speed the dialog corrects is corrected in the record";
    EXPECT_FALSE(model.SoundControlsEnabled());
    EXPECT_TRUE(model.PlayTimeEnabled());

    // Unchecking "Always play again" selects "Never Stop" and disables the list; a play time
    // chosen checks it again.
    model.ClickPlayAgain(false);
    EXPECT_EQ(model.Form().PlayTime, kNeverStop);
    EXPECT_FALSE(model.PlayTimeEnabled());
    model.ChoosePlayTime(1);
    EXPECT_TRUE(model.Form().AlwaysPlayAgain);
    EXPECT_EQ(model.Form().PlayTime, 1);

    // What the widgets show comes back through SetForm; Default puts every default back.
    ProgramSettings shown = model.Form();
    shown.PlaySoundOnStart2 = true;
    model.SetForm(shown);
    EXPECT_TRUE(model.SoundControlsEnabled());
    model.PutDefaults();
    EXPECT_EQ(model.Form(), ProgramSettings{});
}

TEST_F(OptionsModelTest, OkWritesTheFormAndCancelWritesNothing) {
    ProgramSettings record;
    {
        // Cancel: the model goes without Ok, and no file appears.
        OptionsModel model(record);
        model.PutDefaults();
    }
    EXPECT_FALSE(fs::exists(path_));

    OptionsModel model(record);
    ProgramSettings shown = model.Form();
    shown.PlaySpeed = 10;
    shown.AlwaysOnTop = false;
    shown.SoundFile = "a\r\nb.wav";  // a pasted line break never reaches the file
    model.SetForm(shown);
    CConfig config(path_);
    std::string error;
    ASSERT_TRUE(model.Ok(config, &error)) << error;
    EXPECT_EQ(File(),
              "[SPEED]\r\nPlaySpeed:=10\r\n"
              "[GENERAL]\r\nAlwaysHint:=1\r\nMinimizeToTray:=0\r\nAlwaysOnTop:=0\r\n"
              "[AUTO-PLAY]\r\nAlwaysPlayAgain:=1\r\nPlayTime:=6\r\n"
              "[SOUND]\r\nPlaySoundOnStart2:=0\r\nSoundFile:=ab.wav\r\n"
              "[GAME PLAY]\r\nUseUndos:=1\r\nUsePowerUps:=1\r\nrainbow:=0\r\n");
    EXPECT_EQ(record, ProgramSettings{}) << "reloading the record is the command's business";
}

TEST_F(OptionsModelTest, AFailedSaveSaysWhere) {
    ProgramSettings record;
    OptionsModel model(record);
    // A folder that does not exist and is not made: the save cannot be written.
    const std::string missing = (dir_ / "gone" / "Fenwright.ini").string();
    CConfig config(missing);
    std::string error;
    EXPECT_FALSE(model.Ok(config, &error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
}  // namespace zibbo
