// The skinned dialog, its bitmap buttons and the board view as widgets, on Qt's offscreen
// platform: which face a button draws and when it is hot, what the dialog paints from its skin,
// and that every bitmap reaches the screen 1:1.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <memory>

#include "shell/qt/ui/bitmap_btn.h"
#include "shell/qt/ui/qt_image.h"
#include "shell/qt/ui/skin_dialog.h"
#include "shell/qt/ui/zibbo_display.h"
#include "ui/picture/art.h"
#include "ui/picture/board_picture.h"

namespace zibbo {
namespace {

// Drives the widgets with synthetic events and setter calls, then checks their state and the
// pixels they draw against the art pictures. The environment below builds the one application
// before the first test runs, and each test makes its own widgets, so no hot flag, text or size
// carries over. The mouse helpers deliver their events synchronously, so a test can check the
// result on the next line. Grabs are converted to RGB32 before whole images are compared, because
// QImage equality also compares the pixel format.
class QtApp : public ::testing::Environment {
  public:
    void SetUp() override {
        // QApplication keeps references to argc and argv for as long as it lives, so they are
        // static and outlast this call.
        static int argc = 1;
        static char name[] = "ui_skin_test";
        static char* argv[] = {name, nullptr};
        // A platform chosen by the caller wins. Both variables have to be set before the
        // application is constructed, since Qt reads them then.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        // With scaling off a grab has one image pixel per widget pixel, so widget coordinates can
        // index the grabbed images directly.
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    // Destroys the application while the test run is still in progress, not during static
    // destruction, when Qt's own globals may already be gone.
    void TearDown() override { app_.reset(); }

  private:
    std::unique_ptr<QApplication> app_;
};
::testing::Environment* const kQtApp = ::testing::AddGlobalTestEnvironment(new QtApp);

using Face = CBitmapBtn::Face;

// Mouse input as the window system would deliver it, without a real pointer.
void MoveTo(QWidget& w, QPoint at, Qt::MouseButtons held = Qt::NoButton) {
    // A move event has no causing button, so that argument is NoButton and `held` alone says what
    // is down during the move.
    QMouseEvent move(QEvent::MouseMove, at, w.mapToGlobal(at), Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &move);
}

void Leave(QWidget& w) {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&w, &leave);
}

// `type` is a press or a release. The buttons argument is the state after the event: left is in it
// for a press and gone for a release. The default point lies inside the 100 x 28 test button.
void Press(QWidget& w, QEvent::Type type, QPoint at = {5, 5}) {
    QMouseEvent event(type, at, w.mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

// A button with the AutoPlay faces whose "assistant is active" answer the test sets.
struct TestButton {
    // The check captures `this`, so a TestButton must stay where it was built and not be copied or
    // moved. `active` is declared before `button`, so it is set first and outlives the button that
    // asks for it.
    TestButton() : button(1003) {
        button.SetFaces(art::kAutoPlayFaces);
        button.SetActiveCheck([this] { return active; });
        button.resize(100, 28);
    }
    bool active = true;
    CBitmapBtn button;
};

// Pressed beats hot and hot beats disabled, so a button that is down and disabled still shows 152,
// and one that is hot and disabled shows 151. The disabled face 264 needs both other flags off.
TEST(BitmapBtnTest, FaceChoiceOrderPressedHotDisabledNormal) {
    struct Case {
        bool down, hot, enabled;
        Face face;
        int id;
    };
    for (const Case& c :
         {Case{true, true, true, Face::Pressed, 152}, Case{true, false, true, Face::Pressed, 152},
          Case{true, true, false, Face::Pressed, 152}, Case{false, true, true, Face::Hot, 151},
          Case{false, true, false, Face::Hot, 151}, Case{false, false, false, Face::Disabled, 264},
          Case{false, false, true, Face::Normal, 150}}) {
        TestButton t;
        // The pointer moves in before the button is disabled, because a disabled widget ignores
        // mouse moves. The hot flag then has to survive setEnabled(false).
        if (c.hot) {
            MoveTo(t.button, {5, 5});
        }
        t.button.setEnabled(c.enabled);
        // Comes after setEnabled, since QAbstractButton drops its down state when it is disabled.
        // Setting it directly, without a press, also allows down without hot.
        t.button.setDown(c.down);
        const auto trace = ::testing::Message()
                           << "down " << c.down << " hot " << c.hot << " enabled " << c.enabled;
        EXPECT_EQ(t.button.IsHot(), c.hot) << trace;
        EXPECT_EQ(t.button.CurrentFace(), c.face) << trace;
        EXPECT_EQ(t.button.CurrentFaceId(), c.id) << trace;
        // The face reaches the screen pixel for pixel.
        EXPECT_EQ(t.button.grab().toImage().convertToFormat(QImage::Format_RGB32),
                  ToQImage(art::LoadArt(c.id)))
            << trace;
    }
}

TEST(BitmapBtnTest, HotOnlyWhileTheAssistantIsActive) {
    TestButton t;
    t.active = false;  // another program's window is active
    MoveTo(t.button, {10, 10});
    EXPECT_FALSE(t.button.IsHot());
    // Changing the flag sends nothing to the button; the next move makes it ask again.
    t.active = true;
    MoveTo(t.button, {11, 10});
    EXPECT_TRUE(t.button.IsHot());
}

TEST(BitmapBtnTest, APressThatSlidesInDoesNotLightTheButton) {
    TestButton t;
    // The left button is already held although this button never saw the press, as when a drag
    // begins elsewhere.
    MoveTo(t.button, {10, 10}, Qt::LeftButton);
    EXPECT_FALSE(t.button.IsHot());
}

TEST(BitmapBtnTest, StaysHotAfterAClickWhileThePointerStaysOver) {
    TestButton t;
    QSignalSpy clicked(&t.button, &QAbstractButton::clicked);
    MoveTo(t.button, {5, 5});
    Press(t.button, QEvent::MouseButtonPress);
    EXPECT_EQ(t.button.CurrentFace(), Face::Pressed);
    // The release is at the press point, so it counts as a click. No move follows, so the hot
    // state checked below must have lasted from the first move.
    Press(t.button, QEvent::MouseButtonRelease);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(t.button.CurrentFace(), Face::Hot);
}

TEST(BitmapBtnTest, HotIsClearedByLeavingFocusLossAndNewFaces) {
    {
        TestButton t;
        MoveTo(t.button, {5, 5});
        Leave(t.button);
        EXPECT_FALSE(t.button.IsHot());
    }
    {
        // While the button holds the press there is no leave event: the position tells.
        TestButton t;
        MoveTo(t.button, {5, 5});
        Press(t.button, QEvent::MouseButtonPress);
        // x = 150 is beyond the button's width of 100, and the held button marks this as a drag
        // out.
        MoveTo(t.button, {150, 5}, Qt::LeftButton);
        EXPECT_FALSE(t.button.IsHot());
    }
    {
        TestButton t;
        MoveTo(t.button, {5, 5});
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(&t.button, &out);
        EXPECT_FALSE(t.button.IsHot());
    }
    {
        TestButton t;
        MoveTo(t.button, {5, 5});
        // The pointer has not moved away, so the new faces alone must clear the flag; 153 is the
        // normal face of the new set.
        t.button.SetFaces(art::kStopFaces);
        EXPECT_FALSE(t.button.IsHot());
        EXPECT_EQ(t.button.CurrentFaceId(), 153);
    }
}

TEST(BitmapBtnTest, AMissingFaceShowsTheWindowColour) {
    TestButton t;
    t.button.SetFaces(1, 2, 3, 4);  // no such bitmaps
    const QImage shown = t.button.grab().toImage();
    // (50, 14) is the middle of the 100 x 28 button.
    EXPECT_EQ(shown.pixelColor(50, 14), t.button.palette().window().color());
}

// --- the skinned dialog -----------------------------------------------------------------------

struct Dialog {
    Dialog() : dialog(art::kSkinBackground) {
        dialog.OnInitDialog();
        // 227 x 328 is the skin's own size, so at this size the dialog shows it whole, with no
        // repeated edge.
        dialog.resize(227, 328);
    }
    CSkinDialog dialog;
};

TEST(SkinDialogTest, InitialFacesAndIdentifiers) {
    Dialog d;
    EXPECT_TRUE(d.dialog.IsExpanded());
    struct Case {
        int id;
        int normal;
    };
    for (const Case& c : {Case{1003, 150}, Case{1005, 144}, Case{1004, 147}, Case{1006, 138}}) {
        // An assertion, because the next lines dereference the pointer.
        ASSERT_NE(d.dialog.Button(c.id), nullptr) << c.id;
        EXPECT_EQ(d.dialog.Button(c.id)->ControlId(), c.id);
        EXPECT_EQ(d.dialog.Button(c.id)->Faces().normal, c.normal) << c.id;
    }
    EXPECT_EQ(d.dialog.Button(1009), nullptr);
    EXPECT_EQ(&d.dialog.AutoPlayButton(), d.dialog.Button(1003));
    EXPECT_EQ(&d.dialog.ShowHintButton(), d.dialog.Button(1004));
}

TEST(SkinDialogTest, ClicksAreReportedByControlIdentifier) {
    Dialog d;
    QSignalSpy spy(&d.dialog, &CSkinDialog::ControlClicked);
    // click() emits its signals synchronously, so the spy is filled without running an event loop.
    d.dialog.PlayHintButton().click();
    d.dialog.CollapseButton().click();
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 1005);
    EXPECT_EQ(spy.at(1).at(0).toInt(), 1006);
}

TEST(SkinDialogTest, SetSkinTextKeepsSlotsZeroToTwoOnly) {
    Dialog d;
    EXPECT_TRUE(d.dialog.SetSkinText(2, "Games: 0   Tokens: 0   Best: 0", true));
    EXPECT_TRUE(d.dialog.SetSkinText(0, "Looking for the game", false));
    // Slots 3 and -1 are refused, and reading slot 3 gives an empty text, just as the unset slot 1
    // does.
    EXPECT_FALSE(d.dialog.SetSkinText(3, "lost", true));
    EXPECT_FALSE(d.dialog.SetSkinText(-1, "lost", true));
    EXPECT_EQ(d.dialog.SkinText(0), "Looking for the game");
    EXPECT_EQ(d.dialog.SkinText(1), "");
    EXPECT_EQ(d.dialog.SkinText(2), "Games: 0   Tokens: 0   Best: 0");
    EXPECT_EQ(d.dialog.SkinText(3), "");
}

// The vertical edges are measured from the bottom. Slot 0 starts 19 rows above it: 328 - 19 = 309,
// and 96 - 19 = 77 when collapsed. Slot 2 starts 130 rows above it, so at height 96 it lies at 96
// - 130 = -34, wholly above the client area.
TEST(SkinDialogTest, TextRectanglesFollowTheClientSize) {
    Dialog d;
    // Edges as (left, top, right, bottom) with right and bottom exclusive.
    const auto edges = [](const QRect& r) {
        // QRect::right() and bottom() are inclusive, so the exclusive edges are computed from the
        // width and height.
        return std::array<int, 4>{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    };
    EXPECT_EQ(edges(d.dialog.TextRect(0)), (std::array<int, 4>{9, 309, 152, 326}));
    EXPECT_EQ(edges(d.dialog.TextRect(1)), (std::array<int, 4>{168, 309, 227, 324}));
    EXPECT_EQ(edges(d.dialog.TextRect(2)), (std::array<int, 4>{8, 198, 224, 213}));
    d.dialog.resize(227, 96);  // collapsed
    EXPECT_EQ(edges(d.dialog.TextRect(0)), (std::array<int, 4>{9, 77, 152, 94}));
    EXPECT_EQ(edges(d.dialog.TextRect(2)), (std::array<int, 4>{8, -34, 224, -19}));
    EXPECT_EQ(d.dialog.TextRect(3), QRect());
}

// With the buttons out of the way and no texts, the client area is the skin from `top`, 1:1.
void ExpectSkinFrom(CSkinDialog& dialog, int top) {
    // A grab paints child widgets too, so visible buttons would cover parts of the skin.
    for (int id : {1003, 1004, 1005, 1006}) {
        dialog.Button(id)->hide();
    }
    const QImage shown = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage skin = ToQImage(art::LoadArt(art::kSkinBackground));
    // The loops below rely on equal sizes to stay inside the image.
    ASSERT_EQ(shown.size(), dialog.size());
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            // Asserting stops at the first wrong pixel; at full size there are 227 * 328 = 74456
            // to compare.
            ASSERT_EQ(shown.pixel(x, y), skin.pixel(x, top + y)) << x << "," << y;
        }
    }
}

TEST(SkinDialogTest, PaintsTheSkinFromRowZeroWhileExpanded) {
    Dialog d;
    ExpectSkinFrom(d.dialog, 0);
}

TEST(SkinDialogTest, PaintsTheSkinFromTheCollapsedOffsetWhileCollapsed) {
    Dialog d;
    d.dialog.SetCollapsedOffset(232);
    d.dialog.SetExpanded(false);
    // The 96 rows left show skin rows 232 to 327, so row 0 of the dialog is skin row 232.
    d.dialog.resize(227, 328 - 232);
    ExpectSkinFrom(d.dialog, 232);
}

TEST(SkinDialogTest, PastTheSkinsEdgesTheLastColumnAndRowRepeat) {
    Dialog d;
    for (int id : {1003, 1004, 1005, 1006}) {
        d.dialog.Button(id)->hide();
    }
    // Four columns and twelve rows larger than the skin. Column 230 must repeat skin column 226,
    // and row 339 must repeat skin row 327.
    d.dialog.resize(231, 340);
    const QImage shown = d.dialog.grab().toImage();
    const QImage skin = ToQImage(art::LoadArt(art::kSkinBackground));
    for (int y : {0, 100, 250}) {
        EXPECT_EQ(shown.pixel(230, y), skin.pixel(226, y)) << y;
    }
    for (int x : {0, 100, 200}) {
        EXPECT_EQ(shown.pixel(x, 339), skin.pixel(x, 327)) << x;
    }
}

TEST(SkinDialogTest, DrawsTheTextsInTheirColours) {
    Dialog d;
    for (int id : {1003, 1004, 1005, 1006}) {
        d.dialog.Button(id)->hide();
    }
    // Taken before any text is set, so that a differing pixel in the second grab belongs to a
    // text.
    const QImage plain = d.dialog.grab().toImage();
    d.dialog.SetSkinText(0, "MMMM", true);
    d.dialog.SetSkinText(2, "MMMM", true);
    const QImage shown = d.dialog.grab().toImage();
    // Many pixels of each rectangle change, and the strongest ink is the slot's colour.
    const auto ink = [&](QRect r, int& changed) {
        // The extremes start at the wrong ends, so a slot where nothing was drawn gives 0 and 255
        // and fails both colour checks. Smoothed glyph edges blend with the skin, which is why
        // only the strongest value counts: the lightest for slot 0, the darkest for slot 2.
        int lightest = 0;
        int darkest = 255;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                if (shown.pixel(x, y) != plain.pixel(x, y)) {
                    ++changed;
                    lightest = std::max(lightest, qGray(shown.pixel(x, y)));
                    darkest = std::min(darkest, qGray(shown.pixel(x, y)));
                }
            }
        }
        return std::pair(lightest, darkest);
    };
    int changed = 0;
    EXPECT_GE(ink(d.dialog.TextRect(0), changed).first, 250);
    EXPECT_GT(changed, 40);
    // `ink` adds to the count it is given, so the count is cleared between slots.
    changed = 0;
    EXPECT_LE(ink(d.dialog.TextRect(2), changed).second, 5);
    EXPECT_GT(changed, 40);
}

