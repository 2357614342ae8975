#pragma once

// A picture that draws itself with pure white as its one transparent colour, on the project's
// Image. The board view's cards, glyphs and markers are drawn this way.

#include <utility>

#include "platform/geometry.h"
#include "platform/image.h"

namespace zibbo {

class CTransBmp {
  public:
    /// No picture: draws nothing.
    CTransBmp() = default;
    /// The built-in bitmap with that resource number (empty when it is missing).
    explicit CTransBmp(int resourceId);
    explicit CTransBmp(Image picture) : picture_(std::move(picture)) {}
    virtual ~CTransBmp() = default;

    /// Width and height in pixels; 0 x 0 without a picture.
    Size GetSize() const { return {picture_.Width(), picture_.Height()}; }

    /// A picture of the same size, white where this one is transparent (pure white) and black
    /// everywhere else.
    Image CreateMask() const;

    /// Draws the picture 1:1 with its top-left corner at (x, y) of `target`, leaving `target`
    /// unchanged where the picture is pure white or falls outside it.
    void DrawTransparent(Image& target, int x, int y) const;
    /// DrawTransparent on `target`; nothing for a null target.
    void Draw(Image* target, int x, int y) const;

    const Image& Picture() const { return picture_; }

  private:
    Image picture_;
};

}  // namespace zibbo
