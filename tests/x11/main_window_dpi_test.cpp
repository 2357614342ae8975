// The assistant's windows on an X display whose logical DPI is 96, 120, 144 or 192 (Xft.dpi, as
// desktops set it; ZIBBO_TEST_DPI picks it, 144 without it): each is its 96-DPI self made larger
// by one scale, so every text slot's text stays on its panel of the skin, the menu bar shows all
// its menus, and the options dialog and the about box keep their controls inside. Screenshots of
// the main window (expanded and collapsed), the options dialog and the about box go to
// $ZIBBO_SCREENSHOT_DIR/dpi (docs/dpi has the committed ones), else to the build tree.

#include <QCheckBox>
#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <cmath>

#include "app/controller/counter_line.h"
#include "app/ids.h"
#include "app/window_layout.h"
#include "settings/program_paths.h"
#include "settings/program_settings.h"
#include "shell/qt/app/about_dlg.h"
#include "shell/qt/app/base_template_dlg.h"
#include "shell/qt/options/program_options.h"
#include "shell/qt/ui/qt_image.h"
#include "support/sound_player.h"

#include "quiet_main_window_services.h"

// Last: Xlib's macros break the Qt headers above.
#include "qt_on_x11.h"

namespace zibbo {
namespace {

using testing::Until;
using testing::XView;

int TestDpi() {
    const int dpi = qEnvironmentVariableIntValue("ZIBBO_TEST_DPI");
    return dpi > 0 ? dpi : 144;
}

QString ShotPath(const char* name) {
    const QString dir = (qEnvironmentVariableIsEmpty("ZIBBO_SCREENSHOT_DIR")
                             ? QStringLiteral(ZIBBO_BINARY_DIR "/screenshots")
                             : qEnvironmentVariable("ZIBBO_SCREENSHOT_DIR")) +
                        "/dpi";
    QDir().mkpath(dir);
    return dir + QStringLiteral("/%1-%2.png").arg(QLatin1String(name)).arg(TestDpi());
}

void Settle(int ms) {
    Until([] { return false; }, ms);
}

// The window with its frame as the screen shows it, in screen pixels.
bool Shoot(QWidget& window, const char* name) {
    const QRect r = window.frameGeometry();
    const QPixmap shot =
        QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height());
    return shot.save(ShotPath(name), "PNG", 0);  // the most compression: the pictures are kept
}

struct SlotCase {
    int slot;
    const char* text;
    Rect panel;  // skin pixels
};

// The ink of `text` as the window draws it in `slot` (left and top aligned, the baseline one
// ascent below the slot's top), with the window's own font on its own screen, must lie on the
// slot's panel of the skin, which the collapse shows from row `skinTop` on.
void ExpectOnPanel(CBaseTemplateDlg& dlg, const SlotCase& c, int skinTop) {
    ASSERT_NE(dlg.TextFont(), nullptr);
    const QFontMetricsF metrics(*dlg.TextFont(), &dlg);
    const QString text = QString::fromUtf8(c.text);
    const QRect slot = dlg.TextRect(c.slot);
    const QRectF ink =
        metrics.tightBoundingRect(text).translated(slot.left(), slot.top() + metrics.ascent());
    const QRectF panel(c.panel.left, c.panel.top - skinTop, c.panel.Width(), c.panel.Height());
    EXPECT_TRUE(panel.contains(ink))
        << "\"" << c.text << "\" at " << TestDpi() << " DPI: ink " << ink.left() << "," << ink.top()
        << " to " << ink.right() << "," << ink.bottom() << ", panel " << panel.left() << ","
        << panel.top() << " to " << panel.right() << "," << panel.bottom();
}

// Every visible control of `dialog` lies inside it.
void ExpectControlsInside(QWidget& dialog) {
    for (QWidget* child : dialog.findChildren<QWidget*>()) {
        if (!child->isVisible() || child->isWindow()) {
            continue;
        }
        const QRect r(child->mapTo(&dialog, QPoint(0, 0)), child->size());
        EXPECT_TRUE(dialog.rect().contains(r))
            << child->metaObject()->className() << " " << child->objectName().toStdString()
            << " at " << r.x() << "," << r.y() << " " << r.width() << " x " << r.height();
    }
}

TEST(MainWindowDpi, TheWholeWindowGrowsByOneScale) {
    const int dpi = TestDpi();
    XView x;
    ASSERT_NE(x.display(), nullptr);
    x.SetResources("Xft.dpi:\t" + std::to_string(dpi) + "\n");
    auto app = testing::MakeX11App();
    const testing::QuietMainWindowServices services;
    {
        CBaseTemplateDlg dlg(nullptr, services.Get());
        dlg.OnInitDialog();
        dlg.Display().SetBoard("RG5YP7GY2PP9RY5GG1YR3PGTYG4.........PW................X..X");
        dlg.Window().move(40, 40);
        dlg.Window().show();
        ASSERT_TRUE(
            Until([&] { return dlg.isVisible() && dlg.Window().frameGeometry().top() > 0; }));
        Settle(300);

        // One scale: the screen's DPI over 96, also for fractional ones.
        const qreal ratio = dpi / 96.0;
        EXPECT_DOUBLE_EQ(dlg.devicePixelRatioF(), ratio);
        // In its own pixels the window is the 96-DPI window: the DPI rule leaves it alone.
        EXPECT_EQ(dlg.ScaledForDpi(), 96);
        EXPECT_EQ(dlg.size(), QSize(227, 328));
        EXPECT_EQ(dlg.Display().geometry(), QRect(11, 11, 206, 169));
        const auto inner = x.InnerSize(static_cast<Window>(dlg.Window().NativeId()));
        ASSERT_TRUE(inner);
        const int menu = dlg.Window().MenuBar()->height();
        EXPECT_NEAR(inner->first, 227 * ratio, 1.0);
        EXPECT_NEAR(inner->second, (328 + menu) * ratio, 1.0);

        // The menu bar shows every menu, and no overflow arrow.
        QMenuBar* bar = dlg.Window().MenuBar();
        QStringList titles;
        for (QAction* menu : bar->actions()) {
            titles << menu->text();
            EXPECT_TRUE(bar->rect().contains(bar->actionGeometry(menu)))
                << menu->text().toStdString() << " is cut off at " << dpi << " DPI";
        }
        EXPECT_EQ(titles, (QStringList{"Options", "Rooms", "Help"}));
        for (const QToolButton* overflow : bar->findChildren<QToolButton*>()) {
            EXPECT_FALSE(overflow->isVisible()) << "overflow arrow at " << dpi << " DPI";
        }

        // Every text slot's text on its panel: the start-up texts, and long ones. The counter
        // lines are the ones the program writes, up to a day's play of thousands of games.
        const std::string counterLines[] = {
            FormatCounterLine(12, 1234, 99),        FormatCounterLine(99, 19999, 1999),
            FormatCounterLine(150, 99999, 1999),    FormatCounterLine(1000, 199999, 1999),
            FormatCounterLine(1440, 2878560, 1999),
        };
        const SlotCase expanded[] = {
            {ids::kCounterSlot, "Games: 0   Tokens: 0   Best: 0", kCounterPanelRect},
            {ids::kCounterSlot, "Games: 12   Tokens: 345   Best: 210", kCounterPanelRect},
            {ids::kCounterSlot, "Games: 12   Tokens: 1234   Best: 99", kCounterPanelRect},
            {ids::kCounterSlot, counterLines[0].c_str(), kCounterPanelRect},
            {ids::kCounterSlot, counterLines[1].c_str(), kCounterPanelRect},
            {ids::kCounterSlot, counterLines[2].c_str(), kCounterPanelRect},
            {ids::kCounterSlot, counterLines[3].c_str(), kCounterPanelRect},
            {ids::kCounterSlot, counterLines[4].c_str(), kCounterPanelRect},
            {ids::kStateSlot, "Monitoring game", kStatusPanelRect},
            {ids::kStateSlot, "Game not found", kStatusPanelRect},
            {ids::kElapsedSlot, "12:34:56", kElapsedPanelRect},
        };
        dlg.SetSkinText(ids::kStateSlot, QStringLiteral("Monitoring game"), true);
        dlg.SetSkinText(ids::kElapsedSlot, QStringLiteral("00:01:07"), true);
        Settle(200);
        for (const SlotCase& c : expanded) {
            ExpectOnPanel(dlg, c, 0);
        }
        EXPECT_TRUE(Shoot(dlg.Window(), "main-expanded"));
        // A long day's counter line, tightened to stay on its panel.
        dlg.SetSkinText(ids::kCounterSlot, QString::fromStdString(counterLines[2]), true);
        Settle(200);
        EXPECT_TRUE(Shoot(dlg.Window(), "main-counters"));
        dlg.SetSkinText(ids::kCounterSlot, QStringLiteral("Games: 0   Tokens: 0   Best: 0"), true);

        dlg.OnCommand(ids::kCollapseButton);
        Settle(300);
        EXPECT_EQ(dlg.size(), QSize(227, 328 - kCollapsedOffset));
        for (const SlotCase& c : expanded) {
            if (c.slot != ids::kCounterSlot) {  // the counters' panel is above the cut
                ExpectOnPanel(dlg, c, kCollapsedOffset);
            }
        }
        EXPECT_TRUE(Shoot(dlg.Window(), "main-collapsed"));
        dlg.OnCommand(ids::kCollapseButton);

        ProgramSettings record = Settings();
        OptionsServices optionServices;
        optionServices.icon = [](int id) { return ArtIcon(id); };
        CProgramOptions options(record, optionServices, &dlg.Window());
        options.move(300, 40);
        options.show();
        ASSERT_TRUE(
            Until([&] { return options.isVisible() && options.frameGeometry().top() > 0; }));
        Settle(300);
        EXPECT_DOUBLE_EQ(options.devicePixelRatioF(), ratio);
        ExpectControlsInside(options);
        EXPECT_TRUE(Shoot(options, "options"));
        options.hide();

        CAboutDlg about(&dlg.Window());
        about.move(300, 40);
        about.show();
        ASSERT_TRUE(Until([&] { return about.isVisible() && about.frameGeometry().top() > 0; }));
        Settle(300);
        ExpectControlsInside(about);
        EXPECT_TRUE(Shoot(about, "about"));
    }
}

}  // namespace
}  // namespace zibbo
