// Feeds arbitrary bytes to the INI reader and editor as the contents of a settings file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/ini_text.h"

namespace {

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace zibbo;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::string sound = ReadIniString(text, "SOUND", "SoundFile:", "Fenwright.wav");
    Check(sound.size() <= kIniMaxValueLength);
    ReadIniInt(text, "SPEED", "PlaySpeed:", 4);
    const int32_t hint = ReadIniInt(text, "GENERAL", "AlwaysHint:", 1);
    // Blanks around the names a caller passes make no difference.
    Check(ReadIniInt(text, "  GENERAL ", " AlwaysHint:  ", 1) == hint);
    ParseIniInt(text, 0);

    // A write reads back, and leaves the other settings as they were.
    const std::string edited = SetIniValue(text, "SPEED", "PlaySpeed:", "7");
    Check(ReadIniInt(edited, "SPEED", "PlaySpeed:", 4) == 7);
    Check(ReadIniInt(edited, "GENERAL", "AlwaysHint:", 1) == hint);
    Check(ReadIniString(edited, "SOUND", "SoundFile:", "Fenwright.wav") == sound);

    // Only the bytes of one line may change; everything else is kept or added around it.
    std::size_t prefix = 0;
    while (prefix < text.size() && prefix < edited.size() && text[prefix] == edited[prefix]) {
        ++prefix;
    }
    std::size_t suffix = 0;
    while (suffix < text.size() - prefix && suffix < edited.size() - prefix &&
           text[text.size() - 1 - suffix] == edited[edited.size() - 1 - suffix]) {
        ++suffix;
    }
    const std::string_view changed = text.substr(prefix, text.size() - prefix - suffix);
    Check(changed.find_first_of("\r\n") == std::string_view::npos);
    return 0;
}
