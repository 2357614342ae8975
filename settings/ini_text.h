#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The INI format of Windows' private-profile functions, on the file's text held in memory. The
// text is bytes in the system's 8-bit code page; a settings file must read and edit the same
// whether Windows or this program wrote it, so these follow the platform's rules exactly:
// - any run of CR and LF ends a line; lines are trimmed of blanks and tabs;
// - "[name]" starts a section (text after ']' is ignored); "key=value" is a key line, split at
//   the first '='; a line whose first character is ';' is a comment; '#' and ':' are ordinary;
// - section and key names compare case-insensitively (ASCII); the first match wins;
// - the section and key names a caller passes are trimmed of blanks (not tabs) before they are
//   compared or written;
// - keys before the first section are unreachable.

namespace zibbo {

/// The longest text a string reading returns, in bytes (the platform's 32767-byte buffer less
/// its terminating zero).
inline constexpr std::size_t kIniMaxValueLength = 32766;

/// The value of `key` in the first section named `section`, trimmed and with one outer matching
/// pair of quotes removed, or nothing when the section or key is missing. A view into `text`.
std::optional<std::string_view> FindIniValue(std::string_view text, std::string_view section,
                                             std::string_view key);

/// String reading: the value as found, cut at a NUL byte and to kIniMaxValueLength bytes. A
/// missing file (`text` is nullopt), section or key gives `fallback` with its trailing blanks
/// removed; a key that is present with an empty value gives the empty text.
std::string ReadIniString(const std::optional<std::string_view>& text, std::string_view section,
                          std::string_view key, std::string_view fallback);

/// Integer reading of a value as the string reading returns it: leading characters up to the
/// blank are skipped, then an optional sign, an optional "0x" for hexadecimal and the digits up
/// to the first other character, in 32-bit arithmetic that wraps. A value that does not begin
/// with a number reads as 0; an empty value gives `fallback`.
int32_t ParseIniInt(std::string_view value, int32_t fallback);

/// Integer reading of `key` in `section`; a missing file, section or key gives `fallback`.
int32_t ReadIniInt(const std::optional<std::string_view>& text, std::string_view section,
                   std::string_view key, int32_t fallback);

/// The text after writing `key`=`value` into `section`, every other byte kept as it was:
/// an existing key's line is replaced (keeping the file's spelling of the key; a replaced last
/// line without a line end gets CRLF); a new key goes
/// right after the last key line of the section (or its header); a new section is appended at
/// the end, after a CRLF when the text does not end with one. New lines end in CRLF and have no
/// blanks around '='. The value is written exactly as given.
std::string SetIniValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value);

}  // namespace zibbo
