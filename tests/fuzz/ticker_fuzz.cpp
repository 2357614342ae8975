// Feeds arbitrary bytes to the news file parser and composes what it read, as the ticker does
// with whatever the server sends.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "ticker/ticker_band_model.h"
#include "ticker/ticker_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool utc = [] {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        return true;
    }();
    static_cast<void>(utc);
    static const std::vector<std::string> sections(zibbo::kMainWindowTickerSections.begin(),
                                                   zibbo::kMainWindowTickerSections.end());

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    zibbo::TickerItems items;
    const bool parsed = zibbo::ParseTickerText(text, items);
    if (!parsed && items.size() * 5 > size) {
        std::abort();  // never more items than the text has lines for
    }
    zibbo::TickerBandModel model(items, sections);
    if (model.Begin(1'700'000'000)) {
        const size_t length = model.Text().size();
        for (size_t fit : {size_t{0}, length / 2, length}) {
            if (model.NextFrame(length, fit).from >= std::max<size_t>(length, 1)) {
                std::abort();
            }
        }
    }
    model.OnSecond(1'700'000'000);
    return 0;
}
