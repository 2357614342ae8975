/*
 * Finds and edits values in INI text without building a model of it. One pass splits the text into
 * lines, classifies each and stops at the wanted key or at the end of the first matching section.
 * Readings then unquote, cut or convert the value found, while a write uses the byte offsets from
 * the same search to splice a new line between untouched pieces. Search results are views and
 * offsets into the caller's text, so they hold only while that text is alive and unchanged.
 */
#include "settings/ini_text.h"

#include <cstddef>

namespace zibbo {
namespace {

bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// The platform trims the names its callers pass of blanks, but not of tabs.
std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ') {
        s.remove_prefix(1);
    }
    while (!s.empty() && s.back() == ' ') {
        s.remove_suffix(1);
    }
    return s;
}

// Folds only A to Z, independent of the locale, so bytes above 127 in names must match exactly.
char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// kOther covers blank lines, comments and lines without '='. The search passes over them.
enum class LineKind { kOther, kSection, kKey };

// One line of the text: [begin, end) are its bytes without the line breaks around it.
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    LineKind kind = LineKind::kOther;
    std::string_view name;   // section name or key, trimmed
    std::string_view value;  // a key's value, trimmed, quotes still on
};

// The offsets keep the whole line, indentation included, while name and value are trimmed views.
// The line "  Size = 3 " gives the name "Size" and the value "3".
Line Classify(std::string_view text, std::size_t begin, std::size_t end) {
    Line line{begin, end, LineKind::kOther, {}, {}};
    const std::string_view content = Trim(text.substr(begin, end - begin));
    if (content.empty() || content.front() == ';') {
        return line;
    }
    if (content.front() == '[') {
        const std::string_view inside = content.substr(1);
        line.kind = LineKind::kSection;
        // Without a closing bracket find returns npos and substr takes the rest, so "[Main" still
        // names the section Main.
        line.name = Trim(inside.substr(0, inside.find(']')));
        return line;
    }
    const std::size_t eq = content.find('=');
    if (eq != std::string_view::npos) {
        line.kind = LineKind::kKey;
        line.name = Trim(content.substr(0, eq));
        // Later '=' signs stay in the value: "a=b=c" gives the key a with the value "b=c".
        line.value = Trim(content.substr(eq + 1));
    }
    return line;
}

// Walks the lines of a text in order.
class LineReader {
  public:
    explicit LineReader(std::string_view text) : text_(text) {}

    bool Next(Line& line) {
        // Line breaks are skipped before a line rather than after it, so empty lines are never
        // delivered. In "a=1\r\n\r\nb=2" the lines are [0, 3) and [7, 10).
        while (pos_ < text_.size() && IsLineBreak(text_[pos_])) {
            ++pos_;
        }
        if (pos_ >= text_.size()) {
            return false;
        }
        const std::size_t begin = pos_;
        while (pos_ < text_.size() && !IsLineBreak(text_[pos_])) {
            ++pos_;
        }
        line = Classify(text_, begin, pos_);
        return true;
    }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// Where a key is, or where it would go, in the first section of that name.
struct KeySearch {
    bool sectionFound = false;
    std::optional<Line> key;
    std::size_t lastLineEnd = 0;  // end of the section's header or of its last key line
};

// Serves both reading and writing. For a missing key, lastLineEnd is the insertion point: in
// "[A]\r\nx=1\r\n; note\r\n[B]" a search for y in A leaves it at 8, right after "x=1", so a new
// key lands above the comment.
KeySearch Search(std::string_view text, std::string_view section, std::string_view key) {
    section = TrimSpaces(section);
    key = TrimSpaces(key);
    KeySearch result;
    bool inSection = false;
    LineReader reader(text);
    Line line;
    while (reader.Next(line)) {
        if (line.kind == LineKind::kSection) {
            // Any next header ends the search, even one repeating the same name, so keys in a
            // second section of that name are not seen.
            if (inSection) {
                break;
            }
            if (SameName(line.name, section)) {
                inSection = true;
                result.sectionFound = true;
                result.lastLineEnd = line.end;
            }
        } else if (line.kind == LineKind::kKey && inSection) {
            if (SameName(line.name, key)) {
                result.key = line;
                break;
            }
            result.lastLineEnd = line.end;
        }
    }
    return result;
}

std::string_view Unquote(std::string_view value) {
    // The size check keeps a lone quote from counting as both opening and closing. Mismatched
    // quotes stay, and only one pair goes.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    // Larger than either base, so the caller's single comparison stops at non-digits as well as at
    // letters in a decimal number.
    return 99;
}

}  // namespace

