/*
 * Pins down the INI rules on plain text, with no file involved: how a value is found and trimmed,
 * how it becomes an integer, and how one value is set while the other bytes stay. Most tests are
 * tables of text and expected result. String reading is the base: integer reading takes its
 * result, so quotes, NUL bytes and empty values act there first. The last tests apply the same
 * rules together to one realistic file.
 */
#include "settings/ini_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace zibbo {
namespace {

using namespace std::string_literals;

struct ReadCase {
    const char* what;
    // A std::string rather than a C string, because some cases hold NUL bytes, which would cut a C
    // string short.
    std::string text;
    const char* section;
    const char* key;
    // A fallback unlike any stored value tells a key that wasn't found from one that is present
    // but empty.
    std::string expected;  // "DEF" is the fallback
};

// The order of the steps matters: blanks round the value go first, then one matching pair of
// quotes. So k=" a b " in double quotes keeps its inner blanks, and two pairs of quotes lose just
// the outer one.
TEST(IniTextTest, ReadsValuesAsWindowsDoes) {
    const ReadCase cases[] = {
        {"CRLF lines", "[S]\r\nk=v\r\n", "S", "k", "v"},
        {"LF lines, no final newline", "[S]\nk=v", "S", "k", "v"},
        {"a lone CR ends a line", "[S]\rk=v\r", "S", "k", "v"},
        {"runs of breaks and blank lines", "\r\n\n[S]\n\r\n \t \r\r\nk=v", "S", "k", "v"},
        {"blanks and tabs trimmed everywhere", " \t[ S ] tail\t\r\n \t k \t=\t v  w \t\r\n", "S",
         "k", "v  w"},
        {"header without ']' runs to the end", "[S \r\nk=v", "S", "k", "v"},
        {"name ends at the first ']'", "[S]x]\nk=v", "S", "k", "v"},
        {"':' is part of the key", "[SPEED]\nPlaySpeed:=4", "SPEED", "PlaySpeed", "DEF"},
        {"key with its colon", "[SPEED]\nPlaySpeed:=4", "SPEED", "PlaySpeed:", "4"},
        {"key written without colon", "[SPEED]\nPlaySpeed=7", "SPEED", "PlaySpeed:", "DEF"},
        {"':' is no separator", "[S]\nk:v\nk=w", "S", "k", "w"},
        {"a line without '=' is no key", "[S]\nk\n", "S", "k", "DEF"},
        {"';' starts a comment", "[S]\n  ; k=1\nk=2", "S", "k", "2"},
        {"no inline comments", "[S]\nk=v ; note", "S", "k", "v ; note"},
        {"'#' is ordinary", "[S]\n#k=1\nk=2", "S", "#k", "1"},
        {"names fold ASCII case", "[sPeEd]\nPLAYSPEED:=5", "SPEED", "playspeed:", "5"},
        {"values keep their case", "[S]\nk=MiXeD", "S", "k", "MiXeD"},
        {"only ASCII folds", "[\xC9]\nk=1", "\xE9", "k", "DEF"},
        {"first section wins", "[S]\na=1\n[s]\nb=2", "S", "b", "DEF"},
        {"first key wins", "[S]\nk=1\nK=2", "S", "k", "1"},
        {"keys before any section are unreachable", "k=1\n[S]\n", "S", "k", "DEF"},
        {"the section ends at the next header", "[S]\n[T]\nk=1", "S", "k", "DEF"},
        {"value runs past a second '='", "[S]\nk=a=b", "S", "k", "a=b"},
        {"double quotes removed", "[S]\nk=\" a b \"", "S", "k", " a b "},
        {"single quotes removed", "[S]\nk=  'x'  ", "S", "k", "x"},
        {"only one pair removed", "[S]\nk=\"\"x\"\"", "S", "k", "\"x\""},
        {"mismatched quotes stay", "[S]\nk=\"x'", "S", "k", "\"x'"},
        {"a lone quote stays", "[S]\nk=\"", "S", "k", "\""},
        {"quotes only give empty", "[S]\nk=''", "S", "k", ""},
        {"empty value is not the default", "[S]\nk=  \t", "S", "k", ""},
        {"UTF-8 byte-order mark is not special", "\xEF\xBB\xBF[S]\nk=v", "S", "k", "DEF"},
        {"NUL ends the returned text", "[S]\nk=ab\0cd"s, "S", "k", "ab"},
        {"NUL elsewhere is an ordinary byte", "[S]\0\nk\0=1\nk=2"s, "S", "k", "2"},
        {"the caller's names lose their blanks", "[S]\nk=v", "  S  ", "  k  ", "v"},
        {"but not their tabs", "[S]\nk=v", "\tS", "k\t", "DEF"},
    };
    for (const ReadCase& c : cases) {
        EXPECT_EQ(ReadIniString(std::string_view(c.text), c.section, c.key, "DEF"), c.expected)
            << c.what;
    }
}

TEST(IniTextTest, FallbackLosesTrailingBlanksOnly) {
    // No text at all stands for a file that couldn't be read. Only spaces at the end are dropped;
    // a leading space or a trailing tab stays.
    EXPECT_EQ(ReadIniString(std::nullopt, "S", "k", "x y  "), "x y");
    EXPECT_EQ(ReadIniString(std::nullopt, "S", "k", " x\t"), " x\t");
    // The same trimming applies when there is text but the section isn't in it.
    EXPECT_EQ(ReadIniString("[T]\nk=1", "S", "k", "d "), "d");
}

TEST(IniTextTest, LongValuesAreCut) {
    // 40000 characters is over the limit, so the cut is what gets tested.
    const std::string text = "[S]\nk=" + std::string(40000, 'a') + "\n";
    EXPECT_EQ(ReadIniString(text, "S", "k", ""), std::string(kIniMaxValueLength, 'a'));
}

// The fallback -77 is for empty text alone: "abc" has no digits and still gives 0. Digits count up
// to the first character that isn't one, so "1.9" gives 1.
TEST(IniTextTest, ParsesIntegersAsWindowsDoes) {
    const struct {
        std::string value;
        // Results wrap to 32 bits: 4294967297 is 2^32 + 1 and becomes 1, 2147483648 is 2^31 and
        // becomes the smallest int32_t, and 0xffffffff becomes -1.
        int32_t expected;
    } cases[] = {
        {"", -77},
        {"4", 4},
        {"\x01\x1f \t12", 12},  // control characters count as blanks
        {"\xA0 5", 0},          // but 8-bit ones do not
        {"+5", 5},
        {"-3", -3},
        {"0x1A", 26},
        {"0X1A", 0},  // only a lower-case prefix
        {"0x", 0},
        {"-0x10", -16},
        {"0xffffffff", -1},
        {"010", 10},  // no octal
        {"12abc", 12},
        {"1.9", 1},
        {"abc", 0},
        {"- 5", 0},
        {"4294967297", 1},  // 32-bit arithmetic wraps
        {"2147483648", INT32_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseIniInt(c.value, -77), c.expected) << '"' << c.value << '"';
    }
}

TEST(IniTextTest, IntegerReadingStartsFromTheStringReading) {
    // Each line takes another way through the string reading. The quotes go before the number is
    // parsed, so " 7" gives 7 and a bare pair of quotes counts as empty. The NUL ends the last
    // value before its 9, so that one is empty too.
    const std::string text = "[S]\nempty=\nquoted=\" 7\"\nnone=\"\"\nword=on\nnul=\0 9\n"s;
    EXPECT_EQ(ReadIniInt(text, "S", "empty", 5), 5);
    EXPECT_EQ(ReadIniInt(text, "S", "quoted", 5), 7);
    EXPECT_EQ(ReadIniInt(text, "S", "none", 5), 5);
    // A value that is present but not numeric gives 0, not the fallback.
    EXPECT_EQ(ReadIniInt(text, "S", "word", 5), 0);
    EXPECT_EQ(ReadIniInt(text, "S", "nul", 5), 5);
    EXPECT_EQ(ReadIniInt(text, "S", "missing", 5), 5);
    EXPECT_EQ(ReadIniInt(std::nullopt, "S", "k", 5), 5);
}

// A replaced line is rebuilt as the file's key spelling, '=' and the new value, so its old blanks
// and any text after the value go. A new key goes after the section's last key line, ahead of
// comments that follow it, or right after the header if there are no keys.
TEST(IniTextTest, WritesOnlyWhatChanges) {
    const struct {
        const char* what;
        std::string before;
        const char* section;
        const char* key;
        const char* value;
        // Inserted breaks are CRLF even in an LF file. Adding b=3 after "a=1\n" puts CRLF before
        // the new line and lets the old LF end it, which gives "a=1\r\nb=3\n".
        std::string after;
    } cases[] = {
        {"new file", "", "S", "k", "v", "[S]\r\nk=v\r\n"},
        {"replace keeps the file's key spelling", "[S]\r\n  KEY = old ; x\r\n", "S", "key", "new",
         "[S]\r\nKEY=new\r\n"},
        {"only the first of duplicate keys", "[S]\nk=1\nk=2\n", "S", "k", "9", "[S]\nk=9\nk=2\n"},
        {"new key after the last key line", "[S]\r\na=1\r\n; c\r\n\r\n[T]\r\n", "S", "b", "2",
         "[S]\r\na=1\r\nb=2\r\n; c\r\n\r\n[T]\r\n"},
        {"new key in a section without keys", "[S]\r\n; c\r\n", "S", "b", "2",
         "[S]\r\nb=2\r\n; c\r\n"},
        {"new key at the end without newline", "[S]\r\na=1", "S", "b", "2", "[S]\r\na=1\r\nb=2"},
        {"new key in the first of two sections", "[S]\na=1\n[S]\nb=2\n", "S", "b", "3",
         "[S]\na=1\r\nb=3\n[S]\nb=2\n"},
        {"new section at the end", "[S]\r\na=1\r\n", "T", "b", "2", "[S]\r\na=1\r\n[T]\r\nb=2\r\n"},
        {"new section after LF ending", "[S]\na=1\n", "T", "b", "2",
         "[S]\na=1\n\r\n[T]\r\nb=2\r\n"},
        {"new section after no ending", "[S]\r\na=1", "T", "b", "2",
         "[S]\r\na=1\r\n[T]\r\nb=2\r\n"},
        {"keys before any section stay unreachable", "k=1\r\n", "S", "k", "2",
         "k=1\r\n[S]\r\nk=2\r\n"},
        {"section matched without case", "[speed]\r\n", "SPEED", "PlaySpeed:", "4",
         "[speed]\r\nPlaySpeed:=4\r\n"},
        {"a key without colon is another key", "[SPEED]\r\nPlaySpeed=7\r\n", "SPEED",
         "PlaySpeed:", "4", "[SPEED]\r\nPlaySpeed=7\r\nPlaySpeed:=4\r\n"},
        {"the value exactly as given", "", "S", "k", " a \"b\" ", "[S]\r\nk= a \"b\" \r\n"},
        {"the caller's names are written without blanks", "", " S ", " k ", "v", "[S]\r\nk=v\r\n"},
        {"and found without them", "[S]\r\nk=1\r\n", " S", "k  ", "2", "[S]\r\nk=2\r\n"},
        {"a replaced last line gets its line end", "[Sec]\r\nKey=a", "Sec", "KEY", "b",
         "[Sec]\r\nKey=b\r\n"},
        {"a replaced line keeps the file's line end", "[S]\nk=1\n", "S", "k", "2", "[S]\nk=2\n"},
    };
    for (const auto& c : cases) {
        // The whole text is compared, so a change to any byte outside the written line fails the
        // case.
        EXPECT_EQ(SetIniValue(c.before, c.section, c.key, c.value), c.after) << c.what;
    }
}

// A file as Windows and a text editor leave it: CRLF, odd spacing, comments, quotes, duplicates.
const std::string kWindowsFile =
    "; Fenwright\r\n"
    "\r\n"
    "[SPEED]\r\n"
    "  PlaySpeed: = 7   \r\n"
    "[general]\r\n"
    "alwayshint:=0\r\n"
    "MinimizeToTray:=\"1\"\r\n"
    "\tAlwaysOnTop: =   '0'\r\n"
    ";AlwaysOnTop:=1\r\n"
    "[AUTO-PLAY]\r\n"
    "PlayTime:=2\r\n"
    "AlwaysPlayAgain:=0\r\n"
    "AlwaysPlayAgain:=1\r\n"
    "\r\n"
    "[SOUND]\r\n"
    "SoundFile:= \"sounds\\My Start.wav\" \r\n"
    "[Extra]\r\n"
    "Unknown=keep me\r\n"
    "[SPEED]\r\n"
    "PlaySpeed:=9\r\n";

TEST(IniTextTest, ReadsAWindowsFile) {
    // The file has two SPEED sections; the first one's 7 wins over the 9 at the end.
    EXPECT_EQ(ReadIniInt(kWindowsFile, "SPEED", "PlaySpeed:", 4), 7);
    EXPECT_EQ(ReadIniInt(kWindowsFile, "GENERAL", "AlwaysHint:", 1), 0);
    EXPECT_EQ(ReadIniInt(kWindowsFile, "GENERAL", "MinimizeToTray:", 0), 1);
    // The commented-out line with 1 is passed over, and the real one loses its tab, its blanks and
    // its single quotes to give 0.
    EXPECT_EQ(ReadIniInt(kWindowsFile, "GENERAL", "AlwaysOnTop:", 1), 0);
    // The key appears twice in this section, with 0 and then 1; the first counts.
    EXPECT_EQ(ReadIniInt(kWindowsFile, "AUTO-PLAY", "AlwaysPlayAgain:", 1), 0);
    EXPECT_EQ(ReadIniString(kWindowsFile, "SOUND", "SoundFile:", ""), "sounds\\My Start.wav");
    EXPECT_EQ(ReadIniString(kWindowsFile, "extra", "unknown", ""), "keep me");
}

TEST(IniTextTest, RewritingOneKeyOfAWindowsFileKeepsEveryOtherByte) {
    std::string expected = kWindowsFile;
    const std::string oldLine = "  PlaySpeed: = 7   ";
    // The old text includes the blanks on both sides but not the CRLF, so the expected file loses
    // the blanks and keeps the line end. The second SPEED section must still say 9.
    expected.replace(expected.find(oldLine), oldLine.size(), "PlaySpeed:=3");
    EXPECT_EQ(SetIniValue(kWindowsFile, "SPEED", "PlaySpeed:", "3"), expected);

    expected = kWindowsFile;
    const std::string sound = "SoundFile:= \"sounds\\My Start.wav\" ";
    expected.replace(expected.find(sound), sound.size(), "SoundFile:=Fenwright.wav");
    // The names are passed in lower case, yet the line keeps the file's SoundFile: spelling. The
    // new value is written without quotes because none were given.
    EXPECT_EQ(SetIniValue(kWindowsFile, "sound", "soundfile:", "Fenwright.wav"), expected);
}

}  // namespace
}  // namespace zibbo
