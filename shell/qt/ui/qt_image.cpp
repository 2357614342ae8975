#include "shell/qt/ui/qt_image.h"

#include <QPainter>
#include <cmath>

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

QImage ScaledImage(const Image& image, QSize logical, qreal ratio) {
    if (image.Empty() || logical.isEmpty()) {
        return {};
    }
    const QSize device(int(std::lround(logical.width() * ratio)),
                       int(std::lround(logical.height() * ratio)));
    QImage out = ToQImage(image);
    if (out.size() != device) {
        // Enlarged from 1x below 1.5, brought down from 2x between 1.5 and 2, enlarged from 2x
        // above: a smooth resample keeps the curves and the captions even.
        out = out.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    out.setDevicePixelRatio(ratio);
    return out;
}

QImage ScaledArtImage(int id, QSize logical, qreal ratio) {
    return ScaledImage(art::LoadArt(id, art::ArtScaleFor(ratio)), logical, ratio);
}

}  // namespace zibbo
