/*
 * Exercises ticker downloads against a test HTTPS server, both as a direct call and through a
 * worker that runs in the background. The fixture puts its files on the server before each test
 * and fills options_ with the server's certificate file and short time limits; a test that needs
 * other settings changes a copy. A fetch is judged by three results together: the items, the error
 * text and the finer failure kind. The worker tests rely on scope and on the order of Start and
 * Wait, since destroying a worker ends its download and a second Start does nothing.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/net/news_server.h"
#include "ticker/ticker_errors.h"
#include "ticker/ticker_worker.h"

namespace zibbo {
namespace {

using std::chrono::milliseconds;

// One complete item: start, end, lifetime, section and message, each on its own line.
const char kGoodNews[] = "1/1/2020 1:00 AM\r\n1/1/2099 1:00 PM\r\n600\r\nALL\r\nHello\r\n";

class TickerDownloadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so a server that did not start
        // is not mistaken for a download error.
        ASSERT_EQ(server_.Error(), "");
        server_.Put("good.txt", kGoodNews);
        // The download of these bytes succeeds but no item comes out of them, which is why the
        // case below pairs kTickerEmpty with DownloadFailure::kNone.
        server_.Put("garbage.txt", std::string("\x89PNG\r\n\x1a\n not news at all", 25));
        // The zero byte needs the count constructor, because appending "\0" as a literal would add
        // nothing. A complete second item follows it, so reading past the zero would give two
        // items instead of one.
        server_.Put("zero.txt", std::string(kGoodNews) + std::string(1, '\0') +
                                    "1/1/2020 1:00\n1/1/2099 1:00\n5\nALL\nAfter the zero\n");
        options_.caFile = server_.CaFile();
        options_.connectTimeout = milliseconds(3000);
        options_.totalTimeout = milliseconds(5000);
    }

    testing::NewsServer server_;
    TickerDownloadOptions options_;
};

TEST_F(TickerDownloadTest, FetchGivesTheItemsOrTheRightLastError) {
    const struct {
        const char* name;
        std::string address;
        bool trustTestCa;
        size_t items;
        const char* error;
        DownloadFailure failure;
    } cases[] = {
        {"good file", server_.Url("/good.txt"), true, 1, "", DownloadFailure::kNone},
        {"up to the first zero byte", server_.Url("/zero.txt"), true, 1, "",
         DownloadFailure::kNone},
        {"redirect to https", server_.Url("/redirect-https"), true, 1, "", DownloadFailure::kNone},
        {"404", server_.Url("/missing.txt"), true, 0, kTickerDownloadFailed,
         DownloadFailure::kHttpStatus},
        {"garbage", server_.Url("/garbage.txt"), true, 0, kTickerEmpty, DownloadFailure::kNone},
        {"above the cap with a length", server_.Url("/huge"), true, 0, kTickerDownloadFailed,
         DownloadFailure::kTooLarge},
        {"above the cap without a length", server_.Url("/huge-stream"), true, 0,
         kTickerDownloadFailed, DownloadFailure::kTooLarge},
        {"certificate for another host", server_.WrongHostUrl("/good.txt"), true, 0,
         kTickerDownloadFailed, DownloadFailure::kTls},
        {"authority not trusted", server_.Url("/good.txt"), false, 0, kTickerDownloadFailed,
         DownloadFailure::kTls},
        {"plain http", "http://127.0.0.1/good.txt", true, 0, kTickerDownloadFailed,
         DownloadFailure::kBadAddress},
        {"redirect to http", server_.Url("/redirect-http"), true, 0, kTickerDownloadFailed,
         DownloadFailure::kBadAddress},
        {"no address", "", true, 0, kTickerDownloadFailed, DownloadFailure::kBadAddress},
    };
    for (const auto& c : cases) {
        TickerDownloadOptions options = options_;
        // Without the CA file the same good address must fail with kTls, which shows that the
        // certificate chain is really checked.
        if (!c.trustTestCa) {
            options.caFile.clear();
        }
        const TickerFetch fetch = FetchTickerItems(c.address, options);
        EXPECT_EQ(fetch.items.size(), c.items) << c.name;
        EXPECT_EQ(fetch.error, c.error) << c.name;
        EXPECT_EQ(fetch.failure, c.failure) << c.name << ": " << fetch.detail;
    }
}

TEST_F(TickerDownloadTest, ASlowAnswerEndsAtTheTimeLimit) {
    TickerDownloadOptions options = options_;
    // Replaces the fixture's 5000 ms, so the limit is what ends the request; the 10 second bound
    // below only leaves room for a loaded machine.
    options.totalTimeout = milliseconds(500);
    const auto start = std::chrono::steady_clock::now();
    const TickerFetch fetch = FetchTickerItems(server_.Url("/slow"), options);
    EXPECT_EQ(fetch.error, kTickerDownloadFailed);
    EXPECT_EQ(fetch.failure, DownloadFailure::kTimeout) << fetch.detail;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST_F(TickerDownloadTest, AsksForAFreshCopy) {
    const DownloadResult result = DownloadNewsFile(server_.Url("/headers"), options_);
    ASSERT_TRUE(result.Succeeded()) << result.detail;
    // The body of /headers is searched for the request's own header lines.
    EXPECT_NE(result.body.find("Cache-Control: no-cache"), std::string::npos) << result.body;
    EXPECT_NE(result.body.find("Pragma: no-cache"), std::string::npos) << result.body;
}

TEST_F(TickerDownloadTest, AWorkerGoneBeforeItsDownloadEndsCancelsIt) {
    bool delivered = false;
    const auto start = std::chrono::steady_clock::now();
    {
        TickerDownloadOptions options = options_;
        // The limit of 60 seconds lies far above the 10 seconds allowed below, so an early end can
        // only come from the worker's destruction at the closing brace.
        options.totalTimeout = milliseconds(60'000);
        TickerWorker worker;
        worker.Start(server_.Url("/slow"), options, [&](TickerItems) { delivered = true; });
        // Gives the download time to get under way, so that the destructor meets a running
        // request.
        std::this_thread::sleep_for(milliseconds(200));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_FALSE(delivered);
}

TEST_F(TickerDownloadTest, AWorkerRunsOnceAndKeepsItsLastError) {
    TickerWorker worker;
    // Before any Start there is no run to wait for, and Wait answers -1.
    EXPECT_EQ(worker.Wait(), -1);
    int deliveries = 0;
    worker.Start(server_.Url("/missing.txt"), options_, [&](TickerItems) { ++deliveries; });
    // This Start is ignored: had the good file been fetched, deliveries would rise and the
    // kHttpStatus of the first address would be gone.
    worker.Start(server_.Url("/good.txt"), options_, [&](TickerItems) { ++deliveries; });
    EXPECT_EQ(worker.Wait(), 1);
    EXPECT_EQ(worker.LastError(), kTickerDownloadFailed);
    EXPECT_EQ(worker.LastFailure(), DownloadFailure::kHttpStatus);
    // A finished worker cannot be started again either, so Wait still gives the first run's result
    // and the callback stays uncalled.
    worker.Start(server_.Url("/good.txt"), options_, [&](TickerItems) { ++deliveries; });
    EXPECT_EQ(worker.Wait(), 1);
    EXPECT_EQ(deliveries, 0);
}

}  // namespace
}  // namespace zibbo