std::optional<std::string_view> FindIniValue(std::string_view text, std::string_view section,
                                             std::string_view key) {
    const KeySearch found = Search(text, section, key);
    if (!found.key) {
        return std::nullopt;
    }
    return Unquote(found.key->value);
}

std::string ReadIniString(const std::optional<std::string_view>& text, std::string_view section,
                          std::string_view key, std::string_view fallback) {
    std::optional<std::string_view> value;
    // A missing file leaves value empty just as a missing key does, so both take the fallback. A
    // key with an empty value is still found and does not.
    if (text) {
        value = FindIniValue(*text, section, key);
    }
    std::string_view result;
    if (value) {
        result = *value;
    } else {
        result = fallback;
        while (!result.empty() && result.back() == ' ') {
            result.remove_suffix(1);
        }
    }
    // Callers of the platform get a zero-terminated buffer, so a NUL ends the text they see.
    result = result.substr(0, result.find('\0'));
    // substr clamps to the length there is, so shorter values pass unchanged.
    return std::string(result.substr(0, kIniMaxValueLength));
}

int32_t ParseIniInt(std::string_view value, int32_t fallback) {
    value = value.substr(0, value.find('\0'));
    // Only a value with no characters gives the fallback; one of blanks alone runs through the
    // loops and gives 0.
    if (value.empty()) {
        return fallback;
    }
    std::size_t i = 0;
    // The cast keeps bytes above 127 from being negative where char is signed, which would make
    // them count as blanks.
    while (i < value.size() && static_cast<unsigned char>(value[i]) <= ' ') {
        ++i;
    }
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) {
        negative = value[i] == '-';
        ++i;
    }
    int base = 10;
    // Only a lowercase x selects hexadecimal: "0x1F" gives 1 * 16 + 15 = 31, while "0X1F" stops at
    // the X and gives 0.
    if (i + 1 < value.size() && value[i] == '0' && value[i + 1] == 'x') {
        base = 16;
        i += 2;
    }
    // Unsigned arithmetic makes overflow wrap in a defined way: "4294967295" ends as -1. A minus
    // sign is applied the same way, so "-12" becomes 4294967284 and converts to -12.
    uint32_t total = 0;
    for (; i < value.size(); ++i) {
        const int digit = DigitValue(value[i]);
        if (digit >= base) {
            break;
        }
        total = total * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
    }
    if (negative) {
        total = 0u - total;
    }
    return static_cast<int32_t>(total);
}

int32_t ReadIniInt(const std::optional<std::string_view>& text, std::string_view section,
                   std::string_view key, int32_t fallback) {
    // The empty fallback makes a missing key look like an empty value, and ParseIniInt turns both
    // into the integer fallback.
    return ParseIniInt(ReadIniString(text, section, key, ""), fallback);
}

std::string SetIniValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value) {
    section = TrimSpaces(section);
    key = TrimSpaces(key);
    const KeySearch found = Search(text, section, key);
    std::string out;
    out.reserve(text.size() + section.size() + key.size() + value.size() + 8);
    if (found.key) {
        // Cutting at the line's own offsets drops its indentation and the blanks around '=', but
        // keeps the line break that follows: " Size = 3\n" set to 4 becomes "Size=4\n".
        out.append(text.substr(0, found.key->begin));
        out.append(found.key->name);
        out.push_back('=');
        out.append(value);
        out.append(text.substr(found.key->end));
        if (found.key->end == text.size()) {
            // The platform writes the line anew, line end included.
            out.append("\r\n");
        }
    } else if (found.sectionFound) {
        out.append(text.substr(0, found.lastLineEnd));
        // The break goes before the new line because the old one after lastLineEnd is still to
        // come and will end it. Adding y=2 to "[A]\r\nx=1\r\n" gives "[A]\r\nx=1\r\ny=2\r\n".
        out.append("\r\n");
        out.append(key);
        out.push_back('=');
        out.append(value);
        out.append(text.substr(found.lastLineEnd));
    } else {
        out.append(text);
        // An empty text gets no leading break, so a new file starts directly with its section
        // header.
        if (!text.empty() && !text.ends_with("\r\n")) {
            out.append("\r\n");
        }
        out.push_back('[');
        out.append(section);
        out.append("]\r\n");
        out.append(key);
        out.push_back('=');
        out.append(value);
        out.append("\r\n");
    }
    return out;
}

}  // namespace zibbo
