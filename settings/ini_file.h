#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The private-profile calls on an INI file by path: each reads the file afresh, as the platform's
// do, with the rules of ini_text.h. A file that is missing or cannot be read counts as missing.

namespace zibbo {

/// The longest INI file that is read, in bytes. A real settings file is a few hundred bytes; a
/// longer one is taken for damage and counts as unreadable: readings give their defaults and
/// writes refuse to replace it.
inline constexpr std::size_t kMaxIniFileBytes = std::size_t(1) << 20;

/// The text of the INI file at `path`, or nothing when it is missing, cannot be read or is
/// longer than kMaxIniFileBytes.
std::optional<std::string> ReadIniFile(const std::string& path);

/// The value of `key` in `section`, or `fallback` (trailing blanks removed) when the file,
/// section or key is missing. See ReadIniString.
std::string IniReadString(const std::string& path, std::string_view section, std::string_view key,
                          std::string_view fallback);

/// The integer value of `key` in `section`, or `fallback`. See ReadIniInt.
int32_t IniReadInt(const std::string& path, std::string_view section, std::string_view key,
                   int32_t fallback);

/// Writes `key`=`value` into `section`, leaving every other byte of the file as it was, and
/// creates the file when it is missing (its directory must exist). The file is replaced
/// atomically. False when nothing was written: the directory is missing or not writable, the file
/// is read-only, unreadable or longer than kMaxIniFileBytes, or something other than a regular
/// file is in its place.
bool IniWriteString(const std::string& path, std::string_view section, std::string_view key,
                    std::string_view value);

/// One write of IniWriteStrings.
struct IniAssignment {
    std::string_view section;
    std::string_view key;
    std::string value;
};

/// The writes of IniWriteString one after the other, in one replacement of the file: the result
/// is the same bytes, and a crash or failure leaves either all of them or none. When the file is
/// missing and `seedPath` names a readable INI file, the new file starts as a copy of that one.
bool IniWriteStrings(const std::string& path, const std::vector<IniAssignment>& writes,
                     const std::string& seedPath = {});

}  // namespace zibbo
