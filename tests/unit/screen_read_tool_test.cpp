// zibbo-read, run as the user runs it: screenshots in, one line per file out.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "vision/image_file.h"
#include "vision/imaging.h"

namespace zibbo {
namespace {

namespace fs = std::filesystem;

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

ToolRun ReadTool(const std::string& arguments, const fs::path& dir) {
    const fs::path out = dir / "stdout.txt";
    const fs::path err = dir / "stderr.txt";
    const std::string command = std::string(ZIBBO_BINARY_DIR) + "/tools/zibbo-read " + arguments +
                                " >" + out.string() + " 2>" + err.string();
    ToolRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = Slurp(out);
    run.err = Slurp(err);
    return run;
}

class ReadToolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("zibbo-read-test-" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               std::to_string(std::rand()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(ReadToolTest, PrintsOneLinePerFileAndReportsUnreadableOnes) {
    // A browser window with only the anchor of the game drawn in it.
    Image window(1600, 1000, MakeColour(255, 255, 255));
    const Image& bar = LoadTemplateBitmap(998);
    ASSERT_FALSE(bar.Empty());
    for (int y = 0; y < bar.Height(); ++y) {
        for (int x = 0; x < bar.Width(); ++x) {
            window.Set(997 + x, 289 + y, bar.At(x, y));
        }
    }
    auto fill = [&](Rect r, Colour c) {
        for (int y = r.top; y <= r.bottom; ++y) {
            for (int x = r.left; x <= r.right; ++x) {
                window.Set(x, y, c);
            }
        }
    };
    fill({1035, 292, 1140, 310}, MakeColour(33, 33, 33));
    fill({1020, 312, 1030, 328}, MakeColour(255, 150, 0));
    const std::string game = (dir / "game.png").string();
    const std::string blank = (dir / "blank.bmp").string();
    const std::string broken = (dir / "broken.png").string();
    ASSERT_TRUE(WriteImageFile(game, window));
    ASSERT_TRUE(WriteImageFile(blank, Image(800, 600, MakeColour(255, 255, 255))));
    std::ofstream(broken) << "not a picture";

    const ToolRun run = ReadTool(game + " " + broken + " " + blank, dir);
    EXPECT_EQ(run.status, 1);
    // The anchor alone is found, but no screen of the game: nothing is read from it.
    EXPECT_EQ(run.out, game + " board=" + std::string(58, '.') +
                           " tokens=0 best=0 anchor=1000,300 scale=1\n" + blank + " board=" +
                           std::string(58, '.') + " tokens=0 best=0 anchor=none scale=none\n");
    EXPECT_EQ(run.err.rfind("error: " + broken + ": ", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;

    EXPECT_EQ(ReadTool(game, dir).status, 0);
    EXPECT_EQ(ReadTool("", dir).status, 2);
}

// Every capture of the practice table reads to exactly what its description file says: the 1:1
// ones, and the same screens drawn by the browser at other desktop scales and page zooms
// (scaled/), which also print the scale they were drawn at.
TEST_F(ReadToolTest, ReadsEveryFixtureExactly) {
    const fs::path fixtures = fs::path(ZIBBO_SOURCE_DIR) / "tests" / "fixtures";
    std::vector<fs::path> pictures;
    for (const fs::path& folder : {fixtures, fixtures / "scaled"}) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == ".png") {
                pictures.push_back(entry.path());
            }
        }
    }
    std::sort(pictures.begin(), pictures.end());
    ASSERT_FALSE(pictures.empty());
    std::string arguments;
    std::vector<std::string> expected;
    std::vector<double> scales;
    std::vector<bool> readable;
    for (const fs::path& picture : pictures) {
        std::map<std::string, std::string> fields;
        std::ifstream description(fs::path(picture).replace_extension(".txt"));
        for (std::string line; std::getline(description, line);) {
            const std::size_t eq = line.find('=');
            if (eq != std::string::npos) {
                fields[line.substr(0, eq)] = line.substr(eq + 1);
            }
        }
        ASSERT_EQ(fields["board"].size(), 58u) << picture;
        arguments += " " + picture.string();
        // Below 1:1 the browser drops some of the game's pixels: such a capture is not read at
        // all (its scale is still told), rather than misread.
        const bool reads = fields["reads"] != "no";
        expected.push_back(picture.string() +
                           " board=" + (reads ? fields["board"] : std::string(58, '.')) +
                           " tokens=" + (reads ? fields["tokens"] : "0") +
                           " best=" + (reads ? fields["best"] : "0"));
        readable.push_back(reads);
        scales.push_back(fields.count("scale") ? std::stod(fields["scale"]) : 1.0);
    }
    const ToolRun run = ReadTool(arguments, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::size_t i = 0;
    for (std::string line; std::getline(lines, line); ++i) {
        ASSERT_LT(i, expected.size()) << line;
        const std::size_t anchor = line.find(" anchor=");
        const std::size_t scale = line.find(" scale=");
        ASSERT_NE(anchor, std::string::npos) << line;
        ASSERT_NE(scale, std::string::npos) << line;
        EXPECT_EQ(line.substr(0, anchor), expected[i]);
        EXPECT_EQ(line.find(" anchor=none") == std::string::npos, bool(readable[i])) << line;
        EXPECT_NEAR(std::stod(line.substr(scale + 7)), scales[i], 0.005) << line;
    }
    EXPECT_EQ(i, expected.size());
}

}  // namespace
}  // namespace zibbo
