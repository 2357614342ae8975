/*
 * Builds the report's desktop lines in a fixed order: session, Qt platform, X server, window
 * manager, screen DPI. What cannot be found out becomes a bracketed note, except that the DPI line
 * is left out when there is no primary screen.
 */
#include "shell/qt/support/desktop_facts.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>

#include "platform/x11/x11_desktop_facts.h"

namespace zibbo {

std::vector<std::string> DesktopFacts() {
    std::vector<std::string> lines;
    const char* session = std::getenv("XDG_SESSION_TYPE");
    lines.push_back(std::string("session: ") + (session != nullptr ? session : "(unset)"));
    lines.push_back("qt platform: " + QGuiApplication::platformName().toStdString());
    // Asked whatever the session type says, so a session that is not X11 can still list an X
    // server.
    const X11DesktopFacts x = QueryX11DesktopFacts();
    if (x.connected) {
        lines.push_back("X server: " + x.vendor + " " + std::to_string(x.release));
        lines.push_back("window manager: " +
                        (x.windowManager.empty() ? std::string("(none)") : x.windowManager));
    } else {
        lines.push_back("X server: (not reachable)");
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        lines.push_back("screen DPI: " + std::to_string(qRound(screen->logicalDotsPerInchX())) +
                        " x " + std::to_string(qRound(screen->logicalDotsPerInchY())));
    }
    return lines;
}

}  // namespace zibbo
