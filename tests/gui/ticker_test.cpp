/*
 * Tests the scrolling news band at two levels. The band tests put a TickerBand on a plain parent
 * widget and call its composition and scroll ticks by hand against a clock they can move, so they
 * never wait for real seconds. The ticker tests run the whole path: a StatusBarTicker downloads a
 * file from a test news server on a worker thread, the result comes back to this thread as a
 * posted event, and the outcome is a band or a last error. No event loop runs here, so the tests
 * deliver posted events and deferred deletes themselves.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>

#include "qt_app_environment.h"
#include "shell/qt/ticker/status_bar_ticker.h"
#include "shell/qt/ticker/ticker_band.h"
#include "tests/net/news_server.h"
#include "ticker/ticker_errors.h"
#include "ticker/ticker_text.h"

// Readable QStrings in failure messages.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace zibbo {
namespace {

// The main window's client size and its placeholder, where the band goes.
constexpr int kWidth = 227;
constexpr int kHeight = 328;
// Works out to x 152, y 311, 71 wide and 14 high, which leaves 4 pixels free at the right edge of
// the window and 3 at the bottom.
const QRect kPlaceholder(kWidth - 75, kHeight - 17, 71, 14);
const std::vector<std::string> kSections(kMainWindowTickerSections.begin(),
                                         kMainWindowTickerSections.end());

// A fixed moment inside every item's time span.
constexpr std::time_t kNow = 1'700'000'000;  // November 2023

// Builds an item that is due at kNow. tm_year counts from 1900, so 100 is the year 2000 and 200 is
// 2100. The lifetime counts one-second composition ticks, and the section is matched with its
// case: "ALL" is shown, while the tests use "all" for an item that is not.
TickerItem Item(std::string message, int32_t lifetime = 100, std::string section = "ALL") {
    TickerItem item;
    item.start.tm_mday = 1;  // 1 January 2000
    item.start.tm_year = 100;
    item.end.tm_mday = 1;  // 1 January 2100
    item.end.tm_year = 200;
    item.lifetime = lifetime;
    item.section = std::move(section);
    item.message = std::move(message);
    return item;
}

// The bands are children of parent_, which deletes any that are still alive when the test ends.
// Tests hold them through QPointer because a band deletes itself when it is finished, and the
// pointer then turns null.
class TickerBandTest : public ::testing::Test {
  protected:
    void SetUp() override { parent_.resize(kWidth, kHeight); }

    // A band driven by hand in virtual time.
    QPointer<TickerBand> Band(TickerItems items) {
        // The clock reads now_ anew at every call, so a test moves the band's time simply by
        // adding to now_.
        auto* band = new TickerBand(&parent_, kPlaceholder, std::move(items), kSections, Qt::white,
                                    Qt::red, [this] { return now_; });
        band->Begin(false);
        return band;
    }

    // A finished band asks for a deferred delete, which normally waits for the event loop. Naming
    // the event type delivers those deletes at once, and the null receiver means for all objects.
    // Without this call a QPointer would still see the band after its end.
    static void DeliverDeletes() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget parent_;
    std::time_t now_ = kNow;
};

TEST_F(TickerBandTest, AShortMessageStandsStillWhiteOnRed) {
    QPointer<TickerBand> band = Band({Item("Hi!")});
    ASSERT_TRUE(band);
    EXPECT_FALSE(band->isHidden());
    EXPECT_EQ(band->geometry(), kPlaceholder);
    EXPECT_EQ(band->FrameText(), "Hi!");
    // Five scroll ticks must change nothing, since a message that fits the band has no reason to
    // move.
    for (int i = 0; i < 5; ++i) {
        band->OnScrollTick();
    }
    EXPECT_EQ(band->FrameText(), "Hi!");

    // Draws the widget into a picture without needing a screen. The two corners checked are (0, 0)
    // and (70, 13), which text should not reach, so they show the bare background.
    const QImage picture = band->grab().toImage();
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(kPlaceholder.width() - 1, kPlaceholder.height() - 1),
              QColor(Qt::red));
    int white = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Pure red has no green and white has 255, so the green value alone tells text from
            // background. The limit of 200 leaves out the darker, blended edges of the letters.
            white += picture.pixelColor(x, y).green() > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(white, 5) << "the text is drawn";
}

TEST_F(TickerBandTest, ALongTextScrollsOneCharacterPerTickAndWraps) {
    const std::string text = "Blorp Zibbo 2.0 is out: new puzzles every week";
    QPointer<TickerBand> band = Band({Item(text)});
    ASSERT_TRUE(band);
    const QString full = QString::fromStdString(text);
    EXPECT_EQ(band->FrameText(), full);
    band->OnScrollTick();
    EXPECT_EQ(band->FrameText(), full.mid(1));
    band->OnScrollTick();
    EXPECT_EQ(band->FrameText(), full.mid(2));
    // The text has 46 characters. Two ticks are done and the loop makes 42 more, which puts the
    // start at character 44: the frame shows the last two, "ek", then the separator and the text
    // again from its beginning.
    for (qsizetype i = 3; i < full.size() - 1; ++i) {
        band->OnScrollTick();
    }
    EXPECT_EQ(band->FrameText(), full.right(2) + " ... " + full);
    band->OnScrollTick();
    band->OnScrollTick();
    // Ticks 45 and 46 use up the last two characters, and the frame jumps straight to the full
    // text. The separator takes no ticks of its own, so one round lasts as many ticks as the text
    // has characters.
    EXPECT_EQ(band->FrameText(), full) << "back at the start";
}

TEST_F(TickerBandTest, TheBandEndsAfterLifetimePlusOneSeconds) {
    // "c" has the longest lifetime but its section does not match, so it is neither shown nor able
    // to keep the band alive past "a".
    QPointer<TickerBand> band = Band({Item("a", 3), Item("b", 2), Item("c", 5, "all")});
    ASSERT_TRUE(band);
    EXPECT_EQ(band->FrameText(), "a ... b");
    // The composition ticks count 0, 1, 2, and an item is shown while the count is below its
    // lifetime. "b" with 2 is gone at count 2, "a" with 3 still stands there, and the fourth tick,
    // count 3, ends the band: 3 + 1 seconds.
    for (int tick = 0; tick < 3; ++tick) {
        band->OnCompositionTick();
        band->OnScrollTick();
        DeliverDeletes();
        ASSERT_TRUE(band) << tick;
        EXPECT_FALSE(band->isHidden());
        EXPECT_EQ(band->FrameText(), tick < 2 ? "a ... b" : "a") << tick;
    }
    band->OnCompositionTick();  // tick count 3: nothing is due any more
    // The band hides at once but is destroyed later, so it must already be invisible before the
    // deferred delete is delivered.
    EXPECT_TRUE(band->isHidden());
    DeliverDeletes();
    EXPECT_FALSE(band);
}

// Here the item's end time removes it, not its lifetime: both items have 100 ticks and just two
// are made. The end lies one minute after kNow, so the first tick still shows both.
TEST_F(TickerBandTest, AMessageThatEndsWhileShownDropsOut) {
    TickerItem ending = Item("ending");
    ending.end = *std::localtime(&kNow);
    ending.end.tm_isdst = 0;
    ending.end.tm_min += 1;
    QPointer<TickerBand> band = Band({Item("stays"), ending});
    ASSERT_TRUE(band);
    band->OnCompositionTick();
    band->OnScrollTick();
    EXPECT_EQ(band->Model().Text(), "stays ... ending");
    now_ += 3 * 3600;  // well past, whatever the zone's daylight saving
    band->OnCompositionTick();
    band->OnScrollTick();
    EXPECT_EQ(band->Model().Text(), "stays");
    EXPECT_EQ(band->FrameText(), "stays");
}

// Two different cases: a band with nothing due at its first tick ends there, while one whose item
// becomes due by that tick lives on but stays hidden.
TEST_F(TickerBandTest, ABandWithNothingDueAtFirstStaysHiddenUntilItEnds) {
    QPointer<TickerBand> band = Band({Item("later", 100, "all")});
    ASSERT_TRUE(band);
    EXPECT_TRUE(band->isHidden());
    EXPECT_EQ(band->FrameText(), "");
    band->OnCompositionTick();
    DeliverDeletes();
    EXPECT_FALSE(band);

    // Due only from the first one-second tick on: never shown, ended at the first empty tick.
    TickerItem soon = Item("soon");
    soon.start = *std::localtime(&kNow);
    soon.start.tm_isdst = 0;
    soon.start.tm_min += 1;
    // QPointer is simply pointed at the new band; the first one is already deleted at this point.
    band = Band({soon});
    EXPECT_TRUE(band->isHidden());
    now_ += 3 * 3600;  // well past, whatever the zone's daylight saving
    band->OnCompositionTick();
    band->OnScrollTick();
    DeliverDeletes();
    ASSERT_TRUE(band);
    EXPECT_TRUE(band->isHidden());
    EXPECT_EQ(band->FrameText(), "");
}

// Bytes that form valid UTF-8 are read as such. In the second text 0xE9 is followed by a comma,
// which UTF-8 does not allow, so the whole text is read as Windows-1252, where 0x92 is an
// apostrophe, 0x80 the euro sign and 0x85 an ellipsis. When changing these strings, note that a
// hex escape swallows any hex digit that follows it.
TEST(TickerTextDecoding, Utf8OrWindows1252) {
    EXPECT_EQ(DecodeNewsText("Caf\xc3\xa9 \xe2\x80\x99"),
              QString::fromUtf8("Caf\xc3\xa9 \xe2\x80\x99"));
    EXPECT_EQ(DecodeNewsText("Caf\xe9, don\x92t \x80 5\x85"),
              QString::fromUtf8("Caf\xc3\xa9, don\xe2\x80\x99t \xe2\x82\xac 5\xe2\x80\xa6"));
    EXPECT_EQ(DecodeNewsText(""), QString());
}

class StatusBarTickerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a server that did not
        // start is reported once and not as a row of failed downloads.
        ASSERT_EQ(server_.Error(), "");
        // The lines are start, end, lifetime, section and message, the same parts that Item()
        // fills in. kNow lies between the two dates, so the message is due.
        server_.Put("good.txt", "1/1/2000 1:00 AM\r\n1/1/2099 1:00 PM\r\n600\r\nALL\r\nNews!\r\n");
        server_.Put("garbage.txt", "<html>not a news file</html>");
        parent_ = std::make_unique<QWidget>();
        parent_->resize(kWidth, kHeight);
        options_.caFile = server_.CaFile();
        options_.connectTimeout = std::chrono::milliseconds(3000);
        options_.totalTimeout = std::chrono::milliseconds(3000);
    }

    // Starts `ticker` on `address` and waits until the items, if any, reached the band.
    void Run(StatusBarTicker& ticker, const std::string& address, QWidget* parent,
             const QRect& placeholder = kPlaceholder) {
        // All settings are made before Start, which sets the worker going. Waiting comes before
        // delivering events: the worker has to finish first, or its result might not be posted yet
        // and the checks would look too early.
        ticker.Configure(parent, placeholder, address, kSections, Qt::white, Qt::red);
        ticker.SetDownloadOptions(options_);
        ticker.SetClock([] { return kNow; });
        ticker.Start();
        ticker.Worker().Wait();
        QCoreApplication::sendPostedEvents();
    }

    testing::NewsServer server_;
    std::unique_ptr<QWidget> parent_;
    TickerDownloadOptions options_;
};

TEST_F(StatusBarTickerTest, TheServersAnswersGiveABandOrALastError) {
    const struct {
        const char* name;
        std::string address;
        std::chrono::milliseconds limit;
        bool band;
        const char* error;
    } cases[] = {
        {"good file", server_.Url("/good.txt"), std::chrono::milliseconds(3000), true, ""},
        {"404", server_.Url("/none.txt"), std::chrono::milliseconds(3000), false,
         kTickerDownloadFailed},
        {"garbage", server_.Url("/garbage.txt"), std::chrono::milliseconds(3000), false,
         kTickerEmpty},
        {"far above the cap", server_.Url("/huge"), std::chrono::milliseconds(3000), false,
         kTickerDownloadFailed},
        {"slower than the limit", server_.Url("/slow"), std::chrono::milliseconds(400), false,
         kTickerDownloadFailed},
        {"certificate for another host", server_.WrongHostUrl("/good.txt"),
         std::chrono::milliseconds(3000), false, kTickerDownloadFailed},
    };
    for (const auto& c : cases) {
        // A fresh parent and ticker for each case keep a band from an earlier case out of the
        // count below. The ticker is declared second, so it is destroyed before its parent.
        QWidget parent;
        parent.resize(kWidth, kHeight);
        StatusBarTicker ticker;
        // Just the slow case gets 400 milliseconds; there the time limit itself must end the
        // download.
        options_.totalTimeout = c.limit;
        Run(ticker, c.address, &parent);
        EXPECT_EQ(ticker.LastError(), c.error) << c.name;
        // An ASSERT, because the checks below use the band's pointer.
        ASSERT_EQ(ticker.Band() != nullptr, c.band) << c.name;
        EXPECT_EQ(parent.findChildren<TickerBand*>().size(), c.band ? 1 : 0) << c.name;
        if (c.band) {
            EXPECT_EQ(ticker.Band()->geometry(), kPlaceholder);
            EXPECT_FALSE(ticker.Band()->isHidden());
            EXPECT_EQ(ticker.Band()->FrameText(), "News!");
        }
    }
}

TEST_F(StatusBarTickerTest, AMissingAddressParentOrPlaceholderIsALastError) {
    {
        // An empty address in the settings file keeps the ticker off without a thread.
        StatusBarTicker ticker;
        Run(ticker, "", parent_.get());
        EXPECT_EQ(ticker.LastError(), kTickerDownloadFailed);
        // Wait returns -1 when no worker was started, unlike the 1 of a cancelled one below.
        EXPECT_EQ(ticker.Worker().Wait(), -1);
        EXPECT_TRUE(parent_->findChildren<TickerBand*>().isEmpty());
    }
    {
        StatusBarTicker ticker;
        Run(ticker, server_.Url("/good.txt"), nullptr);
        EXPECT_EQ(ticker.LastError(), kTickerNoParent);
        EXPECT_EQ(ticker.Band(), nullptr);
    }
    {
        StatusBarTicker ticker;
        // The download address is good here, so the error can come from nothing but the empty
        // rectangle.
        Run(ticker, server_.Url("/good.txt"), parent_.get(), QRect());
        EXPECT_EQ(ticker.LastError(), kTickerNoRectangle);
        EXPECT_TRUE(parent_->findChildren<TickerBand*>().isEmpty());
    }
    {
        // The main window closes while the file is still on its way: the thread ends with it.
        StatusBarTicker ticker;
        auto parent = std::make_unique<QWidget>();
        // With a limit of a minute, a close that waited for the download to run out would break
        // the 10 second bound below, which in turn leaves a slow machine plenty of room.
        options_.totalTimeout = std::chrono::milliseconds(60'000);
        ticker.Configure(parent.get(), kPlaceholder, server_.Url("/slow"), kSections, Qt::white,
                         Qt::red);
        ticker.SetDownloadOptions(options_);
        ticker.Start();
        // Gives the worker time to get into the transfer, so that the close interrupts a running
        // download. Run() cannot be used here because it would wait for the worker to end.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const auto start = std::chrono::steady_clock::now();
        // Destroying the parent alone must stop the worker; the ticker itself is still alive and
        // is asked about the outcome afterwards.
        parent.reset();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_EQ(ticker.Worker().Wait(), 1);
        EXPECT_EQ(ticker.Worker().LastFailure(), DownloadFailure::kCancelled);
        // Delivers whatever the worker may still have posted, to show that a late result makes no
        // band for the destroyed window.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(ticker.Band(), nullptr);
    }
}

// The reverse of the last case above: the ticker goes first and the window stays. The measured
// time includes the 200 millisecond pause as well as the ticker's destructor, which must cancel
// the download and not sit out its limit.
TEST_F(StatusBarTickerTest, ClosingWhileTheDownloadHangsDoesNotWait) {
    const auto start = std::chrono::steady_clock::now();
    {
        StatusBarTicker ticker;
        options_.totalTimeout = std::chrono::milliseconds(60'000);
        ticker.Configure(parent_.get(), kPlaceholder, server_.Url("/slow"), kSections, Qt::white,
                         Qt::red);
        ticker.SetDownloadOptions(options_);
        ticker.Start();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    // The parent still exists, so a result left in the queue would have somewhere to put a band;
    // none may appear once the ticker is gone.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(parent_->findChildren<TickerBand*>().isEmpty());
}

}  // namespace
}  // namespace zibbo
