#pragma once

// The identifiers of the main window: its controls, its menu and tray commands and its timers.
// They keep the numbers of the original resource file, so a command table reads straight against
// the code. The timers and text slots are the play controller's (app/controller/): named here
// once more, not numbered again.

#include "app/controller/play_timers.h"
#include "app/controller/play_window.h"

namespace zibbo::ids {

// Dialog templates, menus and pictures.
inline constexpr int kAboutTemplate = 100;
inline constexpr int kMainTemplate = 102;
inline constexpr int kMainMenu = 129;
inline constexpr int kTrayMenu = 137;
inline constexpr int kAppIcon = 128;
inline constexpr int kSmallPlayIcon = 133;
inline constexpr int kSmallFolderIcon = 134;
inline constexpr int kSkinBitmap = 156;

// Controls of the main window.
inline constexpr int kAutoPlayButton = 1003;
inline constexpr int kShowHintButton = 1004;
inline constexpr int kPlayHintButton = 1005;
inline constexpr int kCollapseButton = 1006;
inline constexpr int kBoardView = 1009;
inline constexpr int kTickerArea = 1010;

// Controls of the about box.
inline constexpr int kAboutOk = 1;
inline constexpr int kAboutWebsiteArea = 1062;
inline constexpr int kAboutContactArea = 1063;
inline constexpr int kAboutLegalNotice = 1000;
inline constexpr int kAboutTrademarkNotice = 999;

// Commands of menu 129.
inline constexpr int kProgramOptions = 32771;
inline constexpr int kRequestFeature = 32772;
inline constexpr int kAbout = 32774;
inline constexpr int kWebsite = 32775;
inline constexpr int kBugReport = 32777;
inline constexpr int kRoomTopics = 32778;
inline constexpr int kRoomTeens = 32779;
inline constexpr int kInstructions = 32781;
inline constexpr int kRoom20s = 32782;
inline constexpr int kRoom30s = 32783;
inline constexpr int kRoom40s = 32784;
inline constexpr int kRoom50Plus = 32785;
/// "Help" -> "Practice table": opens the bundled practice table (not in the original menu).
inline constexpr int kPracticeTable = 32786;

// Commands of the tray popup 137.
inline constexpr int kTrayRestore = 32789;
inline constexpr int kTrayOptions = 32791;
/// The standard application-exit command.
inline constexpr int kAppExit = 57665;

// Timers of the main window: 103 is the window's own, 104 to 108 the play controller's.
using zibbo::kClockTimer;
using zibbo::kPlayLimitTimer;
using zibbo::kPlayTimer;
using zibbo::kShowClockTimer;
using zibbo::kStatusTimer;
using zibbo::kTrayTimer;
inline constexpr int kTrayTimerMs = 100;  // one-shot: hide into the tray

// Text slots of the skinned base.
using zibbo::kCounterSlot;
using zibbo::kElapsedSlot;
using zibbo::kStateSlot;

}  // namespace zibbo::ids
