// The support module without a toolkit: the log shared by several copies, the bug report's folder,
// the shipped files found from the program's own place, and the maker's pages.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "platform/fake/fake_desktop.h"
#include "settings/file_bytes.h"
#include "settings/program_paths.h"
#include "support/bug_report_bundle.h"
#include "support/log.h"
#include "support/program_info.h"
#include "support/support_calls.h"
#include "support/url_opener.h"
#include "support/utf8_path.h"
#include "vision/image_file.h"

namespace zibbo {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

[[maybe_unused]] std::vector<std::string> Lines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A fresh folder whose name holds a blank, '%' and '#', as an install path may.
class TempDir : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device seed;
        dir_ = fs::temp_directory_path() / ("support test %20#" + std::to_string(seed()));
        ASSERT_TRUE(fs::create_directories(dir_));
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    // The path as the program spells it (Windows turns the separators into backslashes).
    std::string Path(const std::string& name) const {
        return Utf8FromPath((dir_ / name).lexically_normal());
    }
    fs::path dir_;
};

using LogTest = TempDir;

TEST(LogPath, StateHomeThenHome) {
    EXPECT_EQ(DefaultLogPath("/s", "/h"), "/s/blorp-zibbo/blorp-zibbo.log");
    EXPECT_EQ(DefaultLogPath("relative", "/h"), "/h/.local/state/blorp-zibbo/blorp-zibbo.log");
    EXPECT_EQ(DefaultLogPath(nullptr, "/h"), "/h/.local/state/blorp-zibbo/blorp-zibbo.log");
    EXPECT_EQ(DefaultLogPath(nullptr, nullptr), "");
}

TEST_F(LogTest, MakesItsDirectoryAndKeepsOneLinePerCall) {
    Log log(Path("state/blorp-zibbo/blorp-zibbo.log"));
    log.Write("found window \"Blorp - Chromium\"");
    log.Write("read ....\nclicked 3");
    const auto lines = log.RecentLines(10);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("found window \"Blorp - Chromium\""), std::string::npos);
    EXPECT_NE(lines[1].find("read .... clicked 3"), std::string::npos);
    EXPECT_EQ(lines[1].substr(4, 1), "-");  // a date stamp leads
}

TEST_F(LogTest, RotatesAtTheCapAndStillShowsTheRecentLines) {
    const std::string path = Path("z.log");
    Log log(path, 200);
    for (int i = 0; i < 50; ++i) {
        log.Write("step " + std::to_string(i));
    }
    EXPECT_LE(fs::file_size(PathFromUtf8(path)), 200u);
    EXPECT_LE(fs::file_size(PathFromUtf8(path + ".1")), 200u);
    const auto recent = log.RecentLines(3);
    ASSERT_EQ(recent.size(), 3u);
    EXPECT_NE(recent[2].find("step 49"), std::string::npos);
    EXPECT_NE(recent[0].find("step 47"), std::string::npos);
    // A log reopened later goes on with the same file and the same cap.
    Log again(path, 200);
    again.Write("step 50");
    EXPECT_NE(again.RecentLines(1)[0].find("step 50"), std::string::npos);
}

// Two copies of the program log to one file: when one rotates it, the other must not go on
// writing into the renamed file (which would grow past the cap and drop the newest lines).
TEST_F(LogTest, TwoCopiesTakeTurnsWithoutWritingIntoTheRotatedFile) {
    const std::string path = Path("shared.log");
    Log first(path, 300);
    Log second(path, 300);
    for (int i = 0; i < 60; ++i) {
        (i % 2 == 0 ? first : second)
            .Write("copy " + std::to_string(i % 2) + " line " + std::to_string(i));
    }
    EXPECT_LE(fs::file_size(PathFromUtf8(path)), 300u);
    EXPECT_LE(fs::file_size(PathFromUtf8(path + ".1")), 300u);
    // The newest lines are in the current file, in the order they were written.
    const auto recent = first.RecentLines(2);
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_NE(recent[0].find("copy 0 line 58"), std::string::npos) << recent[0];
    EXPECT_NE(recent[1].find("copy 1 line 59"), std::string::npos) << recent[1];
}

