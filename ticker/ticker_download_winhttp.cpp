// The download on Windows with WinHTTP: the system's certificate store and its proxy settings,
// the same rules and limits as the libcurl download elsewhere.

#include <windows.h>
#include <winhttp.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/win32/utf16.h"
#include "ticker/ticker_download.h"

namespace zibbo {
namespace {

using win32::Utf8ToWide;
using win32::WideToUtf8;
using Clock = std::chrono::steady_clock;

struct InternetDeleter {
    void operator()(HINTERNET handle) const { WinHttpCloseHandle(handle); }
};
/// A session or connection handle, closed with WinHttpCloseHandle.
using InternetHandle = std::unique_ptr<std::remove_pointer_t<HINTERNET>, InternetDeleter>;

constexpr int kMaxRedirects = 5;  // as the libcurl download
/// WSAETIMEDOUT: what wine reports for a receive that timed out, where Windows says
/// ERROR_WINHTTP_TIMEOUT.
constexpr DWORD kSocketTimedOut = 10060;

/// What WinHTTP's callbacks report about one request, shared between the downloading thread
/// and the thread WinHTTP calls back on. The download runs asynchronously so that it can give
/// up at once when cancelled or out of time, even while a receive waits (closing the handle of
/// a synchronous call does not end a waiting receive under wine). An operation may then still
/// be pending, writing into `buffer`: the request's context keeps the exchange alive until
/// WinHTTP reports the handle closing.
struct Exchange {
    enum class Step { kWaiting, kSent, kHeaders, kRead, kFailed };

    std::mutex mutex;
    std::condition_variable changed;
    Step step = Step::kWaiting;
    DWORD error = 0;
    DWORD bytesRead = 0;
    char buffer[16384];
};

/// The context value of a request: a reference to its exchange, released on HANDLE_CLOSING.
using ExchangeRef = std::shared_ptr<Exchange>;

void CALLBACK OnRequestStatus(HINTERNET, DWORD_PTR context, DWORD status, void* info,
                              DWORD length) {
    auto* ref = reinterpret_cast<ExchangeRef*>(context);
    if (ref == nullptr) {
        return;
    }
    if (status == WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING) {
        delete ref;  // the last callback of this request
        return;
    }
    Exchange& exchange = **ref;
    {
        std::lock_guard lock(exchange.mutex);
        switch (status) {
            case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
                exchange.step = Exchange::Step::kSent;
                break;
            case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
                exchange.step = Exchange::Step::kHeaders;
                break;
            case WINHTTP_CALLBACK_STATUS_READ_COMPLETE:
                exchange.step = Exchange::Step::kRead;
                exchange.bytesRead = length;
                break;
            case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
                exchange.step = Exchange::Step::kFailed;
                exchange.error = static_cast<WINHTTP_ASYNC_RESULT*>(info)->dwError;
                break;
            default:
                return;
        }
    }
    exchange.changed.notify_all();
}

/// How a wait for the next step ended.
enum class Outcome { kDone, kFailed, kCancelled, kTimeout };

std::string ErrorText(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_HMODULE |
                                       FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   GetModuleHandleW(L"winhttp.dll"), error, 0,
                                   reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = "WinHTTP error " + std::to_string(error);
    if (n > 0 && text != nullptr) {
        std::wstring wide(text, n);
        while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' ||
                                 wide.back() == L' ' || wide.back() == L'.')) {
            wide.pop_back();
        }
        message += ": " + WideToUtf8(wide);
    }
    if (text != nullptr) {
        LocalFree(text);
    }
    return message;
}

