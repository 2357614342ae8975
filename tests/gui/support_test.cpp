// The support module: the log, the bug report's bundle, the maker's pages and the sound player.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "qt_app_environment.h"
#include "settings/file_bytes.h"
#include "support/bug_report_bundle.h"
#include "support/bug_report_dialog.h"
#include "support/log.h"
#include "support/program_info.h"
#include "support/sound_player.h"
#include "support/support_calls.h"
#include "support/url_opener.h"
#include "vision/image_file.h"

namespace zibbo {
namespace {

// A file that cannot be opened gives an empty string, so a missing report shows up as a failed
// expectation and not as a crash. Carriage returns are kept, which the settings file comparison
// below relies on.
std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives a test its own empty directory, removed with its contents when the fixture is destroyed.
// Path() just joins a name to it and creates nothing, so a test can name files and folders that
// must not exist yet.
class TempDir : public ::testing::Test {
  protected:
    std::string Path(const std::string& name) const {
        return dir_.filePath(QString::fromStdString(name)).toStdString();
    }
    QTemporaryDir dir_;
};

using LogTest = TempDir;

// A relative state home counts as unset and falls back to the home directory. With neither value
// the path is empty, which Log accepts as "keep no file" (see UnwritablePlaceIsSilent).
TEST(LogPath, StateHomeThenHome) {
    EXPECT_EQ(DefaultLogPath("/s", "/h"), "/s/blorp-zibbo/blorp-zibbo.log");
    EXPECT_EQ(DefaultLogPath("relative", "/h"), "/h/.local/state/blorp-zibbo/blorp-zibbo.log");
    EXPECT_EQ(DefaultLogPath(nullptr, "/h"), "/h/.local/state/blorp-zibbo/blorp-zibbo.log");
    EXPECT_EQ(DefaultLogPath(nullptr, nullptr), "");
}

TEST_F(LogTest, MakesItsDirectoryAndKeepsOneLinePerCall) {
    // Neither of the two directories in this path exists yet; the log has to make both.
    Log log(Path("state/blorp-zibbo/blorp-zibbo.log"));
    log.Write("found window \"Blorp - Chromium\"");
    // The line break inside the message must come out as a space, otherwise two calls would give
    // three lines and RecentLines would count wrongly.
    log.Write("read ....\nclicked 3");
    const auto lines = log.RecentLines(10);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("found window \"Blorp - Chromium\""), std::string::npos);
    EXPECT_NE(lines[1].find("read .... clicked 3"), std::string::npos);
    EXPECT_EQ(lines[1].substr(4, 1), "-");  // a date stamp leads
}

// The messages and their line ends alone take 390 bytes, and the leading stamps push the total
// past the 400 that the file and its ".1" may hold together. So the log has to rotate and give up
// its oldest entries while the newest stay readable.
TEST_F(LogTest, RotatesAtTheCapAndStillShowsTheRecentLines) {
    const std::string path = Path("z.log");
    Log log(path, 200);
    for (int i = 0; i < 50; ++i) {
        log.Write("step " + std::to_string(i));
    }
    EXPECT_LE(std::filesystem::file_size(path), 200u);
    EXPECT_LE(std::filesystem::file_size(path + ".1"), 200u);
    // Entries come back oldest first, so of three, index 0 is step 47 and index 2 is step 49. Just
    // after a rotation the main file can hold fewer than three, and the answer must still be
    // complete.
    const auto recent = log.RecentLines(3);
    ASSERT_EQ(recent.size(), 3u);
    EXPECT_NE(recent[2].find("step 49"), std::string::npos);
    EXPECT_NE(recent[0].find("step 47"), std::string::npos);
    // A log reopened later goes on with the same file and the same cap.
    Log again(path, 200);
    again.Write("step 50");
    EXPECT_NE(again.RecentLines(1)[0].find("step 50"), std::string::npos);
}

// Logging must never disturb the program: a directory that cannot be made and an empty path both
// end in a log that accepts writes and returns no lines.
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

// The report checks below look for these values as text, for instance the window number as
// 0x1a00007 and the anchor as 120,88, so a change here needs the same change there. The settings
// path is a parameter because the tests differ in whether that file exists.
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

TEST_F(BugReportBundleTest, WritesEveryPartIntoANewFolder) {
    const std::string ini = Path("Fenwright.ini");
    // The carriage returns show that the settings file is copied byte for byte, without its line
    // ends being converted.
    ASSERT_TRUE(ReplaceFileAtomically(ini, "[Settings]\r\nPlaySpeed=3\r\n"));
    const std::string folder = Path("report");
    std::string why;
    ASSERT_TRUE(WriteBugReportBundle(folder, SampleContents(ini), &why)) << why;

    const std::string report = Slurp(folder + "/report.txt");
    for (const char* part : {"asked from: hlpmenu", "version: 2.4", "window manager: Openbox",
                             "game window: 0x1a00007 \"Blorp - Chromium\"", "anchor: 120,88",
                             "capture read as: game-window.png board=",
                             "last error: Ticker download failed", "It clicked the wrong"}) {
        EXPECT_NE(report.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(Slurp(folder + "/Fenwright.ini"), "[Settings]\r\nPlaySpeed=3\r\n");
    EXPECT_EQ(Slurp(folder + "/log.txt"), "line one\nline two\n");
    Image back;
    ASSERT_TRUE(ReadImageFile(folder + "/game-window.png", back));
    EXPECT_EQ(back.Width(), 4);
    // (3, 2) is the last pixel of the 4 by 3 capture, so this also fails if the picture came back
    // with too few rows.
    EXPECT_EQ(back.At(3, 2), MakeColour(10, 20, 30));
}

// A missing settings file and a missing capture are left out of the folder and do not make the
// report fail. The null third argument shows that a caller need not ask for the reason.
TEST_F(BugReportBundleTest, WithoutAGameWindowThereIsNoPicture) {
    BugReportContents c = SampleContents(Path("missing.ini"));
    c.gameWindow = kNoWindow;
    c.capture.reset();
    // An empty anchor must read "none" in the report, not as a pair of coordinates that looks like
    // a real position.
    c.anchor = {};
    const std::string folder = Path("report");
    ASSERT_TRUE(WriteBugReportBundle(folder, c, nullptr));
    EXPECT_FALSE(std::filesystem::exists(folder + "/game-window.png"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/Fenwright.ini"));
    const std::string report = Slurp(folder + "/report.txt");
    EXPECT_NE(report.find("game window: none known"), std::string::npos);
    EXPECT_NE(report.find("anchor: none"), std::string::npos);
}

// Even an empty folder is refused, so an earlier report cannot be mixed with or overwritten by a
// new one.
TEST_F(BugReportBundleTest, NeverWritesIntoAnExistingFolder) {
    const std::string folder = Path("report");
    std::filesystem::create_directory(folder);
    std::string why;
    EXPECT_FALSE(WriteBugReportBundle(folder, SampleContents(""), &why));
    EXPECT_NE(why.find("cannot make"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder + "/report.txt"));
}

TEST_F(BugReportBundleTest, DialogSavesAndCountsAsOpenWhileItLives) {
    EXPECT_FALSE(IsBugReportOpen());
    std::string folder;
    {
        BugReportDialog dialog(SampleContents(""));
        EXPECT_TRUE(IsBugReportOpen());
        EXPECT_EQ(dialog.objectName(), "libBRDlg");
        EXPECT_EQ(dialog.windowTitle(), "Send Bug Report");
        folder = dialog.SaveInto(dir_.path().toStdString());
    }
    EXPECT_FALSE(IsBugReportOpen());
    // Stops here on a failed save; with an empty folder name the next check would look for
    // /report.txt at the root of the file system. The check comes after the dialog is gone, so the
    // files must outlast it.
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(std::filesystem::exists(folder + "/report.txt"));
}

TEST(BugReportReading, TheCaptureIsReadAsZibboReadReadsIt) {
    Image capture;
    ASSERT_TRUE(ReadImageFile(ZIBBO_SOURCE_DIR "/tests/fixtures/practice-play-hand3.png", capture));
    const std::string report = ReadCaptureWithTool(capture);
    // rfind with position 0 can match at the very start and nowhere else, so this means "begins
    // with".
    EXPECT_EQ(report.rfind("game-window.png board=", 0), 0u) << report;
    EXPECT_NE(report.find("board=...GGT...RR1......YY9.....W.........BBMM..............X..."),
              std::string::npos)
        << report;
}

TEST(SupportPages, OpenTheMakersPagesOverHttps) {
    RecordingUrlOpener opener;
    InstallUrlOpener(&opener);
    RequestAFeature();
    Forum();
    HelpFile();
    // Must come before the ASSERT below, which leaves the test when it fails: the installed
    // pointer would then still point at the destroyed local opener.
    InstallUrlOpener(nullptr);
    ASSERT_EQ(opener.opened.size(), 3u);
    // The slash after the host matters: without it, a longer host name that merely begins with the
    // maker's would pass as well.
    EXPECT_EQ(opener.opened[0].rfind("https://" + std::string(MakerHost()) + "/", 0), 0u);
    EXPECT_EQ(opener.opened[1].rfind("https://" + std::string(MakerHost()) + "/", 0), 0u);
    // The instructions are the page shipped with the program, found from the build tree.
    EXPECT_EQ(opener.opened[2], "file://" + HelpFilePath());
    EXPECT_NE(HelpFilePath().find("help/index.html"), std::string::npos);
    EXPECT_NE(PracticeTablePath().find("practice/index.html"), std::string::npos);
}

// The first two calls pass by simply returning. The recorder then stands in for a player: calling
// the function it hands out adds the file name to its played list.
TEST(SoundPlayer, MissingOrEmptyFileIsSilentAndQuick) {
    QtSoundPlayer player;
    player.Play("");
    player.Play("/nonexistent/Fenwright.wav");
    RecordingSoundPlayer recorder;
    auto play = recorder.AsFunction();
    play("a.wav");
    EXPECT_EQ(recorder.played, std::vector<std::string>{"a.wav"});
}

}  // namespace
}  // namespace zibbo
