// The WinHTTP download under wine against the local HTTPS test server, which runs outside wine
// (tests/win32/with-news-server.sh). Run with the test authority trusted in the wine prefix's
// "Root" store for its length, every case but the untrusted one; run without, only that one.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/win32/trusted_authority.h"
#include "ticker/ticker_errors.h"
#include "ticker/ticker_worker.h"

namespace zibbo {
namespace {

using std::chrono::milliseconds;

// Holds one complete item, so a case that serves it expects a count of 1. It is also the part
// before the zero byte in zero.txt.
const char kGoodNews[] = "1/1/2020 1:00 AM\r\n1/1/2099 1:00 PM\r\n600\r\nALL\r\nHello\r\n";

// SetUp picks the run from two environment variables. Without ZIBBO_NEWS_SERVER every case is
// skipped; ZIBBO_NEWS_CA decides trusted_, which each test checks first to skip itself in the
// wrong run. A skip or failed assertion in SetUp keeps the test body from running.
class WinHttpDownloadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* server = std::getenv("ZIBBO_NEWS_SERVER");
        if (server == nullptr) {
            GTEST_SKIP() << "runs beside the test server: tests/win32/with-news-server.sh";
        }
        // Two ports separated by white space: "8443 8444" gives port_ 8443 and wrongHostPort_
        // 8444. A missing or unreadable number leaves 0, which the assertions below catch.
        std::istringstream(server) >> port_ >> wrongHostPort_;
        ASSERT_GT(port_, 0);
        ASSERT_GT(wrongHostPort_, 0);
        const char* ca = std::getenv("ZIBBO_NEWS_CA");
        trusted_ = ca != nullptr;
        if (trusted_) {
            authority_ = std::make_unique<TrustedAuthority>(ca);
            ASSERT_EQ(authority_->Error(), "");
        }
        Put("good.txt", kGoodNews);
        Put("garbage.txt", std::string("\x89PNG\r\n\x1a\n not news at all", 25));
        // The zero is appended as a one-character string because a zero inside a literal would end
        // it there. A second item follows it, so a reader that went past the zero would not give
        // the expected single item.
        Put("zero.txt", std::string(kGoodNews) + std::string(1, '\0') +
                            "1/1/2020 1:00\n1/1/2099 1:00\n5\nALL\nAfter the zero\n");
        options_.connectTimeout = milliseconds(3000);
        options_.totalTimeout = milliseconds(5000);
    }

    /// Serves `bytes` as /`name`: the server's folder is beside the authority's file.
    void Put(const std::string& name, const std::string& bytes) const {
        const char* ca = std::getenv("ZIBBO_NEWS_CA");
        if (ca == nullptr) {
            return;  // the untrusted run asks only for what needs no file
        }
        std::string dir(ca);
        // Cuts the file name off: Z:\t\ca.pem becomes Z:\t, and good.txt goes to
        // Z:\t\www\good.txt. The path needs a backslash, since without one find_last_of gives npos
        // and resize throws.
        dir.resize(dir.find_last_of('\\'));
        // Binary mode keeps the line ends and the zero byte exactly as given.
        std::ofstream(dir + "\\www\\" + name, std::ios::binary) << bytes;
    }

    // By name: wine's certificate check (unlike Windows') matches host names only, so a
    // certificate for the address 127.0.0.1 never passes there.
    std::string Url(const std::string& path) const {
        return "https://localhost:" + std::to_string(port_) + path;
    }
    std::string WrongHostUrl(const std::string& path) const {
        // The host name is the same as in Url and only the port differs, so the refusal comes from
        // the certificate served there, not from name lookup.
        return "https://localhost:" + std::to_string(wrongHostPort_) + path;
    }

    int port_ = 0;
    int wrongHostPort_ = 0;
    bool trusted_ = false;
    // GoogleTest builds a new fixture for each test, so the authority is added in SetUp and taken
    // away again when that test's fixture is destroyed.
    std::unique_ptr<TrustedAuthority> authority_;
    TickerDownloadOptions options_;
};

