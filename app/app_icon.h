#pragma once

#include <QIcon>
#include <QPixmap>

namespace zibbo {

/// Icon 128, the application's icon, at 32 x 32 and 16 x 16.
QIcon AppIcon();

/// One of the built-in pictures (a skin or icon bitmap) as a pixmap, 1:1; a null pixmap when the
/// program has no such picture.
QPixmap BuiltInPixmap(int resourceId);

}  // namespace zibbo
