/*
 * Runs the built zibbo-ticker program through the shell and compares its output and exit status
 * with what is expected, then checks how the settings code treats the ticker address. Each test
 * works in its own temporary directory, which holds the input files as well as the captured "out"
 * and "err". Run must come before out_ or "err" is looked at, because each run overwrites them.
 * The settings test calls LoadSettings and SaveSettings directly and does not start the program.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "settings/config.h"
#include "settings/settings_file.h"

namespace zibbo {
namespace {

namespace fs = std::filesystem;

class TickerToolTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = fs::temp_directory_path() / "ticker_tool_test.XXXXXX";
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and pattern
        // holds the real name only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // With an error code, remove_all reports failure to delete without throwing out of
        // TearDown.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    void Put(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before a program reads it. Binary mode keeps CR LF as written.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::string Get(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Runs zibbo-ticker in UTC with `args`; gives its exit status, standard output in out_.
    int Run(const std::string& args) {
        // The arguments go to the shell as they stand, so callers must quote paths and values that
        // contain spaces.
        const std::string command = "TZ=UTC '" ZIBBO_BINARY_DIR "/tools/zibbo-ticker' " + args +
                                    " > '" + (dir_ / "out").string() + "' 2> '" +
                                    (dir_ / "err").string() + "'";
        const int raw = std::system(command.c_str());
        out_ = Get("out");
        // std::system gives a wait status, not an exit code. Anything but a normal exit becomes
        // -1, which no test expects.
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    fs::path dir_;
    std::string out_;
};

// The last line is a date without a time, so the parse stops there and the tool prints
// result=false after the three complete items.
const char kNews[] =
    "12/24/2019 9:00 AM\r\n12/26/2019 12:30 PM\r\n600\r\nALL\r\nMerry Christmas\r\n"
    "\r\n"
    "12/25/2019 10:00 PM\r\n12/31/2019-10:00PM\r\nsoon\r\nPUZZLE\r\nNever shows\r\n"
    "12/20/2019 8:00\r\n12/28/2019 8:00\r\n30\r\nPOGO\r\nPogo news\r\n"
    "12/25/2019\r\n";

TEST_F(TickerToolTest, PrintsItemsResultAndText) {
    Put("news.txt", kNews);
    // At tick 30 the item with lifetime 30 is over and only the one with 600 remains. The blank in
    // 'ALL ' is kept and so matches no section.
    const struct {
        const char* args;
        const char* text;
    } cases[] = {
        {"--now '2019-12-25 12:00'", "text=Merry Christmas ... Pogo news\n"},
        {"--now '2019-12-25 12:00' --tick 30", "text=Merry Christmas\n"},
        {"--now '2019-12-25 12:00' --sections 'POGO,ALL '", "text=Pogo news\n"},
        {"--now '2019-12-25 12:00' --sections ''", "text=\n"},
        {"--now '2019-12-27 00:31'", "text=Pogo news\n"},  // the first item ended at 00:30
        {"--now '2019-12-19 12:00'", "text=\n"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Run("'" + (dir_ / "news.txt").string() + "' " + c.args), 0) << c.args;
        EXPECT_EQ(out_,
                  "start=2019-12-24 09:00 end=2019-12-27 00:30 lifetime=600 section=ALL "
                  "message=Merry Christmas\n"
                  "start=2019-12-25 22:00 end=2019-12-31 22:00 lifetime=0 section=PUZZLE "
                  "message=Never shows\n"
                  "start=2019-12-20 08:00 end=2019-12-28 08:00 lifetime=30 section=POGO "
                  "message=Pogo news\n"
                  "result=false\n" +
                      std::string(c.text))
            << c.args;
    }
}

TEST_F(TickerToolTest, RefusesBadArguments) {
    Put("news.txt", kNews);
    const std::string file = "'" + (dir_ / "news.txt").string() + "'";
    // In order: no file, a file that does not exist, a date that is no date, month 13, a tick that
    // is no number, a tick without its value, two files, and an unknown option.
    for (const std::string& args :
         {std::string(""), "'" + (dir_ / "missing.txt").string() + "'", file + " --now tomorrow",
          file + " --now '2019-13-01 10:00'", file + " --tick x", file + " --tick",
          file + " " + file, file + " --loud"}) {
        EXPECT_EQ(Run(args), 2) << args;
        EXPECT_NE(Get("err").find("usage: zibbo-ticker"), std::string::npos) << args;
    }
}

TEST_F(TickerToolTest, TheAddressIsReadFromTheSettingsFileButNeverWritten) {
    const std::string path = (dir_ / "Fenwright.ini").string();
    ProgramSettings settings;
    // The file does not exist yet, so the address falls back to its default.
    LoadSettings(settings, CConfig(path));
    EXPECT_EQ(settings.TickerAddress, kDefaultTickerAddress);

    Put("Fenwright.ini", "[TICKER]\r\nTickerAddress:=https://news.example.test/t.txt\r\n");
    LoadSettings(settings, CConfig(path));
    EXPECT_EQ(settings.TickerAddress, "https://news.example.test/t.txt");

    // The config is read while the file holds the first address; saving must carry that one
    // through although settings now holds another.
    CConfig config(path);
    settings.TickerAddress = "https://elsewhere.example.test/";
    ASSERT_TRUE(SaveSettings(settings, config));
    const std::string saved = Get("Fenwright.ini");
    EXPECT_NE(saved.find("TickerAddress:=https://news.example.test/t.txt\r\n"), std::string::npos);
    EXPECT_EQ(saved.find("elsewhere"), std::string::npos);
}

}  // namespace
}  // namespace zibbo
