/*
 * Sends addresses to the installed opener, or to Qt's desktop services when none is set.
 */
#include "support/url_opener.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace zibbo {

namespace {

// Not owned: whoever installs an opener keeps it alive until another or null replaces it.
UrlOpener* installed = nullptr;

}  // namespace

bool DesktopUrlOpener::Open(const std::string& url) {
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
}

void InstallUrlOpener(UrlOpener* opener) {
    installed = opener;
}

bool OpenUrl(const std::string& url) {
    if (installed != nullptr) {
        return installed->Open(url);
    }
    DesktopUrlOpener desktop;
    return desktop.Open(url);
}

}  // namespace zibbo