// The sizes correspond to 96 dots per inch: 10 * 96 / 72 = 13.3, kept as 13, and 12 * 96 / 72 =
// 16.
TEST(SkinDialogTest, TheTextFontIsThirteenPixelsForTenPoints) {
    Dialog d;
    EXPECT_EQ(d.dialog.TextFont(), nullptr);
    d.dialog.grab();  // the first paint makes it
    ASSERT_NE(d.dialog.TextFont(), nullptr);
    EXPECT_EQ(d.dialog.TextFont()->pixelSize(), 13);
    EXPECT_FALSE(d.dialog.TextFont()->bold());
    d.dialog.CreateTextFont("Arial", 12, true, true);
    EXPECT_EQ(d.dialog.TextFont()->pixelSize(), 16);
    EXPECT_TRUE(d.dialog.TextFont()->bold());
    EXPECT_TRUE(d.dialog.TextFont()->italic());
}

// While on, both hint buttons are disabled. While off, PlayHint is enabled in either layout but
// ShowHint only when expanded.
TEST(SkinDialogTest, AutoPlayButtonsWhileExpandedAndCollapsed) {
    struct Case {
        bool expanded;
        bool on;
        int autoPlayNormal;
        bool showHint, playHint;
    };
    for (const Case& c :
         {Case{true, true, 153, false, false}, Case{true, false, 150, true, true},
          Case{false, true, 153, false, false}, Case{false, false, 150, false, true}}) {
        Dialog d;
        d.dialog.SetExpanded(c.expanded);
        // Starting from the opposite state makes the second call undo what the first one set, so
        // leftovers from the other state show up.
        d.dialog.UpdateAutoPlayButtons(!c.on);  // from the other state
        d.dialog.UpdateAutoPlayButtons(c.on);
        const auto trace = ::testing::Message() << "expanded " << c.expanded << " on " << c.on;
        EXPECT_EQ(d.dialog.AutoPlayButton().Faces().normal, c.autoPlayNormal) << trace;
        EXPECT_EQ(d.dialog.ShowHintButton().isEnabled(), c.showHint) << trace;
        EXPECT_EQ(d.dialog.PlayHintButton().isEnabled(), c.playHint) << trace;
        if (!c.showHint) {
            EXPECT_EQ(d.dialog.ShowHintButton().CurrentFaceId(), 263) << trace;
        }
    }
}

