#include "shell/qt/ui/qt_image.h"

#include <QPainter>

#include "res/icon_resources.h"
#include "ui/picture/art.h"

namespace zibbo {

QImage ToQImage(const Image& image) {
    if (image.Empty()) {
        return {};
    }
    QImage out(image.Width(), image.Height(), QImage::Format_RGB32);
    for (int y = 0; y < image.Height(); ++y) {
        const uint8_t* src = image.Row(y);
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < image.Width(); ++x, src += Image::kBytesPerPixel) {
            // Image keeps an unused fourth byte; Qt wants it 0xFF in an RGB32 picture.
            dst[x] = qRgb(src[2], src[1], src[0]);
        }
    }
    return out;
}

QPixmap ArtPixmap(int id) {
    const QImage image = ToQImage(art::LoadArt(id));
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

QIcon ArtIcon(int id) {
    QIcon icon;
    for (int size : IconResourceSizes(id)) {
        const auto bytes = IconResource(id, size);
        QPixmap pixmap;
        if (pixmap.loadFromData(bytes.data(), uint(bytes.size()), "PNG")) {
            icon.addPixmap(pixmap);
        }
    }
    return icon;
}

void DrawUnscaled(QPainter& painter, QPoint target, const QPixmap& pixmap, QRect source) {
    if (pixmap.isNull()) {
        return;
    }
    // With a device pixel ratio of r the painter multiplies by r; a pixmap that says it has
    // ratio r is divided by it again, so its pixels land on device pixels one for one.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QPixmap unscaled = pixmap;
    unscaled.setDevicePixelRatio(ratio);
    const QRectF from(source);
    const QRectF to(QPointF(target), from.size() / ratio);
    painter.drawPixmap(to, unscaled, from);
}

}  // namespace zibbo
