// On a screen whose device pixel ratio is 2 the skin, the button faces and the board picture grow
// with the text: the skin and the faces are their 2x pictures pixel for pixel, the board picture
// is its 1x picture with every pixel made a 2 x 2 block.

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

class ScaledQtApp : public ::testing::Environment {
  public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "ui_scaled_test";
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
    QImage corner = shown.copy(QRect(QPoint(0, 0), want.size()));
    corner.setDevicePixelRatio(1);
    return corner;
}

QImage Double(int id) {
    const Image& picture = art::LoadArt(id, 2);
    EXPECT_EQ(picture.Width(), 2 * art::LoadArt(id).Width()) << "no 2x form of " << id;
    return ToQImage(picture);
}

TEST(ScaledTest, TheScreenReallyHasTwoDevicePixelsPerPixel) {
    QWidget w;
    EXPECT_EQ(w.devicePixelRatioF(), 2.0);
}

TEST(ScaledTest, ButtonFacesAreTheir2xPictures) {
    CBitmapBtn button(1003);
    button.SetFaces(art::kAutoPlayFaces);
    button.resize(100, 28);
    const QImage face = Double(art::kAutoPlayFaces.normal);
    EXPECT_EQ(ShownCorner(button, face), face);
    // A new set is prepared at the same ratio too.
    button.SetFaces(art::kStopFaces);
    const QImage stop = Double(art::kStopFaces.normal);
    EXPECT_EQ(ShownCorner(button, stop), stop);
}

TEST(ScaledTest, TheSkinIsIts2xPicture) {
    CSkinDialog dialog(art::kSkinBackground);
    dialog.OnInitDialog();
    for (int id : {1003, 1004, 1005, 1006}) {
        dialog.Button(id)->hide();
    }
    dialog.resize(227, 328);
    const QImage skin = Double(art::kSkinBackground);
    EXPECT_EQ(ShownCorner(dialog, skin), skin);
    // Collapsed, from the collapsed offset's row of the 2x picture.
    dialog.SetCollapsedOffset(232);
    dialog.SetExpanded(false);
    dialog.resize(227, 328 - 232);
    const QImage bottom = skin.copy(0, 2 * 232, skin.width(), skin.height() - 2 * 232);
    EXPECT_EQ(ShownCorner(dialog, bottom), bottom);
}

TEST(ScaledTest, TheBoardPictureGrowsPixelForPixel) {
    ZibboDisplay view;
    std::string board(58, '.');
    board.replace(0, 3, "RG5");
    view.SetBoard(board);
    Image picture;
    DrawBoardPicture(board, kNoHint, picture);
    const QImage want = ToQImage(picture).scaled(picture.Width() * 2, picture.Height() * 2);
    EXPECT_EQ(ShownCorner(view, want), want);
}

}  // namespace
}  // namespace zibbo