DownloadFailure Classify(DWORD error) {
    switch (error) {
        case ERROR_WINHTTP_INVALID_URL:
        case ERROR_WINHTTP_UNRECOGNIZED_SCHEME:
            return DownloadFailure::kBadAddress;
        case ERROR_WINHTTP_NAME_NOT_RESOLVED:
        case ERROR_WINHTTP_CANNOT_CONNECT:
        case ERROR_WINHTTP_CONNECTION_ERROR:
            return DownloadFailure::kConnect;
        case ERROR_WINHTTP_SECURE_FAILURE:
        case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
        case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
        case ERROR_WINHTTP_SECURE_INVALID_CA:
        case ERROR_WINHTTP_SECURE_CERT_REV_FAILED:
        case ERROR_WINHTTP_SECURE_CERT_REVOKED:
        case ERROR_WINHTTP_SECURE_INVALID_CERT:
        case ERROR_WINHTTP_SECURE_CERT_WRONG_USAGE:
        case ERROR_WINHTTP_SECURE_CHANNEL_ERROR:
        case ERROR_WINHTTP_CLIENT_AUTH_CERT_NEEDED:
            return DownloadFailure::kTls;
        case ERROR_WINHTTP_TIMEOUT:
        case kSocketTimedOut:
            return DownloadFailure::kTimeout;
        case ERROR_WINHTTP_OPERATION_CANCELLED:
            return DownloadFailure::kCancelled;
        default:
            return DownloadFailure::kOther;
    }
}

/// The parts of an https address WinHTTP connects with.
struct Target {
    std::wstring host;
    INTERNET_PORT port = INTERNET_DEFAULT_HTTPS_PORT;
    std::wstring path;  // path and query
};

/// Splits `url`; false with the reason in `result` when it is not an https address.
bool Crack(const std::wstring& url, Target& target, DownloadResult& result) {
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwSchemeLength = DWORD(-1);
    parts.dwHostNameLength = DWORD(-1);
    parts.dwUrlPathLength = DWORD(-1);
    parts.dwExtraInfoLength = DWORD(-1);
    if (url.empty() || !WinHttpCrackUrl(url.c_str(), DWORD(url.size()), 0, &parts)) {
        result.failure = DownloadFailure::kBadAddress;
        result.detail = "not an address: '" + WideToUtf8(url) + "'";
        return false;
    }
    if (parts.nScheme != INTERNET_SCHEME_HTTPS || parts.dwHostNameLength == 0) {
        result.failure = DownloadFailure::kBadAddress;
        result.detail = "only https addresses are fetched, not '" + WideToUtf8(url) + "'";
        return false;
    }
    target.host.assign(parts.lpszHostName, parts.dwHostNameLength);
    target.port = parts.nPort;
    target.path.assign(parts.lpszUrlPath, parts.dwUrlPathLength);
    target.path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (target.path.empty() || target.path.front() != L'/') {
        target.path.insert(0, 1, L'/');
    }
    return true;
}

/// The address a Location header names, relative to the request's own.
std::wstring Resolve(const Target& from, const std::wstring& location) {
    if (location.find(L"://") != std::wstring::npos) {
        return location;
    }
    // An IPv6 address goes (back) into brackets.
    const bool bare = from.host.find(L':') != std::wstring::npos && !from.host.starts_with(L'[');
    const std::wstring host = bare ? L"[" + from.host + L"]" : from.host;
    const std::wstring origin = L"https://" + host + L":" + std::to_wstring(unsigned(from.port));
    if (location.starts_with(L"//")) {
        return L"https:" + location;
    }
    if (location.starts_with(L"/")) {
        return origin + location;
    }
    const std::wstring path = from.path.substr(0, from.path.find_first_of(L"?#"));
    return origin + path.substr(0, path.rfind(L'/') + 1) + location;
}

std::wstring QueryText(HINTERNET request, DWORD what) {
    DWORD bytes = 0;
    WinHttpQueryHeaders(request, what, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER,
                        &bytes, WINHTTP_NO_HEADER_INDEX);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || bytes == 0) {
        return {};
    }
    std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
    if (!WinHttpQueryHeaders(request, what, WINHTTP_HEADER_NAME_BY_INDEX, text.data(), &bytes,
                             WINHTTP_NO_HEADER_INDEX)) {
        return {};
    }
    text.resize(bytes / sizeof(wchar_t));
    return text;
}

