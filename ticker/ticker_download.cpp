// The download on Linux and other systems with libcurl.

#include "ticker/ticker_download.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace zibbo {
namespace {

struct EasyDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;

// The state that the libcurl callbacks share with DownloadNewsFile through a plain pointer, so it
// must stay in place until curl_easy_perform returns. `cancel` is not owned and may be null.
struct Transfer {
    std::string body;
    size_t maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // The body never grows past maxBytes, so the subtraction cannot wrap, whereas adding the sizes
    // might overflow. With a limit of 100 and 90 bytes held, 10 more are taken and 11 are refused.
    if (bytes > transfer.maxBytes - transfer.body.size()) {
        transfer.tooLarge = true;
        return 0;  // anything but `bytes` ends the transfer with CURLE_WRITE_ERROR
    }
    transfer.body.append(data, bytes);
    return bytes;
}

// Returning 1 makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which Classify turns into
// kCancelled. The byte counts are not needed.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& transfer = *static_cast<Transfer*>(user);
    return transfer.cancel != nullptr && transfer.cancel->load() ? 1 : 0;
}

DownloadFailure Classify(CURLcode code, const Transfer& transfer) {
    // This comes before the switch because a stop by OnBody reaches us as CURLE_WRITE_ERROR, which
    // would otherwise end up as kOther.
    if (transfer.tooLarge) {
        return DownloadFailure::kTooLarge;
    }
    switch (code) {
        case CURLE_OK:
            return DownloadFailure::kNone;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return DownloadFailure::kBadAddress;
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
            return DownloadFailure::kConnect;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
            return DownloadFailure::kTls;
        case CURLE_HTTP_RETURNED_ERROR:
            return DownloadFailure::kHttpStatus;
        case CURLE_FILESIZE_EXCEEDED:
            return DownloadFailure::kTooLarge;
        case CURLE_OPERATION_TIMEDOUT:
            return DownloadFailure::kTimeout;
        case CURLE_ABORTED_BY_CALLBACK:
            return DownloadFailure::kCancelled;
        default:
            return DownloadFailure::kOther;
    }
}

}  // namespace

void InitDownloads() {
    // curl_global_init is not safe to race with other threads' first use of libcurl.
    static std::once_flag initialised;
    // Callers that arrive during the first call wait until it has finished; later ones pass
    // straight through.
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Blocks until the transfer ends, fails, times out or is cancelled, and reports failures in the
// result. The body is handed over only on success, so a caller never gets a partial file.
DownloadResult DownloadNewsFile(const std::string& address, const TickerDownloadOptions& options,
                                const std::atomic<bool>* cancel) {
    InitDownloads();

    DownloadResult result;
    EasyHandle curl(curl_easy_init());
    if (!curl) {
        result.failure = DownloadFailure::kOther;
        result.detail = "libcurl could not start a transfer";
        return result;
    }
    Transfer transfer;
    transfer.maxBytes = options.maxBytes;
    transfer.cancel = cancel;

    HeaderList headers;
    for (const char* header : {"Cache-Control: no-cache", "Pragma: no-cache"}) {
        curl_slist* grown = curl_slist_append(headers.get(), header);
        // A failed append leaves the old list as it was, still owned by `headers`, which frees it
        // on return.
        if (grown == nullptr) {
            result.failure = DownloadFailure::kOther;
            result.detail = "out of memory";
            return result;
        }
        // Appending to a non-empty list returns the same head, so ownership is given up first;
        // reset alone would free the very list it is about to hold.
        static_cast<void>(headers.release());
        headers.reset(grown);
    }

    char error[CURL_ERROR_SIZE] = "";
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(h, CURLOPT_URL, address.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
    // Redirects are held to https as well, so an https address cannot lead on to a plain http one.
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) {
        curl_easy_setopt(h, CURLOPT_CAINFO, options.caFile.c_str());
        // Clearing the certificate directory makes the given file replace the default authorities
        // instead of adding to them.
        curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    // Makes a status of 400 or above fail the transfer; without it the server's error page would
    // be returned as the news.
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // signals would reach other threads
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(options.connectTimeout.count()));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeout.count()));
    // Lets libcurl refuse a file by its announced size; OnBody still counts the bytes for servers
    // that announce none.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    curl_easy_setopt(h, CURLOPT_USERAGENT, "BlorpZibbo");
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    // Progress calls are off by default, so without this line OnProgress would not run and
    // cancelling would have no effect.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);

    const CURLcode code = curl_easy_perform(h);
    result.failure = Classify(code, transfer);
    if (!result.Succeeded()) {
        // The buffer has the more specific message, but libcurl does not fill it for every
        // failure; it starts out empty so that this can be told, and the general text for the code
        // is used instead.
        result.detail = error[0] != '\0' ? error : curl_easy_strerror(code);
        return result;
    }
    result.body = std::move(transfer.body);
    return result;
}

}  // namespace zibbo
