#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "platform/geometry.h"
#include "support/program_info.h"  // the box's two notices

namespace zibbo {

class UrlOpener;

/// The about box's two link areas (hidden controls 1062 and 1063), in client pixels.
Rect AboutWebsiteArea();
Rect AboutContactArea();

/// The pages a left click at `client` opens: the web site's home page inside area 1062, the
/// contact page inside area 1063; nothing elsewhere.
std::vector<std::string> AboutPagesAt(Point client);

/// "About Blorp Zibbo": icon, product line, rights, the two links, the two notices.
class CAboutDlg : public QDialog {
  public:
    /// `urls` opens the two links (kept alive by the caller); null: the desktop's browser.
    explicit CAboutDlg(QWidget* parent = nullptr, UrlOpener* urls = nullptr);
    ~CAboutDlg() override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    std::unique_ptr<UrlOpener> ownUrls_;
    UrlOpener* urls_ = nullptr;
};

}  // namespace zibbo
