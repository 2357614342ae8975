/*
 * Runs the news ticker from download to band. Configure stores the settings, Start launches the
 * worker, and the parsed items travel through the feed's queued signal back to the thread that
 * called Start, where ShowItems builds the band. Failures end up as the worker's last error.
 */
#include "shell/qt/ticker/status_bar_ticker.h"

#include <utility>

#include "shell/qt/ticker/ticker_band.h"
#include "ticker/ticker_errors.h"

namespace zibbo {

StatusBarTicker::StatusBarTicker() : now_([] { return std::time(nullptr); }) {
    qRegisterMetaType<zibbo::TickerItems>();
}

StatusBarTicker::~StatusBarTicker() = default;

void StatusBarTicker::Configure(QWidget* parent, const QRect& placeholder, std::string address,
                                std::vector<std::string> sections, QColor textColour,
                                QColor backgroundColour) {
    parent_ = parent;
    placeholder_ = placeholder;
    address_ = std::move(address);
    sections_ = std::move(sections);
    textColour_ = textColour;
    backgroundColour_ = backgroundColour;
    worker_.SetLastError({});
}

void StatusBarTicker::Start() {
    // The feed doubles as the started mark. It is created before the address is tested, so a start
    // with an empty address also uses up the single run.
    if (feed_) {
        return;
    }
    feed_ = std::make_unique<TickerFeed>();
    if (address_.empty()) {
        // The settings file turned the ticker off: no thread, no connection attempt.
        worker_.SetLastError(kTickerDownloadFailed);
        return;
    }
    // Connected before the worker starts, so that the first emission already has its receiver.
    QObject::connect(
        feed_.get(), &TickerFeed::itemsArrived, feed_.get(),
        [this](TickerItems items) { ShowItems(std::move(items)); }, Qt::QueuedConnection);
    if (parent_) {
        // The thread ends with the window it works for, not later at exit.
        QObject::connect(parent_, &QObject::destroyed, feed_.get(), [this] { worker_.Stop(); });
    }
    TickerFeed* feed = feed_.get();
    worker_.Start(address_, options_,
                  [feed](TickerItems items) { emit feed->itemsArrived(std::move(items)); });
}

TickerBand* StatusBarTicker::Band() const {
    return band_;
}

void StatusBarTicker::ShowItems(TickerItems items) {
    if (!parent_) {
        worker_.SetLastError(kTickerNoParent);
        return;
    }
    // A rectangle with no width or no height is not valid, so an unset placeholder ends here.
    if (!placeholder_.isValid()) {
        worker_.SetLastError(kTickerNoRectangle);
        return;
    }
    // The parent owns the band; the guarded pointer turns null when the band deletes itself.
    band_ = new TickerBand(parent_, placeholder_, std::move(items), sections_, textColour_,
                           backgroundColour_, now_);
    band_->Begin();
}

StatusBarTicker& Ticker() {
    static StatusBarTicker ticker;
    return ticker;
}

}  // namespace zibbo
