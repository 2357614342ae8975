#pragma once

#include <QColor>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "ticker/ticker_band_model.h"

namespace zibbo {

/// The band's text as the screen shows it: the news file's bytes as UTF-8 when they are valid
/// UTF-8, else as Windows-1252 (the 8-bit code page the maker's Windows tools write).
QString DecodeNewsText(const std::string& bytes);

/// The scrolling band over the main window's placeholder: white text on red by default, the
/// widget's default font, one character of scrolling per scroll tick and a fresh composition per
/// second. It lives on the user-interface thread like its parent; its state is a TickerBandModel.
class TickerBand : public QWidget {
    Q_OBJECT

  public:
    static constexpr std::chrono::milliseconds kScrollInterval{150};
    static constexpr std::chrono::milliseconds kCompositionInterval{1000};

    using Now = std::function<std::time_t()>;

    /// A hidden child of `parent` at `placeholder` (parent's coordinates). Begin() starts it.
    TickerBand(QWidget* parent, const QRect& placeholder, TickerItems items,
               std::vector<std::string> sections, QColor textColour, QColor backgroundColour,
               Now now);

    /// The first composition: shows the band when something is due, else leaves it hidden for
    /// good; then starts both timers. With `startTimers` false the caller drives the ticks
    /// itself (tests do, in virtual time).
    void Begin(bool startTimers = true);

    /// What the band draws now.
    const QString& FrameText() const { return frame_; }
    const TickerBandModel& Model() const { return model_; }

  public slots:
    /// Every 150 ms: the next frame of the text, one character further when it does not fit.
    void OnScrollTick();
    /// Every second: the text composed anew; an empty text ends the band, which deletes itself.
    void OnCompositionTick();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    /// How many leading characters of `text` fit the band's width.
    qsizetype FittingCharacters(const QString& text) const;

    TickerBandModel model_;
    QColor textColour_;
    QColor backgroundColour_;
    Now now_;
    QString text_;
    QString frame_;
    bool shown_ = false;  // a band that starts hidden is never shown
    bool ended_ = false;
    QTimer scrollTimer_;
    QTimer compositionTimer_;
};

}  // namespace zibbo
