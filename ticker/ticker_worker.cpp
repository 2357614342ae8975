/*
 * Downloads the news file on a background thread, parses it and passes the items to a callback.
 * Start launches Run, which records the outcome under mutex_ before it delivers, so the getters
 * can be called from other threads. Stop reaches a running download through the atomic cancel_,
 * and the destructor relies on it to join the thread.
 */
#include "ticker/ticker_worker.h"

#include <utility>

#include "ticker/ticker_errors.h"
#include "ticker/ticker_text.h"

namespace zibbo {

TickerFetch FetchTickerItems(const std::string& address, const TickerDownloadOptions& options,
                             const std::atomic<bool>* cancel) {
    TickerFetch fetch;
    DownloadResult download = DownloadNewsFile(address, options, cancel);
    if (!download.Succeeded()) {
        fetch.error = kTickerDownloadFailed;
        fetch.failure = download.failure;
        fetch.detail = std::move(download.detail);
        return fetch;
    }
    // Text from the first NUL on is ignored; without one, find gives npos and substr keeps the
    // whole body.
    const std::string_view body = download.body;
    // Whether the parse stopped early does not matter: what it read before is used.
    static_cast<void>(ParseTickerText(body.substr(0, body.find('\0')), fetch.items));
    if (fetch.items.empty()) {
        fetch.error = kTickerEmpty;
    }
    return fetch;
}

TickerWorker::TickerWorker() {
    InitDownloads();
}

TickerWorker::~TickerWorker() {
    Stop();
}

void TickerWorker::Stop() {
    // Set before the join, so that a running download gives up early instead of holding the join
    // until its time limit.
    cancel_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
}

void TickerWorker::Start(std::string address, TickerDownloadOptions options, Delivery deliver) {
    // Later calls do nothing, even after the first run has ended.
    if (started_) {
        return;
    }
    started_ = true;
    {
        std::lock_guard lock(mutex_);
        lastError_.clear();
        lastFailure_ = DownloadFailure::kNone;
        lastDetail_.clear();
    }
    thread_ = std::thread(&TickerWorker::Run, this, std::move(address), std::move(options),
                          std::move(deliver));
}

void TickerWorker::Run(std::string address, TickerDownloadOptions options, Delivery deliver) {
    TickerFetch fetch = FetchTickerItems(address, options, &cancel_);
    const bool ok = fetch.error.empty();
    {
        std::lock_guard lock(mutex_);
        lastError_ = std::move(fetch.error);
        lastFailure_ = fetch.failure;
        lastDetail_ = std::move(fetch.detail);
        exitCode_ = ok ? 0 : 1;
    }
    // Runs on the worker thread with mutex_ released, so deliver may call LastError but must not
    // call Stop or Wait, which would join their own thread.
    if (ok && deliver && !cancel_) {
        deliver(std::move(fetch.items));
    }
}

int TickerWorker::Wait() {
    // Joined before locking, because Run needs mutex_ to finish.
    if (thread_.joinable()) {
        thread_.join();
    }
    std::lock_guard lock(mutex_);
    return exitCode_;
}

std::string TickerWorker::LastError() const {
    std::lock_guard lock(mutex_);
    return lastError_;
}

void TickerWorker::SetLastError(std::string error) {
    std::lock_guard lock(mutex_);
    lastError_ = std::move(error);
}

DownloadFailure TickerWorker::LastFailure() const {
    std::lock_guard lock(mutex_);
    return lastFailure_;
}

std::string TickerWorker::LastDetail() const {
    std::lock_guard lock(mutex_);
    return lastDetail_;
}

}  // namespace zibbo
