// The main window's part of the news band: its sections, the Ctrl key at start, and the
// ticker's Configure and Start over the place of control 1010.

#include "app/base_template_dlg.h"
#include "app/ticker_sections.h"
#include "platform/platform.h"
#include "settings/program_settings.h"
#include "ticker/ui/status_bar_ticker.h"
#include "ticker/ui/ticker_band.h"

namespace zibbo {

std::vector<std::string> TickerSections;

namespace {

bool ControlHeld(const MainWindowServices& services) {
    return services.controlHeld ? services.controlHeld() : Platform().InputDevice().IsControlDown();
}

}  // namespace

void CBaseTemplateDlg::ConfigureTicker() {
    // 15. The sections are filled also when the band stays off.
    for (const char* section : {"ALL", "QUICK BLORP", "PUZZLE", "POGO"}) {
        TickerSections.emplace_back(section);
    }
    // 16. Ctrl held at start keeps the band off for the whole run.
    if (ControlHeld(services_)) {
        return;
    }
    tickerConfigured_ = true;
    if (services_.configureTicker) {
        services_.configureTicker(this, tickerArea_->geometry());
        return;
    }
    // White on red.
    Ticker().Configure(this, tickerArea_->geometry(), Settings().TickerAddress, TickerSections,
                       QColor(255, 255, 255), QColor(255, 0, 0));
}

void CBaseTemplateDlg::StartTicker() {
    // 17. Asked again: Ctrl pressed between the two steps also keeps the band off.
    if (!tickerConfigured_ || ControlHeld(services_)) {
        return;
    }
    tickerStarted_ = true;
    if (services_.startTicker) {
        services_.startTicker();
        return;
    }
    Ticker().Start();
}

}  // namespace zibbo