#ifndef _WIN32
// Three processes at once: every line lands whole, and neither file passes the cap.
TEST_F(LogTest, ThreeProcessesAtOnceKeepTheCapAndWholeLines) {
    const std::string path = Path("busy.log");
    constexpr std::size_t kCap = 4096;
    std::vector<pid_t> children;
    for (int copy = 0; copy < 3; ++copy) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Log log(path, kCap);
            for (int i = 0; i < 400; ++i) {
                log.Write("copy " + std::to_string(copy) + " line " + std::to_string(i) + " end");
            }
            _exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (const std::string& file : {path, path + ".1"}) {
        EXPECT_LE(fs::file_size(file), kCap) << file;
        for (const std::string& line : Lines(file)) {
            EXPECT_EQ(line.rfind(" end"), line.size() - 4) << file << ": " << line;
            EXPECT_EQ(line.find(" end"), line.size() - 4) << file << ": " << line;
        }
    }
    // The two files hold the newest lines in the order they were written: for each copy, its
    // lines there are consecutive and run up to its last one. A line written into a file another
    // copy had rotated away would leave a gap.
    std::vector<int> numbers[3];
    for (const std::string& file : {path + ".1", path}) {
        for (const std::string& line : Lines(file)) {
            int copy = -1;
            int number = -1;
            const auto at = line.find("copy ");
            ASSERT_NE(at, std::string::npos) << line;
            ASSERT_EQ(std::sscanf(line.c_str() + at, "copy %d line %d", &copy, &number), 2);
            numbers[copy].push_back(number);
        }
    }
    for (const auto& kept : numbers) {
        for (std::size_t i = 1; i < kept.size(); ++i) {
            EXPECT_EQ(kept[i], kept[i - 1] + 1);
        }
        if (!kept.empty()) {
            EXPECT_EQ(kept.back(), 399);
        }
    }
}
#endif

TEST_F(LogTest, UnwritablePlaceIsSilent) {
    ASSERT_TRUE(ReplaceFileAtomically(Path("file"), "x"));
    Log log(Path("file/sub/z.log"));  // a file where the directory would be
    log.Write("nothing happens");
    EXPECT_TRUE(log.RecentLines(5).empty());
    Log none("");
    none.Write("nowhere");
    EXPECT_TRUE(none.RecentLines(5).empty());
}

using BugReportBundleTest = TempDir;

BugReportContents SampleContents(const std::string& settingsPath) {
    BugReportContents c;
    c.where = "hlpmenu";
    c.description = "It clicked the wrong card.";
    c.gameWindow = 0x1a00007;
    c.gameWindowTitle = "Blorp - Chromium";
    Image capture;
    capture.Reset(4, 3, MakeColour(10, 20, 30));
    c.capture = capture;
    c.lastBoard = std::string(58, '.');
    c.anchor = {120, 88};
    c.readerReport = "game-window.png board=.... tokens=0 best=0 anchor=0,0";
    c.lastError = "Ticker download failed";
    c.settingsPath = settingsPath;
    c.version = "2.4";
    c.environment = {"X server: The X.Org Foundation 12101007", "window manager: Openbox"};
    c.logLines = {"line one", "line two"};
    return c;
}

