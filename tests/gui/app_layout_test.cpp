// The main window's plain rules: template size, DPI scaling, collapse arithmetic, rooms, tray.

#include <gtest/gtest.h>

#include "app/controller/counter_line.h"
#include "app/ids.h"
#include "app/rooms.h"
#include "app/tray_rules.h"
#include "app/window_layout.h"
#include "app/window_scale.h"

namespace zibbo {
namespace {

// Calls the layout, scaling, room and tray functions directly, without building a window or a
// widget. Two separate scaling rules are covered: ScaledWindowSize picks a whole window size from
// DPI steps, while WindowScaleForDpi gives one factor that drawing and hit tests share. The
// collapse and scale tests are round trips, since a pixel lost in either direction would add up as
// the user repeats the action. The room and tray tests compare against tables of expected results.
TEST(MainWindowLayout, TemplateIsTheSkinSizeAt96Dpi) {
    const Rect client = DialogUnitsToPixels(0, 0, 151, 202);
    EXPECT_EQ(Size(client.Width(), client.Height()), kTemplateClientSize);
    EXPECT_EQ(DialogUnitsToPixels(7, 7, 137, 104), kTemplateBoardViewRect);
    EXPECT_EQ(TickerAreaRect(kTemplateClientSize), RectAt(152, 311, 71, 14));
}

// One monitor reading and its expected results. An empty window means that the size is left
// unscaled, which is the case up to 96 DPI.
struct DpiCase {
    int horizontal, vertical;
    int dpi;
    std::optional<Size> window;
};

// The rows sit on both sides of each step: 97 to 120 gives a height of 387, 121 to 144 gives 396
// and 145 upwards gives 455, all with width 233. Heights do not grow in proportion to the DPI, so
// they can't be derived from a factor. DpiValue averages the two axes: 96 and 120 give (96 + 120)
// / 2 = 108.
TEST(MainWindowLayout, DpiRuleThresholdsAndFactors) {
    const Size skin{227, 328};
    const DpiCase cases[] = {
        {96, 96, 96, std::nullopt},      {72, 72, 72, std::nullopt},
        {96, 120, 108, Size{233, 387}},  {97, 97, 97, Size{233, 387}},
        {120, 120, 120, Size{233, 387}}, {121, 121, 121, Size{233, 396}},
        {144, 144, 144, Size{233, 396}}, {145, 145, 145, Size{233, 455}},
        {192, 192, 192, Size{233, 455}},
    };
    for (const DpiCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.horizontal << " x " << c.vertical);
        const int dpi = DpiValue(c.horizontal, c.vertical);
        EXPECT_EQ(dpi, c.dpi);
        EXPECT_EQ(ScaledWindowSize(dpi, skin), c.window);
    }
    EXPECT_EQ(DpiValue(96, 97), 96);  // truncated, so still unscaled
}

TEST(MainWindowLayout, FrameAndMenuComeOffTheOuterSize) {
    // The frame comes off both directions and the menu only off the height: 233 - 2 = 231 and 387
    // - 24 - 20 = 343.
    EXPECT_EQ(ClientSizeForOuter({233, 387}, {2, 24}, 20), Size(231, 343));
    EXPECT_EQ(ClientSizeForOuter({233, 387}, {0, 0}, 0), Size(233, 387));
    // Here the subtraction would give -10 and -30; each side stops at zero instead of going
    // negative.
    EXPECT_EQ(ClientSizeForOuter({10, 10}, {20, 20}, 20), Size(0, 0));
}

TEST(MainWindowLayout, CollapseThenExpandRestoresEveryPixel) {
    for (int id :
         {ids::kAutoPlayButton, ids::kShowHintButton, ids::kPlayHintButton, ids::kCollapseButton}) {
        const Rect start = InitialButtonRect(id);
        EXPECT_EQ(start.Width(), 100);
        EXPECT_EQ(start.Height(), 28);
        // The flag is the state being entered: false collapses and moves the button up by 232,
        // true expands and moves it back down.
        const Rect collapsed = MovedForCollapse(start, false);
        EXPECT_EQ(collapsed.top, start.top - 232);
        EXPECT_EQ(MovedForCollapse(collapsed, true), start);
    }
    EXPECT_EQ(HeightForCollapse(HeightForCollapse(348, false), true), 348);
    // An id that is not one of the movable buttons gets an empty rectangle.
    EXPECT_EQ(InitialButtonRect(ids::kBoardView), Rect{});
}

// A window drawn at the monitor's scale: every pixel of a scaled control hits that control and
// no other, the window's size comes back whole, and the text slots stay on their panels.
TEST(MainWindowLayout, OneScaleForDrawingAndHitTests) {
    EXPECT_DOUBLE_EQ(WindowScaleForDpi(96), 1.0);
    EXPECT_DOUBLE_EQ(WindowScaleForDpi(120), 1.25);
    EXPECT_DOUBLE_EQ(WindowScaleForDpi(144), 1.5);
    EXPECT_DOUBLE_EQ(WindowScaleForDpi(192), 2.0);
    EXPECT_DOUBLE_EQ(WindowScaleForDpi(0), 1.0);  // a failed query
    for (const int dpi : {96, 120, 144, 168, 192, 240}) {
        SCOPED_TRACE(testing::Message() << dpi << " DPI");
        const double scale = WindowScaleForDpi(dpi);
        // The second size is the collapsed window, so that rounding is checked for both heights
        // the window can have.
        for (const Size layout : {kTemplateClientSize, Size{227, 328 - kCollapsedOffset}}) {
            EXPECT_EQ(UnscaledSize(ScaledSize(layout, scale), scale), layout);
        }
        // The Show Hint button and Play Hint below it: 6 pixels apart at 96 DPI.
        const Rect upper = InitialButtonRect(ids::kShowHintButton);
        const Rect lower = InitialButtonRect(ids::kPlayHintButton);
        const Rect screen = ScaledRect(upper, scale);
        // Walks the screen rows from just above the upper button to just below the lower one,
        // including the gap between them. For each row, the unscaled point must lie in a button
        // exactly when the drawn, scaled button covers that row. Rounding the two directions
        // differently would break this at fractional scales such as 1.25, where an edge row would
        // be drawn as part of a button but not react to it.
        for (int y = screen.top - 2; y < ScaledRect(lower, scale).bottom + 2; ++y) {
            const Point p = UnscaledPoint(Point{screen.left, y}, scale);
            const bool inUpper = y >= screen.top && y < screen.bottom;
            const bool inLower =
                y >= ScaledRect(lower, scale).top && y < ScaledRect(lower, scale).bottom;
            EXPECT_EQ(p.y >= upper.top && p.y < upper.bottom, inUpper) << "row " << y;
            EXPECT_EQ(p.y >= lower.top && p.y < lower.bottom, inLower) << "row " << y;
            // The first drawn column must map back to the button's own left edge, not to the pixel
            // before it.
            EXPECT_EQ(p.x, upper.left);
        }
    }
    // The counters' slot starts inside its panel and leaves the counter line its room.
    const Rect counters = TextSlotRects(kTemplateClientSize)[kCounterSlot];
    EXPECT_GT(counters.left, kCounterPanelRect.left);
    EXPECT_GE(counters.top, kCounterPanelRect.top);
    // An exact match, so moving the slot or resizing the panel means changing kCounterLineRoom as
    // well. One column at the right edge of the panel is not counted as room.
    EXPECT_EQ(kCounterPanelRect.right - counters.left - 1, kCounterLineRoom);
}

TEST(MainWindowRooms, EveryRoomOpensItsTabOverHttps) {
    const std::pair<int, const char*> expected[] = {
        {ids::kRoomTopics, "https://portal.test/games/blorp?tab=topics"},
        {ids::kRoomTeens, "https://portal.test/games/blorp?tab=teens"},
        {ids::kRoom20s, "https://portal.test/games/blorp?tab=20s"},
        {ids::kRoom30s, "https://portal.test/games/blorp?tab=30s"},
        {ids::kRoom40s, "https://portal.test/games/blorp?tab=40s"},
        {ids::kRoom50Plus, "https://portal.test/games/blorp?tab=50"},
    };
    // Equal sizes make a room added without a row here fail, which the loop below would not
    // notice.
    ASSERT_EQ(Rooms().size(), std::size(expected));
    for (const auto& [command, url] : expected) {
        const Room* room = RoomForCommand(command);
        ASSERT_NE(room, nullptr) << command;
        EXPECT_EQ(RoomUrl("portal.test", *room), url);
    }
    EXPECT_EQ(RoomForCommand(ids::kRoomTopics)->label, "Topics");
    // This label differs from its address: the user sees 50+, while the tab value in the URL is
    // plain 50.
    EXPECT_EQ(RoomForCommand(ids::kRoom50Plus)->label, "50+");
    // A command that belongs to no room yields null, so callers have to check before using the
    // result.
    EXPECT_EQ(RoomForCommand(ids::kAbout), nullptr);
}

TEST(MainWindowTray, CallbackTable) {
    struct Case {
        int icon;
        TrayEvent event;
        TrayAction action;
    };
    // Only icon 1 reacts. The rows for icon 2 repeat events that do something on icon 1, which
    // shows that the icon number is checked as well as the event.
    const Case cases[] = {
        {1, TrayEvent::kContextMenu, TrayAction::kShowPopup},
        {1, TrayEvent::kRightButtonDown, TrayAction::kShowPopup},
        {1, TrayEvent::kLeftDoubleClick, TrayAction::kRestore},
        {1, TrayEvent::kLeftClick, TrayAction::kNone},
        {1, TrayEvent::kOther, TrayAction::kNone},
        {2, TrayEvent::kContextMenu, TrayAction::kNone},
        {2, TrayEvent::kLeftDoubleClick, TrayAction::kNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrayActionFor(c.icon, c.event), c.action)
            << "icon " << c.icon << " event " << static_cast<int>(c.event);
    }
    // Both conditions must hold; either one being false leaves the tray unarmed.
    EXPECT_TRUE(MinimiseArmsTray(true, true));
    EXPECT_FALSE(MinimiseArmsTray(false, true));
    EXPECT_FALSE(MinimiseArmsTray(true, false));
}

}  // namespace
}  // namespace zibbo
