#pragma once

// The game drawn larger than its own pixels: a browser at a desktop scale above 100 % or a page
// zoom above 100 % draws each pixel of the game's picture as a block of screen pixels. The readers
// and the templates work on the game's own pixel grid, so a capture taken at such a scale is
// brought back to that grid as it is read (CropGamePicture), and every point the readers produce
// goes through the same mapping the other way before it is clicked (GameScale::ToWindow).
//
// Coordinates: "window" points are pixel offsets in the capture of the game window; "game" points
// are pixel offsets in the picture brought back to the game's grid, whose column g covers the
// window columns from originX + g * factor up to originX + (g + 1) * factor, and row g the rows
// from originY + g * factorY likewise.

#include <optional>
#include <vector>

#include "platform/geometry.h"
#include "platform/image.h"

namespace zibbo {

struct GameScale {
    GameScale() = default;
    /// The same factor along both axes.
    GameScale(double factor, double originX, double originY)
        : factor(factor), factorY(factor), originX(originX), originY(originY) {}
    GameScale(double factorX, double factorY, double originX, double originY)
        : factor(factorX), factorY(factorY), originX(originX), originY(originY) {}

    /// Window pixels per game pixel across; also the scale the game is told to be drawn at.
    double factor = 1.0;
    /// Window pixels per game pixel down. It differs from `factor` where the browser stretches
    /// the game onto a rectangle of whole screen pixels: Firefox at desktop scale 1.1 (12/11)
    /// draws an 800 x 520 picture on 873 x 567 pixels, 1.09125 across and 1.0904 down.
    double factorY = 1.0;
    /// Where game pixel (0, 0) begins in the window, in window pixels (0 <= origin < the factor
    /// along that axis).
    double originX = 0.0;
    double originY = 0.0;

    /// The game's own grid: the window's pixels are the game's.
    bool OneToOne() const {
        return factor == 1.0 && factorY == 1.0 && originX == 0.0 && originY == 0.0;
    }
    /// The window pixel at the centre of game pixel `game`: where a target there is clicked and
    /// where its colour is sampled.
    Point ToWindow(Point game) const;
    int32_t ToWindowX(int32_t gameX) const;
    int32_t ToWindowY(int32_t gameY) const;
    /// The game pixel that window pixel `window` shows.
    Point ToGame(Point window) const;
    /// The whole game-grid picture of a window capture of that size.
    Size GameSize(Size window) const;

    friend bool operator==(const GameScale&, const GameScale&) = default;
};

/// The scale a browser draws at: its page zoom times the desktop scale, measured from the dark
/// score bar beside the game's anchor wherever it lies in `capture`, and snapped to the scales
/// browsers use when one fits. Reports the scale with its phase, taken from the long edges
/// between the game's pixels in the area the game covers around the anchor; nullopt when no
/// score bar is seen. The scale may be below 1, where
/// the browser has dropped some of the game's pixels and the picture cannot be read exactly.
std::optional<GameScale> MeasureGameScale(const Image& capture);

/// The rectangle `area` (game coordinates, inclusive) of the capture brought back to the game's
/// own grid, where game pixel g shows capture(scale.ToWindow(g)). Cut as CropBitmap cuts a
/// rectangle from a picture: `out` takes the rectangle's size, and its pixels outside the game's
/// picture (GameSize of the capture) are 0. Only the rectangle is resampled, so a reader pays for
/// what it reads. `columns` is a working table the caller keeps alive; `out` keeps its storage.
void CropGamePicture(const Image& capture, const GameScale& scale, Rect area, Image& out,
                     std::vector<int32_t>& columns);

}  // namespace zibbo
