/*
 * Paints two small icons in code, for a dialog whose icon source has nothing to give. FallbackIcon
 * picks a drawing function by resource number and runs it once per size, so each pixmap is painted
 * at its own resolution and not stretched from the other.
 */
#include "shell/qt/options/fallback_icons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace zibbo {
namespace {

// Both drawings are made on a 16-unit grid and scaled, so the 32-pixel one is as sharp.
QPixmap DrawPlay(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // At size 32 the factor is 2: the triangle's tip at (13, 8) lands on pixel (26, 16) and the
    // one-unit outline becomes two pixels wide.
    p.scale(size / 16.0, size / 16.0);
    QPainterPath triangle;
    triangle.moveTo(4.5, 2.5);
    triangle.lineTo(13.0, 8.0);
    triangle.lineTo(4.5, 13.5);
    triangle.closeSubpath();
    QLinearGradient fill(0, 2, 0, 14);
    fill.setColorAt(0.0, QColor(0xf2, 0x5a, 0x4a));
    fill.setColorAt(1.0, QColor(0xb8, 0x16, 0x10));
    p.setPen(QPen(QColor(0x6e, 0x0c, 0x08), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(triangle);
    return pixmap;
}

QPixmap DrawFolder(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 16.0, size / 16.0);
    const QPen outline(QColor(0x7a, 0x5a, 0x14), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // The back of the folder with its tab.
    QPainterPath back;
    back.moveTo(1.5, 3.5);
    back.lineTo(5.5, 3.5);
    back.lineTo(7.0, 5.0);
    back.lineTo(12.5, 5.0);
    back.lineTo(12.5, 13.0);
    back.lineTo(1.5, 13.0);
    back.closeSubpath();
    p.setPen(outline);
    p.setBrush(QColor(0xd9, 0xa8, 0x3a));
    p.drawPath(back);
    // The opened front flap, tilted towards the viewer.
    QPainterPath front;
    front.moveTo(1.5, 13.0);
    front.lineTo(4.0, 7.5);
    front.lineTo(15.0, 7.5);
    front.lineTo(12.5, 13.0);
    front.closeSubpath();
    QLinearGradient fill(0, 7.5, 0, 13);
    fill.setColorAt(0.0, QColor(0xff, 0xe0, 0x7a));
    fill.setColorAt(1.0, QColor(0xf0, 0xbb, 0x3c));
    // The outline pen is still set from the back; only the brush changes. The front is painted
    // second so that it covers the lower part of the back.
    p.setBrush(fill);
    p.drawPath(front);
    return pixmap;
}

}  // namespace

QIcon FallbackIcon(int resourceId) {
    QPixmap (*draw)(int) = nullptr;
    if (resourceId == kSmallPlayIcon) {
        draw = &DrawPlay;
    } else if (resourceId == kSmallFolderIcon) {
        draw = &DrawFolder;
    } else {
        // CreateControls uses this result as it is, so an unknown number leaves a button without a
        // picture.
        return QIcon();
    }
    QIcon icon;
    icon.addPixmap(draw(16));
    icon.addPixmap(draw(32));
    return icon;
}

}  // namespace zibbo
