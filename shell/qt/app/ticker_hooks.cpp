// The news band over the main window's control 1010, as the core configures and starts it.

#include "shell/qt/app/base_template_dlg.h"
#include "shell/qt/ticker/status_bar_ticker.h"
#include "shell/qt/ticker/ticker_band.h"

namespace zibbo {

void CBaseTemplateDlg::ConfigureTicker(Rect area, const std::string& address,
                                       const std::vector<std::string>& sections) {
    const QRect place(area.left, area.top, area.Width(), area.Height());
    if (services_.configureTicker) {
        services_.configureTicker(this, place);
        return;
    }
    // White on red.
    Ticker().Configure(this, place, address, sections, QColor(255, 255, 255), QColor(255, 0, 0));
}

void CBaseTemplateDlg::StartTicker() {
    if (services_.startTicker) {
        services_.startTicker();
        return;
    }
    Ticker().Start();
}

}  // namespace zibbo
