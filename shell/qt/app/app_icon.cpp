/*
 * Supplies the application's icon from the program's pictures and paints a replacement when that
 * icon comes back null.
 */
#include "shell/qt/app/app_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "app/ids.h"
#include "shell/qt/ui/qt_image.h"

namespace zibbo {

namespace {

// Only for a build without the icon files: a red card with a white Z.
QPixmap DrawnIcon(int size) {
    QPixmap pixmap(size, size);
    // A new pixmap's pixels are undefined, and they would show around the card.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The drawing uses a grid of 16 units: at size 32, m is 2 and the card is 24 by 28 pixels.
    const qreal m = size / 16.0;
    QPainterPath card;
    card.addRoundedRect(QRectF(2 * m, 1 * m, 12 * m, 14 * m), 2 * m, 2 * m);
    p.fillPath(card, QColor(0xc0, 0x18, 0x18));
    p.setPen(QPen(Qt::white, 1.6 * m, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(5 * m, 4.5 * m), QPointF(11 * m, 4.5 * m),
                              QPointF(5 * m, 11.5 * m), QPointF(11 * m, 11.5 * m)}));
    return pixmap;
}

}  // namespace

QIcon AppIcon() {
    QIcon icon = ArtIcon(ids::kAppIcon);
    if (icon.isNull()) {
        icon.addPixmap(DrawnIcon(32));
        icon.addPixmap(DrawnIcon(16));
    }
    return icon;
}

}  // namespace zibbo
