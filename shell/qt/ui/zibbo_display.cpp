#include "shell/qt/ui/zibbo_display.h"

#include <QPainter>
#include <cmath>

#include "shell/qt/ui/qt_image.h"
#include "ui/picture/board_picture.h"

namespace zibbo {

ZibboDisplay::ZibboDisplay(QWidget* parent) : QWidget(parent) {
    // Every pixel comes from the picture: nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(sizeHint());
}

ZibboDisplay::~ZibboDisplay() = default;

void ZibboDisplay::SetBoard(const std::string& board) {
    state_.SetBoard(board);
    update();
}

void ZibboDisplay::SetHint(const std::vector<int>& moves) {
    state_.SetHint(moves);
    update();
}

QSize ZibboDisplay::sizeHint() const {
    return {kBoardViewSize.width, kBoardViewSize.height};
}

void ZibboDisplay::paintEvent(QPaintEvent*) {
    // The picture is composed in its own pixels and enlarged with the window on a screen of more
    // device pixels per pixel: by whole numbers pixel for pixel, so the glyphs stay crisp,
    // otherwise smoothly.
    const qreal ratio = devicePixelRatioF();
    buffer_.Reset(width(), height());
    // The arrow belongs to this one paint: the state forgets it as it draws it.
    state_.Paint(buffer_);
    shown_ = ToQImage(buffer_);
    if (ratio != 1.0) {
        const QSize device(int(std::lround(width() * ratio)), int(std::lround(height() * ratio)));
        const bool whole = ratio == std::floor(ratio);
        shown_ = shown_.scaled(device, Qt::IgnoreAspectRatio,
                               whole ? Qt::FastTransformation : Qt::SmoothTransformation);
    }
    shown_.setDevicePixelRatio(ratio);
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), shown_);
}

}  // namespace zibbo
