#include <algorithm>
#include <string>
#include <vector>

#include "engine/board.h"
#include "platform/platform.h"
#include "screen/game_screen.h"
#include "screen/window_finder.h"

namespace zibbo {
namespace {

// A reading that shows none of these recognised no screen of the game.
constexpr int kScreenFlags[] = {kPickScreenFlag, kScreenFlag50, kPlayAgainFlag, kScreenFlag52,
                                kScreenFlag53,   kInPlayFlag,   kOkFlag,        kScreenFlag56};

// Everything the readers look at, relative to the anchor point: from the left edge of the first
// hand card to the right end of the play-again search, from above the anchor bar down to the
// tally picture.
constexpr Rect kGameArea{-545, -66, 216, 418};

// Where the readers look, relative to the anchor point: the hand and play slots, the marker, the
// buttons and numbers of the round and end screens, and the panel beside the anchor.
Point HandSlot(int k) {
    return {-518 + 68 * k, 259};
}
constexpr Point kOtherPlaces[] = {{-530, 89},  {-448, 89},  {-366, 89},  {-284, 89},
                                  {-306, 332}, {-276, 257}, {-430, 368}, {-250, 211},
                                  {-280, 411}, {0, 0},      {90, 0}};

}  // namespace

bool GameScreen::ShowsOtherWindowAt(const std::vector<Point>& points, bool* offScreen) {
    const Size screen = Platform().Screen().ScreenSize();
    const Rect& rect = locator.currentWindowRect;
    std::vector<Point> onScreen;
    for (const Point p : points) {
        // The offsets are in the game's own pixels; the window shows them at its scale.
        const Point w = ToWindow({anchorX + p.x, anchorY + p.y});
        const Point s{rect.left + w.x, rect.top + w.y};
        if (s.x >= 0 && s.y >= 0 && s.x < screen.width && s.y < screen.height) {
            onScreen.push_back(s);
        }
    }
    if (onScreen.size() < points.size()) {
        if (offScreen) {
            *offScreen = true;
        }
        return true;
    }
    // Each answer costs the window system a round trip or more: the first other window is enough.
    WindowSystem& windows = Platform().Windows();
    return std::any_of(onScreen.begin(), onScreen.end(), [&](Point s) {
        return TopLevelAncestor(windows.WindowFromPoint(s)) != gameWindow;
    });
}

std::string GameScreen::CheckReading(std::string board) {
    const bool recognised = std::any_of(std::begin(kScreenFlags), std::end(kScreenFlags),
                                        [&](int flag) { return board[std::size_t(flag)] == 'X'; });
    const Size game = View().GameSize();
    if (!recognised &&
        (anchorX + kGameArea.left < 0 || anchorY + kGameArea.top < 0 ||
         anchorX + kGameArea.right >= game.width || anchorY + kGameArea.bottom >= game.height)) {
        // A window smaller than the game, or a page scrolled. A short window still shows most
        // screens whole, and they are read; the others read as no screen at all.
        locator.failure = LocateFailure::kCutOff;
        return std::string(kBoardPositions, '.');
    }
    // Asking the window system costs a round trip per point, so only what may hide something is
    // asked about: the empty hand slots of a table in play, everything when no screen was
    // recognised.
    std::vector<Point> points;
    for (int k = 0; k < 8; ++k) {
        const bool empty = board.compare(std::size_t(3 * k), 3, "...") == 0;
        if (!recognised || (board[std::size_t(kInPlayFlag)] == 'X' && empty)) {
            points.push_back(HandSlot(k));
        }
    }
    if (!recognised) {
        points.insert(points.end(), std::begin(kOtherPlaces), std::end(kOtherPlaces));
    }
    bool offScreen = false;
    if (!points.empty() && ShowsOtherWindowAt(points, &offScreen)) {
        // A covered hand reads as a hand without those cards, a covered marker as another
        // screen: the engine would choose from what it cannot see.
        locator.failure = offScreen ? LocateFailure::kCutOff : LocateFailure::kCovered;
        return std::string(kBoardPositions, '.');
    }
    if (!recognised) {
        locator.failure = LocateFailure::kUnrecognised;
        return std::string(kBoardPositions, '.');
    }
    locator.failure = LocateFailure::kNone;
    return board;
}

}  // namespace zibbo
