#pragma once

// GameScreen tracks the game inside another program's browser window: which window shows it,
// where its anchor point is, and where each board position is clicked.
//
// Coordinates: every point and rectangle here is in window coordinates, pixel offsets from the
// top-left corner of the game window's outer rectangle (the image coordinates of the snapshot),
// unless a name says "screen". Rectangles are inclusive on all four sides.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/geometry.h"
#include "platform/image.h"
#include "platform/window_system.h"
#include "screen/game_view.h"
#include "screen/glyph_memo.h"
#include "screen/locator_state.h"
#include "screen/move_executor.h"

namespace zibbo {

/// Number of positions of a board state string, and so of click points.
constexpr int kBoardPositions = 58;

class GameScreen {
  public:
    GameScreen();
    virtual ~GameScreen();
    GameScreen(const GameScreen&) = delete;
    GameScreen& operator=(const GameScreen&) = delete;

    // The window and its anchor point.
    bool HasWindow() const { return gameWindow != kNoWindow; }
    /// A window and an anchor point: the readers and the executor work only when this holds.
    bool IsValid() const { return gameWindow != kNoWindow && anchorX != 0 && anchorY != 0; }
    /// IsValid and the game window has the keyboard focus.
    bool IsForeground() const;
    /// Chooses gameWindow: the confirmed window while it lasts, else the topmost candidate.
    bool FindGameWindow();
    /// Finds the window and the anchor point, takes a fresh snapshot and recomputes
    /// clickPoints. While the user holds the primary button it changes nothing and returns the
    /// previous result.
    bool Locate();
    void ComputeClickPoints();
    /// Sends the browser's zoom reset at the next Locate, as for a window seen long enough.
    void ArmZoomReset();

    /// One reading of the game screen: Locate, then the 58-character board state string; 58 '.'
    /// when the game is not found.
    std::string ReadBoard();
    /// The tokens won, from the end screen; 0 when nothing is read.
    int ReadTokens();
    /// The best score; 0 when nothing is read.
    int ReadBest();

    /// Clicks a whole move at once for callers without a timer (tools and tests): the executor's
    /// steps with plain sleeps between them, paced by PlaySpeed, the play-again buttons only
    /// with AlwaysPlayAgain. Nothing else runs meanwhile; the play controller clicks step by step
    /// on its timer instead.
    MoveResult PerformMove(const std::vector<int32_t>& moves);

    WindowId gameWindow = kNoWindow;
    /// The anchor point; (0, 0) means none.
    int32_t anchorX = 0;
    int32_t anchorY = 0;
    /// One point per board position, indexed by the move list value.
    std::array<Point, kBoardPositions> clickPoints{};
    /// The assistant's own top-level window, which is never taken for the game window; the main
    /// window sets it (kNoWindow in tools and tests).
    WindowId ownWindow = kNoWindow;
    /// What the locator remembers between calls.
    LocatorState locator;
    /// The latest capture of the game window's whole outer rectangle, taken by Locate: every grab
    /// of one reading step is cut from it, so all readings of the step see one frame. Kept for
    /// the object's life so that each capture reuses its storage.
    Image snapshot;
    /// The game's picture on its own pixel grid, in which anchorX, anchorY, clickPoints and every
    /// reading are expressed: the snapshot at the game's scale (locator.scale).
    GameView View() { return GameView(snapshot, gameWindow, locator.scale, viewColumns_); }
    /// A point of the game's picture (View) in window coordinates, at the centre of the
    /// screen pixels that show it.
    Point ToWindow(Point game) const { return locator.scale.ToWindow(game); }

    /// Whether another window (or the screen's edge) shows at any of `points`, given relative to
    /// the anchor point; sets `*offScreen` when a point lies off the screen.
    bool ShowsOtherWindowAt(const std::vector<Point>& points, bool* offScreen = nullptr);

  private:
    /// The reading as the board reader made it, or the empty board when the picture is not the
    /// game's own (covered, off the screen, or no screen of it recognised); sets locator.failure.
    std::string CheckReading(std::string board);
    bool SearchAnchor(Rect region);
    /// Captures the game window's whole outer rectangle (locator.currentWindowRect) into the
    /// snapshot.
    void TakeWholeSnapshot();
    /// Captures again only the rows of the game's area into the snapshot, when the game was
    /// found and the window is where the snapshot's whole capture saw it; false when the whole
    /// window is to be captured.
    bool RecaptureGameRows();
    /// The snapshot's rows that a step captures again (first and last, inclusive), or nullopt
    /// when the whole window is to be captured.
    std::optional<std::pair<int32_t, int32_t>> GameRows() const;
    /// Asks the display server for what a step on a found game reads, before the step asks for
    /// anything else (see Platform().Screen().Prefetch).
    void PrefetchStep();
    char ReadPlayAgain(int32_t X, int32_t Y);
    char ReadOkButton(int32_t X, int32_t Y);
    /// The number in the tokens (or best-score) strip; -1 when no digit of it is recognised.
    int ReadNumber(bool best);

    /// The screen rectangle of the snapshot's latest whole capture; rows captured again since
    /// are of the same rectangle.
    std::optional<Rect> wholeSnapshotRect_;
    /// The card symbols of the previous reading, each with the picture it was read from.
    GlyphMemo glyphs_;
    /// The game view's working table, kept so that a step at a scale touches no fresh memory.
    std::vector<int32_t> viewColumns_;
};

}  // namespace zibbo
