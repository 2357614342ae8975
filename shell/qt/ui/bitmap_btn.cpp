/*
 * Keeps the button's hot state and paints the face that matches it. Mouse, enter, leave and focus
 * events all end in PointerOver or PointerGone, which change hot_ and ask for a repaint only when
 * it really changes. Painting picks a face from the down, hot and enabled states and takes its
 * picture from a cache made for one device pixel ratio.
 */
#include "shell/qt/ui/bitmap_btn.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

#include "shell/qt/ui/qt_image.h"

namespace zibbo {

CBitmapBtn::CBitmapBtn(int controlId, QWidget* parent)
    : QAbstractButton(parent), controlId_(controlId) {
    // The faces paint every pixel; focus comes only from a click, never from Tab.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    // Without tracking, move events would come only while a mouse button is held.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

CBitmapBtn::~CBitmapBtn() = default;

void CBitmapBtn::SetFaces(int normal, int hot, int pressed, int disabled) {
    faces_ = {normal, hot, pressed, disabled};
    // No screen has ratio 0, so the next paint finds a mismatch and loads the new set.
    preparedRatio_ = 0;
    hot_ = false;
}

void CBitmapBtn::SetFaces(const art::FaceSet& faces) {
    SetFaces(faces.normal, faces.hot, faces.pressed, faces.disabled);
}

// The order of the tests is the priority: a button both held down and hot shows the pressed face.
CBitmapBtn::Face CBitmapBtn::CurrentFace() const {
    if (isDown()) {
        return Face::Pressed;
    }
    if (hot_) {
        return Face::Hot;
    }
    if (!isEnabled()) {
        return Face::Disabled;
    }
    return Face::Normal;
}

int CBitmapBtn::CurrentFaceId() const {
    switch (CurrentFace()) {
        case Face::Pressed:
            return faces_.pressed;
        case Face::Hot:
            return faces_.hot;
        case Face::Disabled:
            return faces_.disabled;
        case Face::Normal:
            break;
    }
    return faces_.normal;
}

QSize CBitmapBtn::sizeHint() const {
    return {art::kButtonFaceSize.width, art::kButtonFaceSize.height};
}

void CBitmapBtn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A missing face, or one smaller than the button, leaves the window colour, not garbage.
    painter.fillRect(rect(), palette().window());
    const QImage& face = FaceImage(CurrentFace(), devicePixelRatioF());
    if (!face.isNull()) {
        painter.drawImage(QPoint(0, 0), face);
    }
}

const QImage& CBitmapBtn::FaceImage(Face face, qreal ratio) {
    // All four faces are prepared together, so a change of state costs no loading. Moving from a
    // screen of ratio 1 to one of ratio 2 rebuilds them once, at the next paint.
    if (preparedRatio_ != ratio) {
        const QSize logical(art::kButtonFaceSize.width, art::kButtonFaceSize.height);
        // Must stay in the order of the Face enumerators, because the return below uses the face's
        // value as the index.
        const std::array<int, 4> ids{faces_.normal, faces_.hot, faces_.pressed, faces_.disabled};
        for (std::size_t i = 0; i < ids.size(); ++i) {
            images_[i] = ScaledArtImage(ids[i], logical, ratio);
        }
        preparedRatio_ = ratio;
    }
    return images_[std::size_t(face)];
}

bool CBitmapBtn::Active() const {
    return isActive_ ? isActive_() : QApplication::activeWindow() != nullptr;
}

// Called on every move, so a button already hot is left alone. After a press that slides off and
// back, hot_ stays false until the pointer moves or enters with the left button up.
void CBitmapBtn::PointerOver(bool leftButtonDown) {
    // A press that began elsewhere and slides in does not light the button, nor does a
    // disabled button light up.
    if ((leftButtonDown && !hot_) || !isEnabled()) {
        return;
    }
    if (!hot_ && Active()) {
        hot_ = true;
        update();
    }
}

void CBitmapBtn::PointerGone() {
    if (hot_) {
        hot_ = false;
        update();
    }
}

void CBitmapBtn::mouseMoveEvent(QMouseEvent* event) {
    QAbstractButton::mouseMoveEvent(event);
    // While the button holds the press Qt sends no leave event: tell leaving by position.
    if (rect().contains(event->position().toPoint())) {
        PointerOver(event->buttons() & Qt::LeftButton);
    } else {
        PointerGone();
    }
}

void CBitmapBtn::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    PointerOver(QApplication::mouseButtons() & Qt::LeftButton);
}

void CBitmapBtn::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    PointerGone();
}

void CBitmapBtn::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    PointerGone();
}

// The whole rectangle takes clicks, the same area mouseMoveEvent uses to tell whether the pointer
// has left.
bool CBitmapBtn::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

}  // namespace zibbo
