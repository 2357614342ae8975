#include "shell/qt/ui/skin_dialog.h"

#include <QApplication>
#include <QPainter>
#include <QResizeEvent>

#include "app/button_rules.h"
#include "app/window_layout.h"
#include "shell/qt/ui/qt_image.h"
#include "ui/picture/transparent_draw.h"

namespace zibbo {

CSkinDialog::CSkinDialog(int backgroundId, QWidget* parent)
    : QDialog(parent),
      autoPlay_(kAutoPlayId, this),
      playHint_(kPlayHintId, this),
      showHint_(kShowHintId, this),
      collapse_(kCollapseId, this),
      backgroundId_(backgroundId),
      skin_(art::LoadArt(backgroundId)),
      background_(ArtPixmap(backgroundId)) {
    // The background covers every pixel: no erasing before a paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (CBitmapBtn* button : {&autoPlay_, &playHint_, &showHint_, &collapse_}) {
        button->SetActiveCheck([this] { return IsAssistantWindowActive(); });
        connect(button, &QAbstractButton::clicked, this,
                [this, id = button->ControlId()] { emit ControlClicked(id); });
    }
}

CSkinDialog::~CSkinDialog() = default;

bool CSkinDialog::OnInitDialog() {
    expanded_ = true;
    clientRect_ = rect();
    textRects_ = TextRectsFor(clientRect_.width(), clientRect_.height());
    autoPlay_.SetFaces(art::kAutoPlayFaces);
    playHint_.SetFaces(art::kPlayHintFaces);
    showHint_.SetFaces(art::kShowHintFaces);
    collapse_.SetFaces(art::kCollapseFaces);
    return true;
}

bool CSkinDialog::SetSkinText(int index, const QString& text, bool redraw) {
    if (index < 0 || index >= kSlotCount) {
        return false;
    }
    texts_[std::size_t(index)] = text;
    if (redraw) {
        RefreshTextRects();
        // The text is not clipped to its rectangle when drawn: a long line may run past it, so
        // the whole line's band is repainted.
        const QRect r = textRects_[std::size_t(index)];
        update(QRect(0, r.top(), width(), r.height()));
    }
    return true;
}

QString CSkinDialog::SkinText(int index) const {
    return index >= 0 && index < kSlotCount ? texts_[std::size_t(index)] : QString();
}

QRect CSkinDialog::TextRect(int index) const {
    RefreshTextRects();
    return index >= 0 && index < kSlotCount ? textRects_[std::size_t(index)] : QRect();
}

void CSkinDialog::RefreshTextRects() const {
    // Qt holds back the resize event of a hidden window until it is shown; the rectangles
    // follow the size at once all the same. A height of 0 keeps the last ones.
    if (height() > 0 && size() != clientRect_.size()) {
        clientRect_ = rect();
        textRects_ = TextRectsFor(clientRect_.width(), clientRect_.height());
    }
}

std::array<QRect, CSkinDialog::kSlotCount> CSkinDialog::TextRectsFor(int w, int h) {
    // Right and bottom exclusive, as the skin was laid out.
    std::array<QRect, kSlotCount> rects;
    const auto layout = TextSlotRects(Size{w, h});
    for (std::size_t i = 0; i < rects.size(); ++i) {
        rects[i] = QRect(layout[i].left, layout[i].top, layout[i].Width(), layout[i].Height());
    }
    return rects;
}

void CSkinDialog::UpdateAutoPlayButtons(bool on) {
    const MainButtonStates states = ButtonStatesFor(on, expanded_);
    autoPlay_.SetFaces(states.autoPlayFaces);
    showHint_.setEnabled(states.showHintEnabled);
    playHint_.setEnabled(states.playHintEnabled);
    RepaintAll();
}

void CSkinDialog::UpdateCollapseButton(bool expanded) {
    collapse_.SetFaces(ButtonStatesFor(false, expanded).collapseFaces);
    RepaintAll();
}

void CSkinDialog::CreateTextFont(const QString& face, int pointSize, bool bold, bool italic) {
    auto font = std::make_unique<QFont>(face);
    // Points as on a 96-dots-per-inch display, rounded like MulDiv: 10 points are 13 pixels.
    font->setPixelSize(std::max(1, (pointSize * 96 + 36) / 72));
    font->setWeight(bold ? QFont::Bold : QFont::Normal);
    font->setItalic(italic);
    font->setStyleStrategy(QFont::PreferQuality);
    font_ = std::move(font);
}

void CSkinDialog::SetExpanded(bool expanded) {
    expanded_ = expanded;
}

void CSkinDialog::SetCollapsedOffset(int rows) {
    collapsedOffset_ = rows;
}

CBitmapBtn* CSkinDialog::Button(int controlId) {
    for (CBitmapBtn* button : {&autoPlay_, &playHint_, &showHint_, &collapse_}) {
        if (button->ControlId() == controlId) {
            return button;
        }
    }
    return nullptr;
}

bool CSkinDialog::IsAssistantWindowActive() const {
    return QApplication::activeWindow() != nullptr;
}

void CSkinDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    const int top = expanded_ ? 0 : collapsedOffset_;
    if (skin_.Empty()) {
        painter.fillRect(rect(), QColor(0x1b, 0x26, 0x38));
    } else {
        if (composedRatio_ != ratio || composedSize_ != size() || composedTop_ != top) {
            // The skin as the window shows it, in the skin's own pixels (of the 2x set on a
            // screen of 1.5 device pixels per pixel or more), then brought to the screen's.
            // Past the bitmap's right or bottom edge (a client area larger than the skin) each
            // row and column repeats the skin's last pixel, as the board view does.
            const Image& skin = art::LoadArt(backgroundId_, art::ArtScaleFor(ratio));
            const int scale = skin.Width() / skin_.Width();
            Image canvas(width() * scale, height() * scale);
            CopyFromClamped(canvas, skin, 0, top * scale);
            composed_ = ScaledImage(canvas, size(), ratio);
            composedRatio_ = ratio;
            composedSize_ = size();
            composedTop_ = top;
        }
        painter.drawImage(QPoint(0, 0), composed_);
    }

    RefreshTextRects();
    if (!font_) {
        CreateTextFont(QStringLiteral("Arial"), 10, false, false);
    }
    painter.setFont(*font_);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
    painter.setPen(Qt::white);
    painter.drawText(textRects_[kStatusSlot], flags, texts_[kStatusSlot]);
    painter.drawText(textRects_[kElapsedSlot], flags, texts_[kElapsedSlot]);
    painter.setPen(Qt::black);
    painter.drawText(textRects_[kCountersSlot], flags, texts_[kCountersSlot]);
}

void CSkinDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    RefreshTextRects();
}

void CSkinDialog::RepaintAll() {
    update();
}

}  // namespace zibbo
