#pragma once

// Showing the project's pictures in Qt. Conversions copy the pixels 1:1; on a screen of more than
// one device pixel per pixel a picture is prepared at the screen's size (ScaledArtImage), from
// its 2x form where the screen has 1.5 device pixels per pixel or more.

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "platform/image.h"

class QPainter;

namespace zibbo {

/// An opaque copy of `image` (QImage::Format_RGB32); a null QImage for an empty one.
QImage ToQImage(const Image& image);

/// The built-in bitmap with that resource number as a pixmap; a null pixmap when it is missing.
/// Decoded once per call: callers keep the result.
QPixmap ArtPixmap(int id);

/// The icon with that resource number from res/icons, with every size stored for it; a null
/// icon when there is none.
QIcon ArtIcon(int id);

/// `image` (a picture of `logical` pixels, at 1x or 2x) brought to `ratio` device pixels per
/// pixel: `logical` (pixels) times `ratio`, rounded, with that device
/// pixel ratio set, so a painter draws it over `logical` pixels. A picture that is already the
/// right size is only copied; otherwise it is resampled smoothly. Null for an empty image.
QImage ScaledImage(const Image& image, QSize logical, qreal ratio);

/// The built-in bitmap `id` of `logical` pixels prepared for a screen of `ratio` device pixels
/// per pixel: from the 2x set at 1.5 and above, from the 1x set below (see ScaledImage).
QImage ScaledArtImage(int id, QSize logical, qreal ratio);

}  // namespace zibbo
