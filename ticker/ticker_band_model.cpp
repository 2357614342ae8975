/*
 * Recomposes the text into one reused string on each tick, and separately steps a scroll position
 * that is checked against the current length before use.
 */
#include "ticker/ticker_band_model.h"

#include <utility>

#include "ticker/ticker_text.h"

namespace zibbo {

TickerBandModel::TickerBandModel(TickerItems items, std::vector<std::string> sections)
    : items_(std::move(items)), sections_(std::move(sections)) {}

bool TickerBandModel::Begin(std::time_t now) {
    text_.clear();
    ComposeTickerText(items_, sections_, 0, now, text_);
    return !text_.empty();
}

bool TickerBandModel::OnSecond(std::time_t now) {
    text_.clear();
    ComposeTickerText(items_, sections_, tickCount_, now, text_);
    ++tickCount_;
    return !text_.empty();
}

ScrollFrame TickerBandModel::NextFrame(size_t length, size_t fit) {
    if (fit >= length) {
        return {};
    }
    if (position_ >= length) {
        position_ = 0;
    }
    // With length 10 and fit 4, position 6 fills the band exactly, while position 7 leaves 3
    // characters and wraps.
    const ScrollFrame frame{position_, length - position_ < fit};
    if (++position_ == length) {
        position_ = 0;
    }
    return frame;
}

}  // namespace zibbo