std::vector<std::string> FolderNames(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(BugReportBundleTest, WritesEveryPartIntoANewFolder) {
    const std::string ini = Path("Fenwright.ini");
    ASSERT_TRUE(ReplaceFileAtomically(ini, "[Settings]\r\nPlaySpeed=3\r\n"));
    const std::string folder = Path("report");
    std::string why;
    ASSERT_TRUE(WriteBugReportBundle(folder, SampleContents(ini), &why)) << why;

    const std::string report = Slurp(PathFromUtf8(folder + "/report.txt"));
    for (const char* part : {"asked from: hlpmenu", "version: 2.4", "window manager: Openbox",
                             "game window: 0x1a00007 \"Blorp - Chromium\"", "anchor: 120,88",
                             "capture read as: game-window.png board=",
                             "last error: Ticker download failed", "It clicked the wrong"}) {
        EXPECT_NE(report.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(Slurp(PathFromUtf8(folder + "/Fenwright.ini")), "[Settings]\r\nPlaySpeed=3\r\n");
    EXPECT_EQ(Slurp(PathFromUtf8(folder + "/log.txt")), "line one\nline two\n");
    Image back;
    ASSERT_TRUE(ReadImageFile(folder + "/game-window.png", back));
    EXPECT_EQ(back.Width(), 4);
    EXPECT_EQ(back.At(3, 2), MakeColour(10, 20, 30));
    // Only the report's folder is left beside the settings file: no partial folder.
    EXPECT_EQ(FolderNames(dir_), (std::vector<std::string>{"Fenwright.ini", "report"}));
}

TEST_F(BugReportBundleTest, WithoutAGameWindowThereIsNoPicture) {
    BugReportContents c = SampleContents(Path("missing.ini"));
    c.gameWindow = kNoWindow;
    c.capture.reset();
    c.anchor = {};
    const std::string folder = Path("report");
    ASSERT_TRUE(WriteBugReportBundle(folder, c, nullptr));
    EXPECT_FALSE(fs::exists(PathFromUtf8(folder + "/game-window.png")));
    EXPECT_FALSE(fs::exists(PathFromUtf8(folder + "/Fenwright.ini")));
    const std::string report = Slurp(PathFromUtf8(folder + "/report.txt"));
    EXPECT_NE(report.find("game window: none known"), std::string::npos);
    EXPECT_NE(report.find("anchor: none"), std::string::npos);
}

TEST_F(BugReportBundleTest, NeverWritesIntoAnExistingFolder) {
    const std::string folder = Path("report");
    fs::create_directory(PathFromUtf8(folder));
    std::string why;
    EXPECT_FALSE(WriteBugReportBundle(folder, SampleContents(""), &why));
    EXPECT_NE(why.find("cannot make"), std::string::npos);
    EXPECT_FALSE(fs::exists(PathFromUtf8(folder + "/report.txt")));
}

// The settings copy leaves out a user name and password written into an address.
TEST_F(BugReportBundleTest, TheSettingsCopyCarriesNoCredentials) {
    const std::string ini = Path("Fenwright.ini");
    ASSERT_TRUE(ReplaceFileAtomically(
        ini, "[TICKER]\r\nTickerAddress: https://ann:s3cr%40t@news.example:8443/t.txt\r\n"));
    const std::string folder = Path("report");
    ASSERT_TRUE(WriteBugReportBundle(folder, SampleContents(ini), nullptr));
    EXPECT_EQ(Slurp(PathFromUtf8(folder + "/Fenwright.ini")),
              "[TICKER]\r\nTickerAddress: https://news.example:8443/t.txt\r\n");
}

TEST(WithoutCredentials, TakesOutUserInfoOnly) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"https://u:p@host/x", "https://host/x"},
        {"https://u@host", "https://host"},
        {"a=http://u:p@h:1?q=a@b b=https://h/x@y", "a=http://h:1?q=a@b b=https://h/x@y"},
        {"x https://u:p@h/ y https://v:q@g/\r\n", "x https://h/ y https://g/\r\n"},
        {"mail me@example.com, no address", "mail me@example.com, no address"},
        {"https://h/path#frag@x", "https://h/path#frag@x"},
        {"https://", "https://"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithoutCredentials(c.in), c.out) << c.in;
    }
}

