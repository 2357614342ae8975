// On a screen whose device pixel ratio is 2 the skin, the button faces and the board picture are
// still drawn one bitmap pixel on one screen pixel: the assistant's pixels are never stretched.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "shell/qt/ui/bitmap_btn.h"
#include "shell/qt/ui/qt_image.h"
#include "shell/qt/ui/skin_dialog.h"
#include "shell/qt/ui/zibbo_display.h"
#include "ui/picture/art.h"
#include "ui/picture/board_picture.h"

namespace zibbo {
namespace {

// Sets Qt's scale factor to 2 before the application is built, then compares what each widget
// draws with the 1x picture. ShownCorner grabs the widget in device pixels and cuts out a corner
// the size of the expected image, so a picture drawn at twice its size would fail the comparison.
// The first test checks the ratio that the others depend on.
class ScaledQtApp : public ::testing::Environment {
  public:
    void SetUp() override {
        // QApplication refers to argc and argv throughout its life, so they must outlive this
        // call.
        static int argc = 1;
        static char name[] = "ui_unscaled_test";
        static char* argv[] = {name, nullptr};
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        qputenv("QT_SCALE_FACTOR", "2");
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

  private:
    std::unique_ptr<QApplication> app_;
};
::testing::Environment* const kQtApp = ::testing::AddGlobalTestEnvironment(new ScaledQtApp);

// The top-left `want.size()` device pixels of what `widget` shows.
QImage ShownCorner(QWidget& widget, const QImage& want) {
    const QImage shown = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.size(), widget.size() * 2);
    // copy() counts device pixels. A 100 x 28 button grabs as 200 x 56, and a 100 x 28 face is
    // compared with its top-left quarter.
    QImage corner = shown.copy(QRect(QPoint(0, 0), want.size()));
    corner.setDevicePixelRatio(1);
    return corner;
}

TEST(UnscaledTest, TheScreenReallyHasTwoDevicePixelsPerPixel) {
    QWidget w;
    EXPECT_EQ(w.devicePixelRatioF(), 2.0);
}

TEST(UnscaledTest, ButtonFacesAreNotStretched) {
    CBitmapBtn button(1003);
    button.SetFaces(art::kAutoPlayFaces);
    button.resize(100, 28);
    const QImage face = ToQImage(art::LoadArt(art::kAutoPlayFaces.normal));
    EXPECT_EQ(ShownCorner(button, face), face);
}

TEST(UnscaledTest, TheSkinIsNotStretched) {
    CSkinDialog dialog(art::kSkinBackground);
    dialog.OnInitDialog();
    // The grab would include the buttons and hide the skin beneath them.
    for (int id : {1003, 1004, 1005, 1006}) {
        dialog.Button(id)->hide();
    }
    dialog.resize(227, 328);
    const QImage skin = ToQImage(art::LoadArt(art::kSkinBackground));
    EXPECT_EQ(ShownCorner(dialog, skin), skin);
}

TEST(UnscaledTest, TheBoardPictureIsNotStretched) {
    ZibboDisplay view;
    std::string board(58, '.');
    board.replace(0, 3, "RG5");
    view.SetBoard(board);
    Image picture;
    // Drawn with no hint because the view was given none.
    DrawBoardPicture(board, kNoHint, picture);
    const QImage want = ToQImage(picture);
    EXPECT_EQ(ShownCorner(view, want), want);
}

}  // namespace
}  // namespace zibbo