std::optional<DWORD> QueryNumber(HINTERNET request, DWORD what) {
    DWORD value = 0;
    DWORD bytes = sizeof value;
    if (!WinHttpQueryHeaders(request, what | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &value, &bytes,
                             WINHTTP_NO_HEADER_INDEX)) {
        return std::nullopt;
    }
    return value;
}

bool IsRedirect(DWORD status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

void InitDownloads() {
    // WinHTTP needs no set-up of its own.
}

DownloadResult DownloadNewsFile(const std::string& address, const TickerDownloadOptions& options,
                                const std::atomic<bool>* cancel) {
    DownloadResult result;
    const auto fail = [&](DownloadFailure failure, std::string detail) {
        result.failure = failure;
        result.detail = std::move(detail);
        result.body.clear();
        return result;
    };
    std::wstring url = Utf8ToWide(address);
    Target target;
    if (!Crack(url, target, result)) {
        return result;
    }

    // The system's proxy settings, as a browser on this machine uses them.
    InternetHandle session(WinHttpOpen(L"BlorpZibbo", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                       WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS,
                                       WINHTTP_FLAG_ASYNC));
    if (!session) {
        const DWORD error = GetLastError();
        return fail(DownloadFailure::kOther, ErrorText(error));
    }
    const int connectMs = int(options.connectTimeout.count());
    const int totalMs = int(options.totalTimeout.count());
    // No single wait may outlast the whole transfer; the waits below end it at its limit.
    WinHttpSetTimeouts(session.get(), connectMs, connectMs, totalMs, totalMs);
    // Redirects are followed here, one at a time, so each one's address can be checked.
    DWORD never = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
    WinHttpSetOption(session.get(), WINHTTP_OPTION_REDIRECT_POLICY, &never, sizeof never);

    const Clock::time_point deadline = Clock::now() + options.totalTimeout;
    const auto stopped = [&](Outcome outcome, DWORD error) {
        if (outcome == Outcome::kCancelled) {
            return fail(DownloadFailure::kCancelled, "cancelled");
        }
        if (outcome == Outcome::kTimeout || Clock::now() >= deadline) {
            return fail(DownloadFailure::kTimeout,
                        "the transfer took longer than " + std::to_string(totalMs) + " ms");
        }
        return fail(Classify(error), ErrorText(error));
    };

    for (int hop = 0;; ++hop) {
        InternetHandle connection(
            WinHttpConnect(session.get(), target.host.c_str(), target.port, 0));
        if (!connection) {
            return stopped(Outcome::kFailed, GetLastError());
        }
        // WINHTTP_FLAG_REFRESH: never answered from a cache; the headers ask proxies the same.
        InternetHandle request(WinHttpOpenRequest(
            connection.get(), L"GET", target.path.c_str(), nullptr, WINHTTP_NO_REFERER,
            WINHTTP_DEFAULT_ACCEPT_TYPES, WINHTTP_FLAG_SECURE | WINHTTP_FLAG_REFRESH));
        if (!request) {
            return stopped(Outcome::kFailed, GetLastError());
        }
        const auto exchange = std::make_shared<Exchange>();
        auto* ref = new ExchangeRef(exchange);
        DWORD_PTR context = reinterpret_cast<DWORD_PTR>(ref);
        if (WinHttpSetStatusCallback(
                request.get(), OnRequestStatus,
                WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS | WINHTTP_CALLBACK_FLAG_HANDLES,
                0) == WINHTTP_INVALID_STATUS_CALLBACK ||
            !WinHttpSetOption(request.get(), WINHTTP_OPTION_CONTEXT_VALUE, &context,
                              sizeof context)) {
            const DWORD error = GetLastError();
            delete ref;  // no callback will ever release it
            return stopped(Outcome::kFailed, error);
        }
        // From here the request's HANDLE_CLOSING callback releases `ref`.

        // Starts `call` and waits for its completion `want`, a failure, the cancel flag or the
        // deadline, whichever comes first.
        const auto step = [&](Exchange::Step want, const auto& call) {
            {
                std::lock_guard lock(exchange->mutex);
                exchange->step = Exchange::Step::kWaiting;
            }
            if (!call()) {
                const DWORD failed = GetLastError();
                std::lock_guard lock(exchange->mutex);
                exchange->error = failed;
                return Outcome::kFailed;
            }
            std::unique_lock lock(exchange->mutex);
            for (;;) {
                if (exchange->step == want) {
                    return Outcome::kDone;
                }
                if (exchange->step == Exchange::Step::kFailed) {
                    return Outcome::kFailed;
                }
                if (cancel != nullptr && cancel->load()) {
                    return Outcome::kCancelled;
                }
                if (Clock::now() >= deadline) {
                    return Outcome::kTimeout;
                }
                exchange->changed.wait_for(lock, std::chrono::milliseconds(50));
            }
        };
        const auto error = [&] {
            std::lock_guard lock(exchange->mutex);
            return exchange->error;
        };

        DWORD noRedirects = WINHTTP_DISABLE_REDIRECTS;
        WinHttpSetOption(request.get(), WINHTTP_OPTION_DISABLE_FEATURE, &noRedirects,
                         sizeof noRedirects);
        // Certificate and host checks stay on: no SECURITY_FLAG_IGNORE_* is ever set.
        const wchar_t headers[] = L"Cache-Control: no-cache\r\nPragma: no-cache\r\n";
        if (!WinHttpAddRequestHeaders(request.get(), headers, DWORD(-1L),
                                      WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE)) {
            return stopped(Outcome::kFailed, GetLastError());
        }
        Outcome outcome = step(Exchange::Step::kSent, [&] {
            return WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                                      WINHTTP_NO_REQUEST_DATA, 0, 0, context) != FALSE;
        });
        if (outcome == Outcome::kDone) {
            outcome = step(Exchange::Step::kHeaders,
                           [&] { return WinHttpReceiveResponse(request.get(), nullptr) != FALSE; });
        }
        if (outcome != Outcome::kDone) {
            return stopped(outcome, error());
        }
        const DWORD status = QueryNumber(request.get(), WINHTTP_QUERY_STATUS_CODE).value_or(0);
        if (IsRedirect(status)) {
            const std::wstring location = QueryText(request.get(), WINHTTP_QUERY_LOCATION);
            if (location.empty()) {
                return fail(DownloadFailure::kOther, "a redirect without a Location header");
            }
            if (hop + 1 > kMaxRedirects) {
                return fail(DownloadFailure::kOther,
                            "more than " + std::to_string(kMaxRedirects) + " redirects");
            }
            url = Resolve(target, location);
            if (!Crack(url, target, result)) {
                result.detail = "redirect refused: " + result.detail;
                return result;
            }
            continue;
        }
        if (status < 200 || status >= 300) {
            return fail(DownloadFailure::kHttpStatus,
                        "The requested URL returned error: " + std::to_string(status));
        }
        const std::optional<DWORD> length =
            QueryNumber(request.get(), WINHTTP_QUERY_CONTENT_LENGTH);
        if (length && *length > options.maxBytes) {
            return fail(DownloadFailure::kTooLarge,
                        "the file is " + std::to_string(*length) + " bytes long");
        }
        for (;;) {
            outcome = step(Exchange::Step::kRead, [&] {
                return WinHttpReadData(request.get(), exchange->buffer,
                                       DWORD(sizeof exchange->buffer), nullptr) != FALSE;
            });
            if (outcome != Outcome::kDone) {
                return stopped(outcome, error());
            }
            std::lock_guard lock(exchange->mutex);
            const DWORD read = exchange->bytesRead;
            if (read == 0) {
                return result;
            }
            if (read > options.maxBytes - result.body.size()) {
                return fail(
                    DownloadFailure::kTooLarge,
                    "the file is longer than " + std::to_string(options.maxBytes) + " bytes");
            }
            result.body.append(exchange->buffer, read);
        }
    }
}

}  // namespace zibbo
