// The skinned window as a user sees it: a dialog with the board view and the four buttons laid
// out as the main window lays them out, shown by a real X server with a window manager. The
// test checks that the skin, the faces and the board picture reach the screen 1:1, and leaves a
// screenshot of the decorated window in the build folder (look.png); README's picture is that
// file, copied on purpose:
//   ctest --preset default -R ui_look_test && cp build/default/tests/x11/look.png docs/look.png

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>
#include <memory>

#include "shell/qt/ui/qt_image.h"
#include "shell/qt/ui/skin_dialog.h"
#include "shell/qt/ui/zibbo_display.h"
#include "ui/picture/art.h"
#include "ui/picture/board_picture.h"

namespace zibbo {
namespace {

// A board in the middle of a game: cards of one and two colours, wild cards, power-ups, the
// in-play marker and the undo button.
const std::string kBoard = "RG5PP3YYWGGTRRW...PY8...YY2RG9......WPBM..............X..X";

class LookDialog : public CSkinDialog {
  public:
    LookDialog() : CSkinDialog(art::kSkinBackground) {
        setWindowTitle("Blorp Zibbo");
        OnInitDialog();
        setFixedSize(art::kSkinSize.width, art::kSkinSize.height);
        view.setParent(this);
        view.setGeometry(8, 11, 220, 180);
        ShowHintButton().setGeometry(9, 240, 100, 28);
        PlayHintButton().setGeometry(9, 274, 100, 28);
        AutoPlayButton().setGeometry(117, 240, 100, 28);
        CollapseButton().setGeometry(117, 274, 100, 28);
        SetSkinText(kStatusSlot, "Playing: your move", false);
        SetSkinText(kCountersSlot, "Games: 3   Tokens: 125   Best: 421", false);
        view.SetBoard(kBoard);
    }
    ZibboDisplay view;
};

// Waits (without sleeping longer than needed) until the window manager has framed the window.
bool WaitForFrame(QWidget& w) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        if (w.frameGeometry() != w.geometry() && w.isVisible()) {
            return true;
        }
        QTest::qWait(20);
    }
    return false;
}

// `want` appears in `shot` with its top-left corner at `at`, as far as it lies inside
// `visible`; the first difference is reported.
void ExpectShownAt(const QImage& shot, QPoint at, const QImage& want, QRect visible) {
    for (int y = 0; y < want.height(); ++y) {
        for (int x = 0; x < want.width(); ++x) {
            if (!visible.contains(at + QPoint(x, y))) {
                continue;
            }
            ASSERT_EQ(QColor(shot.pixel(at.x() + x, at.y() + y)).name().toStdString(),
                      QColor(want.pixel(x, y)).name().toStdString())
                << "at " << x << "," << y << " of the picture shown at " << at.x() << "," << at.y();
        }
    }
}

TEST(LookTest, SkinnedWindowWithABoardReachesTheScreenPixelForPixel) {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    int argc = 1;
    char name[] = "ui_look_test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");

    LookDialog dialog;
    dialog.move(40, 40);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ASSERT_TRUE(WaitForFrame(dialog)) << "no window manager frame";
    dialog.view.SetHint({3});
    dialog.repaint();
    QApplication::processEvents();
    QApplication::sync();

    QScreen* screen = dialog.screen();
    const QRect frame = dialog.frameGeometry();
    const QImage shot = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), frame.size());
    const std::string out = std::string(ZIBBO_BINARY_DIR) + "/tests/x11/look.png";
    EXPECT_TRUE(shot.save(QString::fromStdString(out)));

    const QPoint client = dialog.mapToGlobal(QPoint(0, 0)) - frame.topLeft();
    const auto at = [&](int x, int y) { return shot.pixel(client.x() + x, client.y() + y); };

    // The skin, where nothing covers it: the frame's corner, the deck, between the wells.
    const Image& skin = art::LoadArt(art::kSkinBackground);
    for (const QPoint p : {QPoint(2, 2), QPoint(5, 100), QPoint(3, 235), QPoint(112, 290),
                           QPoint(220, 320), QPoint(226, 327)}) {
        const Colour c = skin.At(p.x(), p.y());
        EXPECT_EQ(at(p.x(), p.y()), qRgb(RedOf(c), GreenOf(c), BlueOf(c))) << p.x() << "," << p.y();
    }
    // Every pixel of the board view and of the AutoPlay face.
    Image withArrow;
    DrawBoardPicture(kBoard, BoardPositionPoint(3), withArrow);
    // The view reaches one column past this 227-pixel client area, as it does in the skin.
    const QRect inside(client, dialog.size());
    ExpectShownAt(shot, client + QPoint(8, 11), ToQImage(withArrow), inside);
    ExpectShownAt(shot, client + QPoint(117, 240),
                  ToQImage(art::LoadArt(art::kAutoPlayFaces.normal)), inside);

    // Collapsed as the main window collapses: the view hidden, the buttons 232 pixels up, the
    // window 232 pixels shorter; the skin shows from row 232, its deck and status strip.
    dialog.view.hide();
    for (int id : {CSkinDialog::kAutoPlayId, CSkinDialog::kShowHintId, CSkinDialog::kPlayHintId,
                   CSkinDialog::kCollapseId}) {
        dialog.Button(id)->move(dialog.Button(id)->pos() - QPoint(0, 232));
    }
    dialog.SetCollapsedOffset(232);
    dialog.SetExpanded(false);
    dialog.setFixedSize(art::kSkinSize.width, art::kSkinSize.height - 232);
    dialog.UpdateCollapseButton(false);
    dialog.repaint();
    QApplication::processEvents();
    QApplication::sync();
    const QRect small = dialog.frameGeometry();
    const QImage collapsed =
        screen->grabWindow(0, small.x(), small.y(), small.width(), small.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(collapsed.save(
        QString::fromStdString(std::string(ZIBBO_BINARY_DIR) + "/tests/x11/look-collapsed.png")));
    const QPoint top = dialog.mapToGlobal(QPoint(0, 0)) - small.topLeft();
    for (const QPoint p : {QPoint(3, 0), QPoint(112, 20), QPoint(220, 90)}) {
        const Colour c = skin.At(p.x(), 232 + p.y());
        EXPECT_EQ(collapsed.pixel(top + p), qRgb(RedOf(c), GreenOf(c), BlueOf(c)))
            << p.x() << "," << p.y();
    }
    ExpectShownAt(collapsed, top + QPoint(117, 42),
                  ToQImage(art::LoadArt(art::kExpandFaces.normal)), QRect(top, dialog.size()));
}

}  // namespace
}  // namespace zibbo
