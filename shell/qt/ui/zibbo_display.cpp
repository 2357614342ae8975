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
    const qreal ratio = devicePixelRatioF();
    const int w = int(std::lround(width() * ratio));
    const int h = int(std::lround(height() * ratio));
    buffer_.Reset(w, h);
    // The arrow belongs to this one paint: the state forgets it as it draws it.
    state_.Paint(buffer_);
    shown_ = ToQImage(buffer_);
    shown_.setDevicePixelRatio(ratio);
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), shown_);
}

}  // namespace zibbo