TEST_F(WinHttpDownloadTest, FetchGivesTheItemsOrTheRightLastError) {
    if (!trusted_) {
        GTEST_SKIP() << "needs the test authority trusted";
    }
    // error and failure are checked separately: the garbage file downloads without a failure, yet
    // gives no items and the error kTickerEmpty.
    const struct {
        const char* name;
        std::string address;
        size_t items;
        const char* error;
        DownloadFailure failure;
    } cases[] = {
        {"good file", Url("/good.txt"), 1, "", DownloadFailure::kNone},
        {"up to the first zero byte", Url("/zero.txt"), 1, "", DownloadFailure::kNone},
        {"redirect to https", Url("/redirect-https"), 1, "", DownloadFailure::kNone},
        {"404", Url("/missing.txt"), 0, kTickerDownloadFailed, DownloadFailure::kHttpStatus},
        {"garbage", Url("/garbage.txt"), 0, kTickerEmpty, DownloadFailure::kNone},
        {"above the cap with a length", Url("/huge"), 0, kTickerDownloadFailed,
         DownloadFailure::kTooLarge},
        {"above the cap without a length", Url("/huge-stream"), 0, kTickerDownloadFailed,
         DownloadFailure::kTooLarge},
        {"certificate for another host", WrongHostUrl("/good.txt"), 0, kTickerDownloadFailed,
         DownloadFailure::kTls},
        {"plain http", "http://localhost:" + std::to_string(port_) + "/good.txt", 0,
         kTickerDownloadFailed, DownloadFailure::kBadAddress},
        {"redirect to http", Url("/redirect-http"), 0, kTickerDownloadFailed,
         DownloadFailure::kBadAddress},
        {"no address", "", 0, kTickerDownloadFailed, DownloadFailure::kBadAddress},
        {"not an address", "news", 0, kTickerDownloadFailed, DownloadFailure::kBadAddress},
    };
    for (const auto& c : cases) {
        const TickerFetch fetch = FetchTickerItems(c.address, options_);
        EXPECT_EQ(fetch.items.size(), c.items) << c.name;
        EXPECT_EQ(fetch.error, c.error) << c.name;
        EXPECT_EQ(fetch.failure, c.failure) << c.name << ": " << fetch.detail;
    }
}

TEST_F(WinHttpDownloadTest, AnAuthorityTheSystemDoesNotTrustIsRefused) {
    if (trusted_) {
        GTEST_SKIP() << "runs without the test authority";
    }
    // Put writes nothing in this run, but the file need not exist: the certificate is refused
    // before any request is sent, hence kTls and not kHttpStatus.
    const TickerFetch fetch = FetchTickerItems(Url("/good.txt"), options_);
    EXPECT_TRUE(fetch.items.empty());
    EXPECT_EQ(fetch.error, kTickerDownloadFailed);
    EXPECT_EQ(fetch.failure, DownloadFailure::kTls) << fetch.detail;
}

TEST_F(WinHttpDownloadTest, ASlowAnswerEndsAtTheTimeLimit) {
    if (!trusted_) {
        GTEST_SKIP() << "needs the test authority trusted";
    }
    TickerDownloadOptions options = options_;
    // Only this copy is shortened. The 10-second bound below is twenty times the limit, which
    // leaves room for a slow machine.
    options.totalTimeout = milliseconds(500);
    const auto start = std::chrono::steady_clock::now();
    const TickerFetch fetch = FetchTickerItems(Url("/slow"), options);
    EXPECT_EQ(fetch.error, kTickerDownloadFailed);
    EXPECT_EQ(fetch.failure, DownloadFailure::kTimeout) << fetch.detail;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST_F(WinHttpDownloadTest, AsksForAFreshCopy) {
    if (!trusted_) {
        GTEST_SKIP() << "needs the test authority trusted";
    }
    // Calls the download directly because the check needs the raw body, in which the server
    // repeats the request's headers.
    const DownloadResult result = DownloadNewsFile(Url("/headers"), options_);
    ASSERT_TRUE(result.Succeeded()) << result.detail;
    EXPECT_NE(result.body.find("Cache-Control: no-cache"), std::string::npos) << result.body;
    EXPECT_NE(result.body.find("Pragma: no-cache"), std::string::npos) << result.body;
}

TEST_F(WinHttpDownloadTest, AWorkerGoneBeforeItsDownloadEndsCancelsIt) {
    if (!trusted_) {
        GTEST_SKIP() << "needs the test authority trusted";
    }
    // Declared outside the block because the callback holds a reference to it and must not outlive
    // it.
    bool delivered = false;
    const auto start = std::chrono::steady_clock::now();
    {
        TickerDownloadOptions options = options_;
        // With a limit of 60 seconds, a timeout cannot be what ends the download within the 10
        // seconds allowed below.
        options.totalTimeout = milliseconds(60'000);
        TickerWorker worker;
        worker.Start(Url("/slow"), options, [&](TickerItems) { delivered = true; });
        // Gives the download time to get under way before the block's end destroys the worker. The
        // clock started before the block, so the time its destructor takes is measured too.
        std::this_thread::sleep_for(milliseconds(200));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_FALSE(delivered);
}

}  // namespace
}  // namespace zibbo
