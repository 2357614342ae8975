/*
 * Draws the news as a one-line scrolling band. Two timers drive it: the composition tick asks the
 * model for the text due now and decodes it into text_, and the faster scroll tick cuts frame_ out
 * of text_ for paintEvent to draw. Begin must run first, since it makes the first composition and
 * decides whether the band is ever shown.
 */
#include "shell/qt/ticker/ticker_band.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringDecoder>
#include <utility>

#include "ticker/ticker_text.h"

namespace zibbo {

namespace {

// Windows-1252 where it differs from Latin-1: the quotes, dashes, ellipsis and euro sign that
// news written on Windows is full of. The five unassigned bytes stay as Latin-1 has them.
constexpr char16_t kWindows1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

QString DecodeNewsText(const std::string& bytes) {
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // Stateless makes a sequence cut off at the end count as an error instead of being kept for a
    // next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
    if (!utf8.hasError()) {
        return text;
    }
    text = QString::fromLatin1(view);
    for (QChar& c : text) {
        // Only 0x80 to 0x9F differ between the two code pages. Byte 0x93, for example, takes entry
        // 19 of the table, the opening quote 0x201C.
        if (c.unicode() >= 0x80 && c.unicode() < 0xA0) {
            c = QChar(kWindows1252[c.unicode() - 0x80]);
        }
    }
    return text;
}

TickerBand::TickerBand(QWidget* parent, const QRect& placeholder, TickerItems items,
                       std::vector<std::string> sections, QColor textColour,
                       QColor backgroundColour, Now now)
    : QWidget(parent),
      model_(std::move(items), std::move(sections)),
      textColour_(textColour),
      backgroundColour_(backgroundColour),
      now_(std::move(now)) {
    setObjectName("TickerBand");
    setGeometry(placeholder);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
    hide();
    scrollTimer_.setInterval(kScrollInterval);
    compositionTimer_.setInterval(kCompositionInterval);
    connect(&scrollTimer_, &QTimer::timeout, this, &TickerBand::OnScrollTick);
    connect(&compositionTimer_, &QTimer::timeout, this, &TickerBand::OnCompositionTick);
}

void TickerBand::Begin(bool startTimers) {
    if (model_.Begin(now_())) {
        text_ = DecodeNewsText(model_.Text());
        // Set before the tick, which does nothing while shown_ is false; the tick in turn fills
        // frame_ before the first paint.
        shown_ = true;
        OnScrollTick();
        show();
    }
    // The timers start even when nothing is due, so the composition tick can still delete a hidden
    // band.
    if (startTimers) {
        scrollTimer_.start();
        compositionTimer_.start();
    }
}

void TickerBand::OnScrollTick() {
    if (ended_ || !shown_) {
        return;
    }
    const auto length = static_cast<size_t>(text_.size());
    const ScrollFrame frame =
        model_.NextFrame(length, static_cast<size_t>(FittingCharacters(text_)));
    // With the text "ABCDE", from at 2 and wrapped set, the frame is "CDE", the separator, then
    // "ABCDE" again.
    frame_ = text_.mid(static_cast<qsizetype>(frame.from));
    if (frame.wrapped) {
        frame_ += QString::fromLatin1(kTickerSeparator.data(),
                                      static_cast<qsizetype>(kTickerSeparator.size())) +
                  text_;
    }
    update();
}

void TickerBand::OnCompositionTick() {
    if (ended_) {
        return;
    }
    if (!model_.OnSecond(now_())) {
        // Deletion waits for the event loop because this slot may be running from the band's own
        // timer; ended_ turns away ticks made before then.
        ended_ = true;
        scrollTimer_.stop();
        compositionTimer_.stop();
        hide();
        deleteLater();
        return;
    }
    text_ = DecodeNewsText(model_.Text());
}

qsizetype TickerBand::FittingCharacters(const QString& text) const {
    const QFontMetrics metrics(font());
    const int width = contentsRect().width();
    // The widths of the prefixes grow with their length, so the longest one that fits is found
    // by halving.
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        // Rounding up keeps the loop moving: with low 0 and high 1, mid must be 1, or low would
        // stay at 0 forever. For ten characters of which six fit, mid goes 5, 8, 6, 7 and the
        // result is 6.
        const qsizetype mid = low + (high - low + 1) / 2;
        if (metrics.horizontalAdvance(text.left(mid)) <= width) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return low;
}

void TickerBand::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColour_);
    painter.setPen(textColour_);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, frame_);
}

}  // namespace zibbo
