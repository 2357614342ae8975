#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "ticker/ticker_item.h"

namespace zibbo {

/// What the band draws in one frame of a text of `length` characters: the text from character
/// `from` to its end, followed, when `wrapped`, by kTickerSeparator and the whole text again.
struct ScrollFrame {
    size_t from = 0;
    bool wrapped = false;

    bool operator==(const ScrollFrame&) const = default;
};

/// The band's state between its timers, without a window: the items, the composed text, the
/// one-second tick count and the scroll position. The widget calls Begin once when it is
/// created, OnSecond every second and NextFrame every 150 ms, and draws what they give.
class TickerBandModel {
  public:
    TickerBandModel(TickerItems items, std::vector<std::string> sections);

    /// The first composition, at tick count 0. True when the band is to be shown; a band that
    /// starts hidden stays hidden for good.
    bool Begin(std::time_t now);

    /// The one-second tick: composes the text anew with the current tick count, then counts
    /// the tick. False when the text came out empty: the band is done and is destroyed.
    bool OnSecond(std::time_t now);

    /// The composed text, bytes as the news file has them.
    const std::string& Text() const { return text_; }
    int32_t TickCount() const { return tickCount_; }
    size_t ScrollPosition() const { return position_; }

    /// The frame for a text of `length` characters of which the first `fit` fit the band, and
    /// the scroll step: a text that fits stands still; one that does not moves on by one
    /// character per frame and starts again after its end. A position past the end of a text
    /// that has become shorter starts again at 0.
    ScrollFrame NextFrame(size_t length, size_t fit);

  private:
    TickerItems items_;
    std::vector<std::string> sections_;
    std::string text_;
    int32_t tickCount_ = 0;
    size_t position_ = 0;
};

}  // namespace zibbo
