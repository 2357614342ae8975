#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ticker/ticker_download.h"
#include "ticker/ticker_item.h"
#include "ticker/ticker_worker.h"

Q_DECLARE_METATYPE(zibbo::TickerItems)

namespace zibbo {

class TickerBand;

/// Carries the items from the ticker's thread to the user-interface thread: the thread emits,
/// the connection is queued, the band is made where its parent lives.
class TickerFeed : public QObject {
    Q_OBJECT

  signals:
    void itemsArrived(zibbo::TickerItems items);
};

/// The news ticker: once per run it downloads the news file on a thread of its own and, when the
/// file holds items, shows their messages in a band over the main window's placeholder, until no
/// item is due any more. Failures only leave the band away and a last-error text behind.
class StatusBarTicker {
  public:
    StatusBarTicker();
    StatusBarTicker(const StatusBarTicker&) = delete;
    StatusBarTicker& operator=(const StatusBarTicker&) = delete;
    /// Cancels a download that is still running and waits for the thread.
    virtual ~StatusBarTicker();

    /// Stores what the band needs and empties the last error. `placeholder` is the band's
    /// rectangle in `parent`'s coordinates; `sections` are the sections whose items show.
    void Configure(QWidget* parent, const QRect& placeholder, std::string address,
                   std::vector<std::string> sections, QColor textColour, QColor backgroundColour);

    /// Starts the download-and-parse thread; the band follows on this thread when the items
    /// arrive. Call on the user-interface thread, after Configure; later calls do nothing. An
    /// empty address starts nothing and leaves kTickerDownloadFailed as the last error.
    void Start();

    /// The failure that ended the ticker early, one of the texts of ticker_errors.h, or empty.
    std::string LastError() const { return worker_.LastError(); }

    /// The band while it exists.
    TickerBand* Band() const;

    /// Limits of the download and a certificate authority to trust; tests set them before Start.
    void SetDownloadOptions(TickerDownloadOptions options) { options_ = std::move(options); }
    /// The calendar clock of the compositions; tests set one before Start.
    void SetClock(std::function<std::time_t()> now) { now_ = std::move(now); }
    /// The thread, for tests: Wait() until it has done its part.
    TickerWorker& Worker() { return worker_; }

  private:
    void ShowItems(TickerItems items);

    QPointer<QWidget> parent_;
    QRect placeholder_;
    std::string address_;
    std::vector<std::string> sections_;
    QColor textColour_{Qt::white};
    QColor backgroundColour_{Qt::red};
    TickerDownloadOptions options_;
    std::function<std::time_t()> now_;

    // The feed outlives the worker, whose thread may still be emitting through it.
    std::unique_ptr<TickerFeed> feed_;
    TickerWorker worker_;
    QPointer<TickerBand> band_;
};

/// The process-wide ticker the main window configures and starts.
StatusBarTicker& Ticker();

}  // namespace zibbo
