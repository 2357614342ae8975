/*
 * Turns the program's stored bitmaps into Qt pixmaps and builds the two-size application icon.
 * BuiltInPixmap copies a bitmap pixel by pixel; AppIcon uses it for the large size and falls back
 * to DrawnIcon, which paints a picture in code, when the result is null.
 */
#include "app/app_icon.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "app/ids.h"
#include "vision/imaging.h"

namespace zibbo {

namespace {

QImage ToQImage(const Image& image) {
    QImage out(image.Width(), image.Height(), QImage::Format_RGB32);
    for (int y = 0; y < image.Height(); ++y) {
        // Format_RGB32 holds one 32-bit QRgb per pixel, so a scan line can be written as a QRgb
        // array.
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < image.Width(); ++x) {
            const Colour c = image.At(x, y);
            row[x] = qRgb(RedOf(c), GreenOf(c), BlueOf(c));
        }
    }
    return out;
}

// Drawn when the picture files have no icon: a red card with a white Z.
QPixmap DrawnIcon(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // One unit of a 16-unit grid: at size 32, m is 2 and the card is 24 by 28 pixels.
    const qreal m = size / 16.0;
    QPainterPath card;
    card.addRoundedRect(QRectF(2 * m, 1 * m, 12 * m, 14 * m), 2 * m, 2 * m);
    p.fillPath(card, QColor(0xc0, 0x18, 0x18));
    p.setPen(QPen(QColor(0x60, 0x08, 0x08), m));
    p.drawPath(card);
    p.setPen(QPen(Qt::white, 1.6 * m, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(5 * m, 4.5 * m), QPointF(11 * m, 4.5 * m),
                              QPointF(5 * m, 11.5 * m), QPointF(11 * m, 11.5 * m)}));
    return pixmap;
}

}  // namespace

QPixmap BuiltInPixmap(int resourceId) {
    const Image& image = LoadTemplateBitmap(resourceId);
    if (image.Empty()) {
        return {};
    }
    return QPixmap::fromImage(ToQImage(image));
}

QIcon AppIcon() {
    QIcon icon;
    for (int size : {32, 16}) {
        // The null pixmap at 16 makes the next line choose DrawnIcon.
        QPixmap picture = size == 32 ? BuiltInPixmap(ids::kAppIcon) : QPixmap();
        icon.addPixmap(picture.isNull() ? DrawnIcon(size) : picture);
    }
    return icon;
}

}  // namespace zibbo
