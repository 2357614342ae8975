#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

namespace zibbo {

/// How the news file is fetched. The defaults are the program's; tests shorten the limits and
/// trust their own certificate authority.
struct TickerDownloadOptions {
    std::chrono::milliseconds connectTimeout{10'000};
    /// The whole transfer, connecting included.
    std::chrono::milliseconds totalTimeout{30'000};
    /// A real news file is a few kilobytes; anything above this is not one.
    size_t maxBytes = 1 << 20;
    /// A file of PEM certificates to trust instead of the system's store. Only tests set it: the
    /// program always verifies against the system's store. The WinHTTP backend (Windows) knows
    /// no other store than the system's and ignores it; its tests trust their authority there.
    std::string caFile;
};

/// Why a download failed, for logs and tests; the ticker's last error does not tell them apart.
enum class DownloadFailure {
    kNone,
    kBadAddress,  // not an https address, or a redirect away from https
    kConnect,     // name not resolved or no connection
    kTls,         // certificate not trusted or not for this host, or no secure channel
    kHttpStatus,  // the server answered with an error status
    kTooLarge,    // the body is larger than maxBytes
    kTimeout,
    kCancelled,
    kOther,
};

const char* DownloadFailureName(DownloadFailure failure);

struct DownloadResult {
    DownloadFailure failure = DownloadFailure::kNone;
    /// The download library's own description of a failure (libcurl's, or WinHTTP's error).
    std::string detail;
    std::string body;

    bool Succeeded() const { return failure == DownloadFailure::kNone; }
};

// One implementation per system, chosen by CMake: libcurl (ticker_download.cpp) or WinHTTP on
// Windows (ticker_download_winhttp.cpp). Both give the same failures for the same faults.

/// Sets up the download library once per process. Call it on the thread that owns the downloads
/// before the first one starts: the library's own clean-up at exit then runs only after owners
/// made later, such as a process-wide ticker, have stopped their threads.
void InitDownloads();

/// Fetches `address` over HTTPS into memory: certificate and host verified, redirects followed
/// only to https addresses, the server and any proxy asked not to answer from a cache, and the
/// limits of `options`. When `cancel` is given and becomes true, the transfer stops within a
/// fraction of a second with kCancelled.
DownloadResult DownloadNewsFile(const std::string& address, const TickerDownloadOptions& options,
                                const std::atomic<bool>* cancel = nullptr);

}  // namespace zibbo
