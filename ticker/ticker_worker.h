#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "ticker/ticker_download.h"
#include "ticker/ticker_item.h"

namespace zibbo {

/// What one fetch of the news file gave: the items, or the last-error text and the reason.
struct TickerFetch {
    TickerItems items;
    /// Empty on success, else one of the texts of ticker_errors.h.
    std::string error;
    DownloadFailure failure = DownloadFailure::kNone;
    std::string detail;
};

/// Downloads and parses the news file: the ticker thread's work before it has items to show.
/// The body counts up to its first zero byte; a file without one complete item fails with
/// kTickerEmpty.
TickerFetch FetchTickerItems(const std::string& address, const TickerDownloadOptions& options,
                             const std::atomic<bool>* cancel = nullptr);

/// The ticker's thread and its last error. The thread downloads and parses once and hands the
/// items to `deliver` on the thread itself; it never touches a window. The owner's destructor
/// cancels a download that is still running and waits for the thread, so `deliver` never runs
/// after the worker is gone.
class TickerWorker {
  public:
    using Delivery = std::function<void(TickerItems)>;

    TickerWorker();
    TickerWorker(const TickerWorker&) = delete;
    TickerWorker& operator=(const TickerWorker&) = delete;
    virtual ~TickerWorker();

    /// Starts the thread; a worker runs once, so later calls do nothing.
    void Start(std::string address, TickerDownloadOptions options, Delivery deliver);

    /// Waits for the thread: 0 when it handed over items, 1 when it failed, -1 when it never
    /// started. The program never waits; tests and shutdown do.
    int Wait();

    /// Cancels a download that is still running and waits for the thread; no delivery follows.
    void Stop();

    std::string LastError() const;
    void SetLastError(std::string error);
    /// The reason of the last download failure, kNone when there was none.
    DownloadFailure LastFailure() const;
    std::string LastDetail() const;

  private:
    void Run(std::string address, TickerDownloadOptions options, Delivery deliver);

    mutable std::mutex mutex_;
    std::string lastError_;
    DownloadFailure lastFailure_ = DownloadFailure::kNone;
    std::string lastDetail_;
    int exitCode_ = -1;

    bool started_ = false;
    std::atomic<bool> cancel_{false};
    std::thread thread_;
};

}  // namespace zibbo