TEST(SkinDialogTest, CollapseButtonFaces) {
    Dialog d;
    // The faces follow the argument alone here; the dialog itself stays expanded. Passing true
    // brings back 138, the face it starts with.
    d.dialog.UpdateCollapseButton(false);
    EXPECT_EQ(d.dialog.CollapseButton().Faces().normal, 141);
    EXPECT_EQ(d.dialog.CollapseButton().Faces().disabled, 261);
    d.dialog.UpdateCollapseButton(true);
    EXPECT_EQ(d.dialog.CollapseButton().Faces().normal, 138);
}

TEST(SkinDialogTest, AMissingBackgroundPaintsAPlainWindow) {
    CSkinDialog dialog(4242);
    dialog.OnInitDialog();
    dialog.resize(100, 100);
    EXPECT_TRUE(dialog.Background().isNull());
    // A missing picture leaves Background() null, yet painting must still produce an image.
    EXPECT_FALSE(dialog.grab().toImage().isNull());
}

// --- the board view ---------------------------------------------------------------------------

TEST(ZibboDisplayTest, ShowsTheBoardAndTheArrowForOnePaint) {
    ZibboDisplay view;
    ASSERT_EQ(view.size(), QSize(220, 180));
    std::string board(58, '.');
    board.replace(0, 3, "RG5");
    // The same string goes to the view and to DrawBoardPicture: 58 cells, the first three being R,
    // G and 5, the rest dots.
    view.SetBoard(board);
    view.SetHint({1});

    Image withArrow;
    DrawBoardPicture(board, BoardPositionPoint(1), withArrow);
    Image plain;
    DrawBoardPicture(board, kNoHint, plain);

    // Each grab is a paint, and the first one uses up the arrow. Another grab before this line
    // would make the comparison fail, and the second grab must already match the plain board.
    EXPECT_EQ(view.grab().toImage().convertToFormat(QImage::Format_RGB32), ToQImage(withArrow));
    EXPECT_EQ(view.grab().toImage().convertToFormat(QImage::Format_RGB32), ToQImage(plain));
}

}  // namespace
}  // namespace zibbo
