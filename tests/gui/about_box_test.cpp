// The about box: its texts, the hand cursor over the two hidden link areas, one page per click.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "qt_app_environment.h"
#include "shell/qt/app/about_dlg.h"
#include "support/program_info.h"
#include "support/url_opener.h"

namespace zibbo {
namespace {

// Checks the about box on two levels: real CAboutDlg objects get synthetic mouse events through
// Send, and AboutPagesAt is asked directly which pages belong to a point. Centre turns a link area
// into a point inside it, so the tests follow the areas if they move. Clicks end up in the
// fixture's RecordingUrlOpener, whose list of opened addresses is compared in order.
QPoint Centre(Rect r) {
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// sendEvent runs the handler before it returns, so a test can check the cursor or the opened pages
// on the next line without spinning an event loop. A move reports no held button; a press reports
// its own button as held.
void Send(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButton button) {
    QMouseEvent event(type, at, w.mapToGlobal(at), button,
                      type == QEvent::MouseMove ? Qt::NoButton : button, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

// gtest builds a new fixture for each test, so urls_ starts empty. It also outlives the dialog
// that holds a pointer to it, because the dialog is a local of the test body.
class AboutBoxTest : public ::testing::Test {
  protected:
    RecordingUrlOpener urls_;
};

TEST_F(AboutBoxTest, ShowsTheTextsOnceMadeForTheRun) {
    const std::string* legal = &AboutLegalNotice();
    const std::string* trademark = &AboutTrademarkNotice();
    // The second pass builds a new dialog, yet both notices must still live at the addresses taken
    // before the first one.
    for (int run = 0; run < 2; ++run) {
        CAboutDlg box;
        EXPECT_EQ(box.windowTitle(), "About Blorp Zibbo");
        QStringList texts;
        for (const QLabel* label : box.findChildren<QLabel*>()) {
            texts << label->text();
        }
        for (const char* expected : {"Blorp Zibbo 2.4 - Pogo version", "Contact", "Website"}) {
            EXPECT_TRUE(texts.contains(expected)) << expected;
        }
        EXPECT_TRUE(texts.contains(QString::fromStdString(*legal)));
        EXPECT_TRUE(texts.contains(QString::fromStdString(*trademark)));
        const auto buttons = box.findChildren<QPushButton*>();
        // Must be an ASSERT: the lines below index the list, which would be out of range if no
        // button were found.
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(buttons[0]->text(), "OK");
        EXPECT_TRUE(buttons[0]->isDefault());
    }
    // The same strings, not made again.
    EXPECT_EQ(&AboutLegalNotice(), legal);
    EXPECT_EQ(&AboutTrademarkNotice(), trademark);
}

TEST_F(AboutBoxTest, HandCursorOverEitherLinkArea) {
    CAboutDlg box;
    box.show();
    Send(box, QEvent::MouseMove, Centre(AboutWebsiteArea()), Qt::NoButton);
    EXPECT_EQ(box.cursor().shape(), Qt::PointingHandCursor);
    // A point outside both areas must bring the arrow back; otherwise the last check could pass on
    // the hand left by the first.
    Send(box, QEvent::MouseMove, QPoint(2, 2), Qt::NoButton);
    EXPECT_EQ(box.cursor().shape(), Qt::ArrowCursor);
    Send(box, QEvent::MouseMove, Centre(AboutContactArea()), Qt::NoButton);
    EXPECT_EQ(box.cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(AboutBoxTest, EachClickInsideAnAreaOpensItsPageOnce) {
    CAboutDlg box(nullptr, &urls_);
    box.show();
    Send(box, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
    Send(box, QEvent::MouseButtonPress, Centre(AboutWebsiteArea()), Qt::RightButton);
    EXPECT_TRUE(urls_.opened.empty());
    Send(box, QEvent::MouseButtonPress, Centre(AboutWebsiteArea()), Qt::LeftButton);
    Send(box, QEvent::MouseButtonPress, Centre(AboutContactArea()), Qt::LeftButton);
    // The repeated click is deliberate: the contact page must be listed twice, so repeats are not
    // merged.
    Send(box, QEvent::MouseButtonPress, Centre(AboutContactArea()), Qt::LeftButton);
    EXPECT_EQ(urls_.opened,
              (std::vector<std::string>{MakerHomeUrl(), MakerContactUrl(), MakerContactUrl()}));
    EXPECT_EQ(MakerContactUrl(), "https://" + std::string(MakerHost()) + "/contact-support.php");
}

TEST(AboutBoxAreas, PagesByPoint) {
    const Rect web = AboutWebsiteArea();
    EXPECT_EQ(AboutPagesAt({web.left, web.top}), std::vector<std::string>{MakerHomeUrl()});
    // The right edge is exclusive: left is the first column that hits and right the first that
    // misses.
    EXPECT_TRUE(AboutPagesAt({web.right, web.top}).empty());
    EXPECT_TRUE(AboutPagesAt({0, 0}).empty());
}

}  // namespace
}  // namespace zibbo
