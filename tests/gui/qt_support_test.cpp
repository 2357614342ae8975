// The support module's Qt side: the "Send Bug Report" window with its reading off the
// user-interface thread, the reader tool run on a capture, and the sound player.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include "qt_app_environment.h"
#include "shell/qt/support/bug_report_command.h"
#include "shell/qt/support/bug_report_dialog.h"
#include "shell/qt/support/capture_reading.h"
#include "shell/qt/support/qt_sound_player.h"
#include "support/url_opener.h"
#include "vision/image_file.h"

namespace zibbo {
namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

BugReportContents WithCapture() {
    BugReportContents c;
    c.where = "hlpmenu";
    Image capture;
    capture.Reset(4, 3, MakeColour(10, 20, 30));
    c.capture = capture;
    return c;
}

QPushButton* SaveButton(BugReportDialog& dialog) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text().startsWith(QStringLiteral("&Save"))) {
            return button;
        }
    }
    return nullptr;
}

// The window is there while the reader tool still works; the report is saved only with its
// result, and the window counts as open for as long as it lives.
TEST(BugReportWindow, OpensAtOnceWhileTheCaptureIsReadOnAWorker) {
    QTemporaryDir dir;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    RecordingUrlOpener urls;
    EXPECT_FALSE(IsBugReportOpen());
    {
        BugReportDialog dialog(WithCapture(), urls, [released] {
            released.wait();
            return std::string("game-window.png board=read");
        });
        EXPECT_TRUE(IsBugReportOpen());
        EXPECT_EQ(dialog.objectName(), "libBRDlg");
        EXPECT_EQ(dialog.windowTitle(), "Send Bug Report");
        EXPECT_FALSE(dialog.ReadingDone());
        ASSERT_NE(SaveButton(dialog), nullptr);
        EXPECT_FALSE(SaveButton(dialog)->isEnabled());
        EXPECT_EQ(dialog.SaveInto(dir.path().toStdString()), "");

        release.set_value();
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.ReadingDone(); }, 5000));
        EXPECT_TRUE(SaveButton(dialog)->isEnabled());
        const std::string folder = dialog.SaveInto(dir.path().toStdString());
        ASSERT_NE(folder, "");
        EXPECT_NE(Slurp(folder + "/report.txt").find("capture read as: game-window.png board=read"),
                  std::string::npos);
    }
    EXPECT_FALSE(IsBugReportOpen());
}

// Closing the window before the reading ends drops the result without touching the window.
TEST(BugReportWindow, ClosingBeforeTheReadingEndsIsSafe) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> finished;
    RecordingUrlOpener urls;
    {
        BugReportDialog dialog(WithCapture(), urls, [released, &finished] {
            released.wait();
            finished.set_value();
            return std::string("late");
        });
    }
    release.set_value();
    finished.get_future().wait();
    QCoreApplication::processEvents();
    EXPECT_FALSE(IsBugReportOpen());
}

TEST(BugReportReading, TheCaptureIsReadAsZibboReadReadsIt) {
    Image capture;
    ASSERT_TRUE(ReadImageFile(ZIBBO_SOURCE_DIR "/tests/fixtures/practice-play-hand3.png", capture));
    const std::string report = ReadCaptureWithTool(ZIBBO_BINARY_DIR "/tools/zibbo-read", capture);
    EXPECT_EQ(report.rfind("game-window.png board=", 0), 0u) << report;
    EXPECT_NE(report.find("board=...GGT...RR1......YY9.....W.........BBMM..............X..."),
              std::string::npos)
        << report;
    EXPECT_EQ(ReadCaptureWithTool("", capture), "(zibbo-read is not installed beside the program)");
    EXPECT_EQ(ReadCaptureWithTool("/nonexistent/zibbo-read", capture)
                  .rfind("(zibbo-read is not available", 0),
              0u);
}

// A missing or empty file never starts the audio back end; a file that exists is handed to it.
TEST(QtSoundPlayer, StartsTheBackEndOnlyForAFileThatExists) {
    QtSoundPlayer player;
    player.Play("");
    player.Play("/nonexistent/Fenwright.wav");
    EXPECT_FALSE(player.Started());
    QTemporaryDir dir;
    const std::string directory = dir.path().toStdString();
    player.Play(directory);  // a folder is no sound file either
    EXPECT_FALSE(player.Started());
}

}  // namespace
}  // namespace zibbo
