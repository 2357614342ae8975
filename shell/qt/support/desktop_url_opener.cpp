/*
 * Hands addresses and files to QDesktopServices::openUrl and returns its answer; malformed
 * addresses and empty paths give false before the desktop is asked.
 */
#include "shell/qt/support/desktop_url_opener.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace zibbo {

bool DesktopUrlOpener::Open(const std::string& url) {
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    return address.isValid() && QDesktopServices::openUrl(address);
}

bool DesktopUrlOpener::OpenLocalFile(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

}  // namespace zibbo
