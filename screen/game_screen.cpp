/*
 * Works out where each board position is clicked and plays a whole move in one blocking call. The
 * click points are the anchor plus fixed offsets, so they must be computed again when the anchor
 * moves. Doing so also discards the places ReadBoard stored at 51 and 55 for buttons it found.
 */
#include "screen/game_screen.h"

#include "platform/platform.h"
#include "settings/program_settings.h"
#include "vision/imaging.h"

namespace zibbo {

GameScreen::GameScreen() {
    ComputeClickPoints();
}

GameScreen::~GameScreen() = default;

bool GameScreen::IsForeground() const {
    return IsValid() && Platform().Windows().Foreground() == gameWindow;
}

void GameScreen::ComputeClickPoints() {
    const int32_t X = anchorX;
    const int32_t Y = anchorY;
    for (int v = 0; v < 24; ++v) {
        // Three consecutive positions share a slot: v = 7 gives 7 / 3 = 2, hence X - 517 + 136.
        clickPoints[v] = {X - 517 + 68 * (v / 3), Y + 260};
    }
    for (int v = 24; v < 27; ++v) {
        clickPoints[v] = {X - 528, Y + 89};
    }
    for (int v = 27; v < 36; ++v) {
        clickPoints[v] = {X - 446 + 82 * ((v - 27) / 3), Y + 260};
    }
    static constexpr Point kOffsets[] = {
        {-511, 143}, {-443, 146}, {-136, 150}, {-72, 150},   // 36-39 power-ups
        {-304, 327},                                         // 40 marker spot
        {-389, 77},  {-250, 76},  {-95, 75},                 // 41-43 pick grid
        {-392, 163}, {-239, 164}, {-88, 165},                // 44-46
        {-385, 245}, {-241, 243}, {-90, 244},                // 47-49
        {-304, 327}, {-250, 264}, {-306, 332}, {-304, 327},  // 50-53
        {-304, 327}, {-276, 257}, {-280, 411}, {-212, 354},  // 54-57
    };
    // Entry 0 belongs to position 36, so the table needs 58 - 36 = 22 entries.
    for (int v = 36; v < kBoardPositions; ++v) {
        clickPoints[v] = {X + kOffsets[v - 36].x, Y + kOffsets[v - 36].y};
    }
}

MoveResult GameScreen::PerformMove(const std::vector<int32_t>& moves) {
    const ProgramSettings& settings = Settings();
    MoveExecutor executor;
    executor.Begin(*this, moves, MoveOwner::kCaller, settings.AlwaysPlayAgain,
                   uint32_t((settings.PlaySpeed + 5) * 100));
    for (;;) {
        const MoveExecutor::Step step = executor.Next(*this, true);
        // Sleeping before the check serves the last step's wait too.
        Platform().Time().Sleep(step.nextMs);
        if (step.done) {
            return executor.Result();
        }
    }
}

}  // namespace zibbo
