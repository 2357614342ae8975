// zibbo-view and zibbo-read --view, run as the user runs them: the file they write is exactly
// the board view's picture.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "ui/picture/board_picture.h"
#include "vision/image_file.h"

namespace zibbo {
namespace {

namespace fs = std::filesystem;

// A status of -1 means the tool did not end by its own exit, for example because a signal killed
// it.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string Slurp(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test its own directory, named after the process and the test, so parallel runs do not
// share files.
class ViewToolsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("zibbo-view-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the tool through the shell, waits for it, then reads both streams back from files. The
    // arguments go in unquoted, so the shell splits them at spaces and a path containing a space
    // would arrive as two.
    ToolRun Run(const std::string& tool, const std::string& arguments) const {
        const fs::path out = dir / "stdout.txt";
        const fs::path err = dir / "stderr.txt";
        const std::string command = std::string(ZIBBO_BINARY_DIR) + "/tools/" + tool + " " +
                                    arguments + " >" + out.string() + " 2>" + err.string();
        ToolRun run;
        const int raw = std::system(command.c_str());
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = Slurp(out);
        run.err = Slurp(err);
        return run;
    }

    fs::path dir;
};

// 58 characters, one per place. Counted from 0, places 54 and 57 hold an X and place 55 is a dot.
const std::string kBoard = "RG5PP3YYWGGTRRW...PY8...YY2RG9......WPBM..............X..X";

TEST_F(ViewToolsTest, ViewDrawsTheBoardAsTheViewShowsIt) {
    struct Case {
        std::string hint;
        Point arrow;
    };
    // A hint at place 57, an X, yields an arrow; a hint at the dot in place 55 yields none, so the
    // third picture equals the first.
    for (const Case& c :
         {Case{"", kNoHint}, Case{" --hint 57", Point{100, 140}}, Case{" --hint 55", kNoHint}}) {
        const std::string out = (dir / "board.png").string();
        const ToolRun run = Run("zibbo-view", kBoard + " " + out + c.hint);
        ASSERT_EQ(run.status, 0) << run.err;
        Image got;
        ASSERT_TRUE(ReadImageFile(out, got));
        Image want;
        DrawBoardPicture(kBoard, c.arrow, want);
        EXPECT_EQ(got.Width(), 220);
        EXPECT_EQ(got.Height(), 180);
        EXPECT_TRUE(got == want) << c.hint;
    }
}

TEST_F(ViewToolsTest, ViewRefusesMalformedInput) {
    const std::string out = (dir / "board.png").string();
    struct Case {
        std::string arguments;
        int status;
    };
    // Bad values exit with 1: a board of 57 characters, a Q in the board, a hint that is not a
    // number. A missing output path or hint value exits with 2.
    for (const Case& c :
         {Case{kBoard.substr(1) + " " + out, 1}, Case{std::string(57, '.') + "Q " + out, 1},
          Case{kBoard + " " + out + " --hint x", 1}, Case{kBoard, 2},
          Case{kBoard + " " + out + " --hint", 2}}) {
        const ToolRun run = Run("zibbo-view", c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments;
        if (c.status == 1) {
            EXPECT_EQ(run.err.rfind("error: ", 0), 0u) << run.err;
        }
        // The cases share one path, so a picture written by one would fail the later ones too.
        EXPECT_FALSE(fs::exists(out)) << c.arguments;
    }
}

TEST_F(ViewToolsTest, ReadWithViewWritesThePictureOfTheBoardRead) {
    const fs::path capture =
        fs::path(ZIBBO_SOURCE_DIR) / "tests" / "fixtures" / "practice-play-hand3.png";
    // The picture is written beside the input, so working on a copy keeps it out of the source
    // tree.
    fs::copy_file(capture, dir / "shot.png");
    const std::string shot = (dir / "shot.png").string();
    const ToolRun run = Run("zibbo-read", "--view " + shot);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::size_t at = run.out.find(" board=");
    ASSERT_NE(at, std::string::npos) << run.out;
    // The label is 7 characters long, the board after it 58.
    const std::string board = run.out.substr(at + 7, 58);
    const std::string view = (dir / "shot.view.png").string();
    EXPECT_NE(run.out.find(" view=" + view + "\n"), std::string::npos) << run.out;
    Image got;
    ASSERT_TRUE(ReadImageFile(view, got));
    Image want;
    DrawBoardPicture(board, kNoHint, want);
    EXPECT_TRUE(got == want);
}

}  // namespace
}  // namespace zibbo
