/*
 * Cuts rectangles of the game's picture from the window's capture, directly at 1:1 and resampled
 * at other scales, then searches them or counts a colour in them.
 */
#include "screen/game_view.h"

#include "vision/grab_buffer.h"
#include "vision/imaging.h"

namespace zibbo {

Size GameView::GameSize() const {
    const Size window{capture_.Width(), capture_.Height()};
    return scale_.OneToOne() ? window : scale_.GameSize(window);
}

bool GameView::Grab(Rect rect, Image& out) const {
    if (scale_.OneToOne()) {
        return GrabRect(capture_, window_, rect, out);
    }
    // This branch reports success whatever the rectangle, so false comes only from the 1:1 grab.
    CropGamePicture(capture_, scale_, rect, out, columns_);
    return true;
}

int GameView::FindFirst(std::span<const int> resourceIds, Point& found, Rect rect,
                        int tolerance) const {
    Image& grab = GrabBuffer();
    Grab(rect, grab);
    // The order of the ids decides, not the place of a match: a later id counts only when the
    // earlier ones are absent.
    for (const int id : resourceIds) {
        if (FindResourceInBitmap(grab, id, found, tolerance)) {
            found.x += rect.left;
            found.y += rect.top;
            return id;
        }
    }
    return -1;
}

int GameView::CountColour(Colour colour, Rect rect, int tolerance) const {
    Image& grab = GrabBuffer();
    Grab(rect, grab);
    return CountColorPixels(grab, colour, tolerance);
}

}  // namespace zibbo
