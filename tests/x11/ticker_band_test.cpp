// The news band as a user sees it: the real main window on a private X display with a window
// manager, its ticker fed by the local HTTPS test server. The band must show red with white
// text at control 1010's place and scroll a long text between two screenshots 300 ms apart. The
// screenshots stay in the build folder (tests/x11/ticker-band-1.png and -2.png) to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "settings/file_bytes.h"
#include "settings/program_paths.h"
#include "shell/qt/app/base_template_dlg.h"
#include "shell/qt/ticker/status_bar_ticker.h"
#include "shell/qt/ticker/ticker_band.h"
#include "support/sound_player.h"
#include "tests/net/news_server.h"

namespace zibbo {
namespace {

// Serves a ticker text from a local server, starts the real dialog on it and checks the band by
// its pixels. The settings path and download options are in place before OnInitDialog, after which
// the ticker must already be started. Once the worker has finished and the band is visible, two
// screenshots are cut to the band's rectangle and compared.
const char kNews[] =
    "1/1/2000 1:00 AM\r\n1/1/2099 1:00 PM\r\n600\r\nALL\r\n"
    "New puzzles every week, tokens doubled this weekend\r\n";

template <typename Ready>
bool WaitFor(Ready ready) {
    // Events run before each check, because the condition may depend on work queued to this
    // thread; after about ten seconds it gives up.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10'000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        if (ready()) {
            return true;
        }
        QTest::qWait(20);
    }
    return false;
}

QImage Shot(QWidget& window) {
    QApplication::processEvents();
    QApplication::sync();
    const QRect frame = window.frameGeometry();
    // Window 0 grabs from the screen rather than the widget, so the picture includes the window
    // manager's frame and has its origin at the frame's corner. RGB32 makes every pixel opaque,
    // which lets it compare equal to qRgb values.
    return window.screen()
        ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage Band(const QImage& shot, QPoint at, QSize size) {
    return shot.copy(QRect(at, size));
}

TEST(TickerBandScreenTest, TheBandScrollsRedAndWhiteAtThePlaceholder) {
    // Must be set before QApplication is built. Without scaling, widget coordinates match
    // screenshot pixels one to one.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    int argc = 1;
    char name[] = "ticker_band_test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");

    testing::NewsServer server;
    ASSERT_EQ(server.Error(), "");
    server.Put("ticker.txt", kNews);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string ini = QDir(dir.path()).filePath("Fenwright.ini").toStdString();
    ASSERT_TRUE(ReplaceFileAtomically(
        ini, "[TICKER]\r\nTickerAddress:=" + server.Url("/ticker.txt") + "\r\n"));
    OverrideSettingsFilePath(ini);
    TickerDownloadOptions options;
    options.caFile = server.CaFile();
    Ticker().SetDownloadOptions(options);

    // Declared before dlg, so the player that services points to outlives the dialog.
    RecordingSoundPlayer sound;
    MainWindowServices services;
    services.sound = &sound;
    services.screenDpi = [] { return std::pair{96, 96}; };
    services.controlHeld = [] { return false; };
    services.trayAvailable = [] { return false; };
    CBaseTemplateDlg dlg(nullptr, services);
    dlg.OnInitDialog();
    ASSERT_TRUE(dlg.IsTickerStarted());
    MainFrame& window = dlg.Window();
    window.move(40, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(Ticker().Worker().Wait(), 0) << Ticker().LastError();
    // The worker being done does not mean the band is shown yet, so this waits again while running
    // events.
    ASSERT_TRUE(WaitFor([] { return Ticker().Band() && Ticker().Band()->isVisible(); }));
    TickerBand& band = *Ticker().Band();
    const QRect placeholder = dlg.TickerArea()->geometry();
    // Works out to x 152, y 311, 71 wide and 14 high.
    EXPECT_EQ(placeholder, QRect(227 - 75, 328 - 17, 71, 14));
    EXPECT_EQ(band.geometry(), placeholder);
    // The two rectangles differ only once the frame is known. The offset below is measured from
    // the frame's corner, so it would be wrong before that.
    ASSERT_TRUE(WaitFor([&] { return window.frameGeometry() != window.geometry(); }))
        << "no window manager frame";

    // Turns the placeholder's screen position into a position in the screenshot: a band at (200,
    // 380) in a frame at (40, 40) is found at (160, 340).
    const QPoint at = dlg.mapToGlobal(placeholder.topLeft()) - window.frameGeometry().topLeft();
    const QImage first = Shot(window);
    const QString firstText = band.FrameText();
    // qWait keeps the event loop running, so the band can go on scrolling; a plain sleep would
    // hold it still.
    QTest::qWait(300);
    const QImage second = Shot(window);
    const QString secondText = band.FrameText();
    EXPECT_TRUE(first.save(QStringLiteral(ZIBBO_BINARY_DIR "/tests/x11/ticker-band-1.png")));
    EXPECT_TRUE(second.save(QStringLiteral(ZIBBO_BINARY_DIR "/tests/x11/ticker-band-2.png")));

    const QImage firstBand = Band(first, at, placeholder.size());
    const QImage secondBand = Band(second, at, placeholder.size());
    int red = 0;
    int white = 0;
    for (int y = 0; y < firstBand.height(); ++y) {
        for (int x = 0; x < firstBand.width(); ++x) {
            const QRgb p = firstBand.pixel(x, y);
            // Red must match exactly, while white allows for slightly darker pixels; blended text
            // edges may count as neither.
            red += p == qRgb(255, 0, 0) ? 1 : 0;
            white += qRed(p) > 230 && qGreen(p) > 230 && qBlue(p) > 230 ? 1 : 0;
        }
    }
    const int area = placeholder.width() * placeholder.height();
    // The area is 71 * 14 = 994, so at least 498 pixels must be pure red.
    EXPECT_GT(red, area / 2) << "the band is red";
    EXPECT_GT(white, 20) << "with white text";
    // Just outside the band is the skin, not the band.
    EXPECT_NE(first.pixel(at + QPoint(-2, 5)), qRgb(255, 0, 0));
    EXPECT_NE(first.pixel(at + QPoint(5, -2)), qRgb(255, 0, 0));

    EXPECT_NE(firstText, secondText) << "the text moved on";
    EXPECT_NE(firstBand, secondBand) << "and the screen shows it";
    OverrideSettingsFilePath("");
}

}  // namespace
}  // namespace zibbo
