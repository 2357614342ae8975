/*
 * Draws one art picture with its white pixels left out; CreateMask builds a separate black and
 * white image that the drawing methods do not use.
 */
#include "ui/picture/trans_bmp.h"

#include "ui/picture/art.h"
#include "ui/picture/transparent_draw.h"

namespace zibbo {

CTransBmp::CTransBmp(int resourceId) : picture_(art::LoadArt(resourceId)) {}

Image CTransBmp::CreateMask() const {
    Image mask(picture_.Width(), picture_.Height());
    for (int y = 0; y < picture_.Height(); ++y) {
        for (int x = 0; x < picture_.Width(); ++x) {
            // White where the picture is transparent, black where it has something to show.
            const bool clear = picture_.At(x, y) == kTransparentColour;
            mask.Set(x, y, clear ? kTransparentColour : MakeColour(0, 0, 0));
        }
    }
    return mask;
}

void CTransBmp::DrawTransparent(Image& target, int x, int y) const {
    // The zibbo:: is needed: inside the class the plain name finds this method, not the free
    // function.
    zibbo::DrawTransparent(target, picture_, x, y);
}

void CTransBmp::Draw(Image* target, int x, int y) const {
    if (target != nullptr) {
        DrawTransparent(*target, x, y);
    }
}

}  // namespace zibbo
