/*
 * Checks the path of ticker text from file to screen: parsing into items, composing the due items
 * into one line, and the band model that counts seconds and scrolls. Parsing tests feed text to
 * ParseTickerText and read dates back through Show, while composing and band tests build their
 * items directly with Item. The fixture switches the process to UTC around each test, which the
 * expected dates depend on. The band model gets its time and widths as arguments, so no timer or
 * window is involved.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "ticker/ticker_band_model.h"
#include "ticker/ticker_text.h"

namespace zibbo {
namespace {

// Calendar conversions in these tests are in UTC, so they read the same on every machine.
class TickerTextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The value is copied before setenv runs, because the pointer from getenv may no longer be
        // valid once the variable changes.
        if (const char* tz = std::getenv("TZ")) {
            savedTz_ = tz;
        }
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    // Restores the zone for whatever runs later in the same process. The tzset call has to follow
    // the change, since localtime_r need not look at TZ again by itself.
    void TearDown() override {
        if (savedTz_.empty()) {
            ::unsetenv("TZ");
        } else {
            ::setenv("TZ", savedTz_.c_str(), 1);
        }
        ::tzset();
    }

    std::string savedTz_;
};

// "YYYY-MM-DD HH:MM" of a start or end after the conversion that composing uses.
std::string Show(const std::tm& time) {
    // The conversion carries out-of-range fields over, so Show prints the normalised date: a start
    // of 25 December 24:30 appears as "2019-12-26 00:30".
    const std::time_t t = TickerTime(time);
    std::tm out{};
    ::localtime_r(&t, &out);
    // The result takes 16 characters and a terminating zero, well within the buffer.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &out);
    return text;
}

// Takes calendar numbers as people write them and shifts them to what std::tm stores: December
// 2019 becomes tm_mon 11 and tm_year 119. The remaining fields stay zero.
std::tm Tm(int year, int month, int day, int hour, int minute) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    return tm;
}

std::time_t At(int year, int month, int day, int hour, int minute) {
    // A named copy is needed because mktime writes the normalised fields back through its pointer.
    std::tm tm = Tm(year, month, day, hour, minute);
    return std::mktime(&tm);
}

// The first item uses the 12-hour form and the second the 24-hour form. The text ends with a line
// end so that tests can append further lines to it.
const char kTwoItems[] =
    "12/24/2019 9:00 AM\n12/26/2019 11:30 PM\n600\nALL\nMerry Christmas\n"
    "1/2/2020 10:00\n1/3/2020 10:00\n30\nPUZZLE\nNew puzzles\n";

TEST_F(TickerTextTest, LineEndsAndBlankLinesReadTheSame) {
    // The same two items with LF, CRLF, lone CR, and blank lines mixed in. The last two variants
    // also lack a final line end, so the last message must be taken without one.
    const std::vector<std::string> variants = {
        kTwoItems,
        "12/24/2019 9:00 AM\r\n12/26/2019 11:30 PM\r\n600\r\nALL\r\nMerry Christmas\r\n"
        "1/2/2020 10:00\r\n1/3/2020 10:00\r\n30\r\nPUZZLE\r\nNew puzzles\r\n",
        "12/24/2019 9:00 AM\r12/26/2019 11:30 PM\r600\rALL\rMerry Christmas\r"
        "1/2/2020 10:00\r1/3/2020 10:00\r30\rPUZZLE\rNew puzzles",
        "\r\n\r\n12/24/2019 9:00 AM\n\n12/26/2019 11:30 PM\n600\nALL\nMerry Christmas\n\r\n\n"
        "1/2/2020 10:00\n1/3/2020 10:00\n\n\n30\nPUZZLE\nNew puzzles",
    };
    for (const std::string& text : variants) {
        TickerItems items;
        EXPECT_TRUE(ParseTickerText(text, items));
        // Has to be fatal, because the lines below index both items.
        ASSERT_EQ(items.size(), 2u) << text;
        EXPECT_EQ(Show(items[0].start), "2019-12-24 09:00");
        EXPECT_EQ(Show(items[0].end), "2019-12-26 23:30");
        EXPECT_EQ(items[0].lifetime, 600);
        EXPECT_EQ(items[0].section, "ALL");
        EXPECT_EQ(items[0].message, "Merry Christmas");
        EXPECT_EQ(Show(items[1].start), "2020-01-02 10:00");
        EXPECT_EQ(items[1].section, "PUZZLE");
        EXPECT_EQ(items[1].message, "New puzzles");
    }
}

TEST_F(TickerTextTest, DateAndTimeForms) {
    // A capital PM adds 12 to whatever hour was read: 10:00 becomes 22:00, and 12:30 becomes
    // 24:30, which is half past midnight on the next day.
    const struct {
        const char* line;
        const char* read;
    } cases[] = {
        {"12/25/2019 10:00 PM", "2019-12-25 22:00"},
        {"12/25/2019-10:00PM", "2019-12-25 22:00"},
        {"12/25/2019 10:00 pm", "2019-12-25 10:00"},  // only a capital PM counts
        {"12/25/2019 10:00 AM", "2019-12-25 10:00"},
        {"12/25/2019 12:30 PM", "2019-12-26 00:30"},  // hour 24 carries into the next day
        {"12/25/2019 - -7:05", "2019-12-25 07:05"},   // all blanks and dashes after the first
        {"12/25/2019    23:59", "2019-12-25 23:59"},
        {"12/25/2019 noon", "2019-12-25 00:00"},  // numbers that cannot be read count as 0
        {"12/25/2019 10", "2019-12-25 10:00"},
        {"2/30/2019 08:00", "2019-03-02 08:00"},  // out-of-range days carry over
        {"12/25/2019 10:00 PMX", "2019-12-25 22:00"},
        {"12/25/2019 10:00 P.M.", "2019-12-25 10:00"},
    };
    for (const auto& c : cases) {
        TickerItems items;
        // The line stands as both start and end, so each form is checked in both fields.
        const std::string text = std::string(c.line) + "\n" + c.line + "\n1\nALL\nm\n";
        EXPECT_TRUE(ParseTickerText(text, items)) << c.line;
        ASSERT_EQ(items.size(), 1u) << c.line;
        EXPECT_EQ(Show(items[0].start), c.read) << c.line;
        EXPECT_EQ(Show(items[0].end), c.read) << c.line;
    }
}

TEST_F(TickerTextTest, LifetimeIsTheLeadingNumber) {
    // Reading skips leading blanks, accepts a sign and stops at the first character that is not a
    // digit. Values outside int32_t are held at its limits, so 99999999999999999999 gives
    // 2147483647. The smallest value is spelled as a subtraction because 2147483648 is too large
    // for an int literal.
    const struct {
        const char* line;
        int32_t lifetime;
    } cases[] = {
        {"600", 600},
        {"soon", 0},
        {" 42 seconds", 42},
        {"-5", -5},
        {"+7", 7},
        {"99999999999999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const auto& c : cases) {
        TickerItems items;
        const std::string text =
            std::string("1/1/2020 1:00\n1/1/2021 1:00\n") + c.line + "\nALL\nm";
        ASSERT_TRUE(ParseTickerText(text, items));
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].lifetime, c.lifetime) << c.line;
    }
}

TEST_F(TickerTextTest, ADateLineThatCannotBeSplitStopsTheParse) {
    TickerItems items;
    // The third item's start line has a date but no time. The parse reports false, yet the two
    // items already completed remain usable.
    EXPECT_FALSE(
        ParseTickerText(std::string(kTwoItems) + "12/25/2019\n1/1/2020 1:00\n5\nALL\nx\n", items));
    ASSERT_EQ(items.size(), 2u);  // the items before it stay
    EXPECT_EQ(items[1].message, "New puzzles");

    // Here the end line is the bad one, after a good start: the half-read item is not kept. The
    // two items from the previous call are gone as well, so each parse replaces the list.
    EXPECT_FALSE(ParseTickerText("1/1/2020 1:00\n12/25/2019\n5\nALL\nx\n", items));
    EXPECT_TRUE(items.empty());
}

TEST_F(TickerTextTest, AnItemOfFewerThanFiveLinesAtTheEndIsDropped) {
    TickerItems items;
    // The third item has four lines and lacks only its message. That is dropped without counting
    // as an error, unlike a date line that cannot be split.
    EXPECT_TRUE(
        ParseTickerText(std::string(kTwoItems) + "1/1/2020 1:00\n1/1/2021 1:00\n5\nALL\n", items));
    EXPECT_EQ(items.size(), 2u);
    EXPECT_TRUE(ParseTickerText("", items));
    EXPECT_TRUE(items.empty());
    // Line ends alone hold no lines to read, so this gives the same result as an empty text.
    EXPECT_TRUE(ParseTickerText("\r\n\n\r", items));
    EXPECT_TRUE(items.empty());
}

// The default lifetime of 100 lies above the ticks used with it below, so section and dates alone
// decide whether such an item shows.
TickerItem Item(std::string section, std::string message, int32_t lifetime = 100) {
    TickerItem item;
    // Due from 24 December 2019 09:00 to 26 December 2019 23:30.
    item.start = Tm(2019, 12, 24, 9, 0);
    item.end = Tm(2019, 12, 26, 23, 30);
    item.lifetime = lifetime;
    item.section = std::move(section);
    item.message = std::move(message);
    return item;
}

TEST_F(TickerTextTest, ComposeTakesTheDueItemsInFileOrder) {
    const std::vector<std::string> sections = {"ALL", "QUICK BLORP", "PUZZLE", "POGO"};
    const std::time_t during = At(2019, 12, 25, 12, 0);
    // An item is taken when its section equals a listed one exactly, now lies between start and
    // end with both ends included, and tick is less than its lifetime. At tick 30 a lifetime of 30
    // is therefore over while 31 still shows, and a lifetime of 0 or less never does.
    const struct {
        const char* name;
        TickerItems items;
        int32_t tick;
        std::time_t now;
        const char* text;
    } cases[] = {
        {"one", {Item("ALL", "a")}, 0, during, "a"},
        {"two with separator", {Item("ALL", "a"), Item("POGO", "b")}, 0, during, "a ... b"},
        {"three",
         {Item("ALL", "a"), Item("PUZZLE", "b"), Item("ALL", "c")},
         5,
         during,
         "a ... b ... c"},
        {"sections exact",
         {Item("all", "a"), Item("ALL ", "b"), Item("QUICK BLORP", "c")},
         0,
         during,
         "c"},
        {"at the start", {Item("ALL", "a")}, 0, At(2019, 12, 24, 9, 0), "a"},
        {"before the start", {Item("ALL", "a")}, 0, At(2019, 12, 24, 8, 59), ""},
        {"at the end", {Item("ALL", "a")}, 0, At(2019, 12, 26, 23, 30), "a"},
        {"after the end", {Item("ALL", "a")}, 0, At(2019, 12, 26, 23, 31), ""},
        {"tick below lifetime", {Item("ALL", "a", 30)}, 29, during, "a"},
        {"tick at lifetime", {Item("ALL", "a", 30), Item("ALL", "b", 31)}, 30, during, "b"},
        {"lifetime 0", {Item("ALL", "a", 0)}, 0, during, ""},
        {"lifetime negative", {Item("ALL", "a", -3)}, 0, during, ""},
    };
    for (const auto& c : cases) {
        std::string text;
        ComposeTickerText(c.items, sections, c.tick, c.now, text);
        EXPECT_EQ(text, c.text) << c.name;
    }

    // The text passed in is not cleared. The separator goes in whenever something already stands
    // there, so a caller that wants a fresh line must start from an empty string.
    std::string text = "kept";
    ComposeTickerText({Item("ALL", "a")}, sections, 0, during, text);
    EXPECT_EQ(text, "kept ... a") << "composing appends";
}

TEST_F(TickerTextTest, ABandWithLifetimeLLastsLPlusOneTicks) {
    const std::time_t during = At(2019, 12, 25, 12, 0);
    TickerBandModel model({Item("ALL", "short", 3), Item("ALL", "long", 5)}, {"ALL"});
    // Begin composes the text for tick 0 without counting it, so the first OnSecond composes tick
    // 0 again.
    EXPECT_TRUE(model.Begin(during));
    EXPECT_EQ(model.Text(), "short ... long");
    std::vector<std::string> texts;
    while (model.OnSecond(during)) {
        texts.push_back(model.Text());
    }
    // Ticks 0 to 2 show both, 3 and 4 only the longer-lived one, tick 5 comes out empty.
    EXPECT_EQ(texts, (std::vector<std::string>{"short ... long", "short ... long", "short ... long",
                                               "long", "long"}));
    // The longer lifetime is 5: five calls return true for ticks 0 to 4, and the sixth, at tick 5,
    // finds nothing and returns false. That last call is counted too.
    EXPECT_EQ(model.TickCount(), 6);
}

TEST_F(TickerTextTest, ABandWithNothingDueStartsHidden) {
    TickerBandModel model({Item("ALL", "a")}, {"ALL"});
    // Begin returns false when the composed text is empty; here now lies years after the item's
    // end.
    EXPECT_FALSE(model.Begin(At(2030, 1, 1, 0, 0)));
    EXPECT_FALSE(model.OnSecond(At(2030, 1, 1, 0, 0)));
}

TEST_F(TickerTextTest, ScrollingMovesOneCharacterPerFrameAndWraps) {
    TickerBandModel model({}, {});
    // A text that fits stands still.
    EXPECT_EQ(model.NextFrame(5, 5), (ScrollFrame{0, false}));
    EXPECT_EQ(model.NextFrame(5, 9), (ScrollFrame{0, false}));
    EXPECT_EQ(model.ScrollPosition(), 0u);

    // Ten characters, four fit: positions 0..9, the tail followed by the text again once fewer
    // than four remain, then back to 0.
    std::vector<ScrollFrame> frames;
    // At position 6 exactly four characters remain, so the flag is still false. At 7 only three
    // remain and it turns true. The eleventh call shows position 0 again.
    for (int i = 0; i < 11; ++i) {
        frames.push_back(model.NextFrame(10, 4));
    }
    const std::vector<ScrollFrame> expected = {
        {0, false}, {1, false}, {2, false}, {3, false}, {4, false}, {5, false},
        {6, false}, {7, true},  {8, true},  {9, true},  {0, false},
    };
    EXPECT_EQ(frames, expected);

    // A text that became shorter than the position starts again at its beginning.
    for (int i = 0; i < 7; ++i) {
        // The eleventh frame above showed position 0 and left the model at 1, so seven more calls
        // bring it to 8.
        model.NextFrame(10, 4);
    }
    EXPECT_EQ(model.ScrollPosition(), 8u);
    // Position 8 lies beyond a text of six characters, so it restarts at 0 instead of reading past
    // the end.
    EXPECT_EQ(model.NextFrame(6, 2), (ScrollFrame{0, false}));
    EXPECT_EQ(model.NextFrame(6, 2), (ScrollFrame{1, false}));
    // Nothing fits at all: still one character per frame.
    EXPECT_EQ(model.NextFrame(6, 0), (ScrollFrame{2, false}));
}

}  // namespace
}  // namespace zibbo
