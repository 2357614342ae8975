#pragma once

// Showing the project's pictures in Qt. Every conversion copies the pixels 1:1; drawing them 1:1
// on a high-DPI screen is the caller's part (see DrawUnscaled).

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

/// Draws `pixmap`'s area `source` (pixmap pixels) with its top-left corner at `target`, one
/// pixmap pixel on one device pixel whatever the painter's device pixel ratio: bitmaps of the
/// skin are never stretched.
void DrawUnscaled(QPainter& painter, QPoint target, const QPixmap& pixmap, QRect source);

}  // namespace zibbo