#ifndef _WIN32
// A disk that fills up while the report is written: no half-written folder is left, and the
// error says which file and why.
TEST_F(BugReportBundleTest, AFullDiskLeavesNothingAndSaysWhy) {
    BugReportContents c = SampleContents("");
    c.logLines.assign(2000, std::string(80, 'x'));  // log.txt cannot fit
    const std::string folder = Path("report");
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Files may grow to 16 KB only, as on a nearly full disk; writes past it fail with EFBIG.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit small{16384, 16384};
        setrlimit(RLIMIT_FSIZE, &small);
        std::string why;
        const bool written = WriteBugReportBundle(folder, c, &why);
        std::ofstream(Path("why.txt").c_str()) << why;
        _exit(written ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the report was written in spite of the full disk";
    const std::string why = Slurp(dir_ / "why.txt");
    EXPECT_NE(why.find("log.txt"), std::string::npos) << why;
    EXPECT_NE(why.find("File too large"), std::string::npos) << why;
    EXPECT_EQ(FolderNames(dir_), std::vector<std::string>{"why.txt"});
}
#endif

// An install laid out as <prefix>/bin with <prefix>/share/blorp-zibbo, in a folder whose name
// holds a blank, '%' and '#'.
class SupportPagesTest : public TempDir {
  protected:
    void SetUp() override {
        TempDir::SetUp();
        bin_ = Path("bin");
        fs::create_directories(dir_ / "bin");
        Put("share/blorp-zibbo/help/index.html");
        Put("share/blorp-zibbo/practice/index.html");
    }
    void Put(const std::string& relative) {
        fs::create_directories((dir_ / relative).parent_path());
        std::ofstream(dir_ / relative) << "<html></html>";
    }
    std::string bin_;
    RecordingUrlOpener urls_;
};

TEST_F(SupportPagesTest, ShippedPagesOpenAsPathsFoundFromTheProgram) {
    SupportCalls support(urls_, bin_);
    EXPECT_TRUE(support.HelpFile().opened);
    EXPECT_TRUE(support.PracticeTable().opened);
    support.RequestAFeature();
    support.Forum();
    EXPECT_EQ(urls_.openedFiles,
              (std::vector<std::string>{Path("share/blorp-zibbo/help/index.html"),
                                        Path("share/blorp-zibbo/practice/index.html")}));
    ASSERT_EQ(urls_.opened.size(), 2u);
    for (const std::string& url : urls_.opened) {
        EXPECT_EQ(url.rfind("https://" + std::string(MakerHost()) + "/", 0), 0u) << url;
    }
}

TEST_F(SupportPagesTest, FilesBesideTheProgramComeFirst) {
    Put("bin/help/index.html");
    SupportCalls support(urls_, bin_);
    EXPECT_EQ(support.HelpFilePath(), Path("bin/help/index.html"));
    EXPECT_EQ(support.ReaderToolPath(), "");
#ifndef _WIN32
    Put("bin/zibbo-read");
    EXPECT_EQ(support.ReaderToolPath(), Path("bin/zibbo-read"));
#endif
}

TEST_F(SupportPagesTest, AFailureToOpenIsReported) {
    fs::remove_all(dir_ / "share/blorp-zibbo/practice");
    SupportCalls support(urls_, bin_);
    const PageOpened missing = support.PracticeTable();
    EXPECT_FALSE(missing.opened);
    EXPECT_NE(missing.problem.find("practice table was not found"), std::string::npos)
        << missing.problem;
    EXPECT_TRUE(urls_.openedFiles.empty());

    urls_.succeed = false;
    const PageOpened refused = support.HelpFile();
    EXPECT_FALSE(refused.opened);
    EXPECT_NE(refused.problem.find("could not be opened"), std::string::npos) << refused.problem;
    EXPECT_NE(refused.problem.find(Path("share/blorp-zibbo/help/index.html")), std::string::npos)
        << refused.problem;
}

TEST_F(SupportPagesTest, WithoutShippedInstructionsTheMakersPageOpens) {
    SupportCalls support(urls_, "");
    EXPECT_TRUE(support.HelpFile().opened);
    EXPECT_EQ(urls_.opened, std::vector<std::string>{MakerHomeUrl()});
    EXPECT_FALSE(support.PracticeTable().opened);
}

TEST_F(SupportPagesTest, AReportHoldsTheGameWindowAndTheFacts) {
    FakeDesktop desktop;
    const WindowId game = desktop.AddWindow("Blorp - Chromium", "chromium", Rect{10, 20, 49, 39},
                                            MakeColour(200, 0, 0));
    OverrideSettingsFilePath(Path("Fenwright.ini"));
    SupportCalls support(urls_, bin_);
    const BugReportContents c = support.AssembleBugReport(
        "hlpmenu", game, GameFacts{"board", Point{3, 4}, "no news"}, desktop, {"session: x11"});
    OverrideSettingsFilePath("");
    EXPECT_EQ(c.where, "hlpmenu");
    EXPECT_EQ(c.gameWindowTitle, "Blorp - Chromium");
    ASSERT_TRUE(c.capture.has_value());
    EXPECT_EQ(c.capture->Width(), 40);
    EXPECT_EQ(c.capture->At(5, 5), MakeColour(200, 0, 0));
    EXPECT_EQ(c.lastBoard, "board");
    EXPECT_EQ(c.lastError, "no news");
    EXPECT_EQ(c.settingsPath, Path("Fenwright.ini"));
    EXPECT_EQ(c.environment, std::vector<std::string>{"session: x11"});

    const BugReportContents none = support.AssembleBugReport("hlpmenu", kNoWindow, {}, desktop, {});
    EXPECT_FALSE(none.capture.has_value());
}

}  // namespace
}  // namespace zibbo
