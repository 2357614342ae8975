/*
 * Builds the fixed-size about box and makes two of its areas act as links. Labels, the OK button
 * and the notices are child widgets made once in the constructor, while the two link texts are
 * painted straight onto the dialog. The same two area functions place that text, choose the
 * pointer's shape and decide what a click opens, so what is drawn and what reacts stay in step. A
 * click passes through AboutPagesAt to the link opener, which is either the caller's or one the
 * dialog owns.
 */
#include "shell/qt/app/about_dlg.h"

#include <QFont>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "app/ids.h"
#include "app/window_layout.h"
#include "shell/qt/app/app_icon.h"
#include "shell/qt/support/desktop_url_opener.h"
#include "support/program_info.h"
#include "support/url_opener.h"

namespace zibbo {

namespace {

QRect ToQRect(Rect r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

// The right and bottom edges lie outside: a rectangle from 10 to 20 holds x = 19 but not x = 20,
// so two areas that share an edge never both match.
bool Contains(Rect r, Point p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The parent owns the label, so a caller may drop the returned pointer.
QLabel* AddLabel(QWidget* parent, const QString& text, Rect where, Qt::Alignment align) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(ToQRect(where));
    label->setAlignment(align);
    // Without this QLabel guesses the format, and a text that looks like markup would be rendered
    // instead of shown as written.
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

Rect AboutWebsiteArea() {
    return DialogUnitsToPixels(141, 61, 89, 11);
}

Rect AboutContactArea() {
    return DialogUnitsToPixels(7, 61, 110, 11);
}

// The areas are tested separately, not as alternatives: a point inside both would give both pages,
// the home page first.
std::vector<std::string> AboutPagesAt(Point client) {
    std::vector<std::string> pages;
    if (Contains(AboutWebsiteArea(), client)) {
        pages.push_back(MakerHomeUrl());
    }
    if (Contains(AboutContactArea(), client)) {
        pages.push_back(MakerContactUrl());
    }
    return pages;
}

CAboutDlg::CAboutDlg(QWidget* parent, UrlOpener* urls) : QDialog(parent), urls_(urls) {
    // From here on urls_ is not null, which mousePressEvent relies on; ownUrls_ only keeps the
    // fallback alive.
    if (urls_ == nullptr) {
        ownUrls_ = std::make_unique<DesktopUrlOpener>();
        urls_ = ownUrls_.get();
    }
    setWindowTitle(QStringLiteral("About Blorp Zibbo"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    // The template's 8-point sans face, as pixels at 96 DPI: the texts were fitted to it.
    QFont face(QStringLiteral("Liberation Sans"));
    face.setPixelSize(11);
    setFont(face);
    const Rect box = DialogUnitsToPixels(0, 0, 237, 140);
    setFixedSize(box.Width(), box.Height());
    // Without tracking, Qt sends move events only while a button is held, and the pointer would
    // not change on hovering.
    setMouseTracking(true);

    auto* icon = new QLabel(this);
    icon->setGeometry(ToQRect(DialogUnitsToPixels(11, 17, 20, 20)));
    icon->setPixmap(AppIcon().pixmap(32, 32));
    AddLabel(this, QString::fromUtf8(kAboutVersionLine.data(), qsizetype(kAboutVersionLine.size())),
             DialogUnitsToPixels(40, 10, 119, 8), Qt::AlignLeft | Qt::AlignTop);
    AddLabel(this, QStringLiteral("Copyright \u00a9 Fenwright Software.\nAll rights reserved."),
             DialogUnitsToPixels(40, 25, 181, 25), Qt::AlignLeft | Qt::AlignTop);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(ToQRect(DialogUnitsToPixels(180, 7, 50, 14)));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    AddLabel(this, QStringLiteral("Contact"), DialogUnitsToPixels(9, 51, 88, 8), Qt::AlignHCenter);
    AddLabel(this, QStringLiteral("Website"), DialogUnitsToPixels(137, 51, 88, 8),
             Qt::AlignHCenter);

    // The notices use a small extra-light face of 11 pixels' cell height, as the box always had.
    QFont notices = font();
    notices.setPixelSize(9);
    notices.setWeight(QFont::ExtraLight);
    // Each pair holds the notice's address, so no text is copied before the label takes it.
    for (const auto& [text, where] :
         {std::pair{&AboutLegalNotice(), DialogUnitsToPixels(7, 74, 223, 24)},
          std::pair{&AboutTrademarkNotice(), DialogUnitsToPixels(7, 99, 223, 37)}}) {
        QLabel* label = AddLabel(this, QString::fromStdString(*text), where, Qt::AlignCenter);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setWordWrap(true);
        label->setFont(notices);
    }
}

CAboutDlg::~CAboutDlg() = default;

// Child widgets are drawn on top of this, so a label laid over a link area would hide the link's
// text.
void CAboutDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter p(this);
    p.setPen(QColor(0, 0, 255));
    p.drawText(ToQRect(AboutWebsiteArea()), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
               QString::fromStdString(std::string(MakerHost())));
    p.drawText(ToQRect(AboutContactArea()), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
               QString::fromStdString(MakerSupportEmail()));
}

void CAboutDlg::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const Point p{at.x(), at.y()};
    if (Contains(AboutWebsiteArea(), p) || Contains(AboutContactArea(), p)) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
    QDialog::mouseMoveEvent(event);
}

void CAboutDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        for (const std::string& page : AboutPagesAt(Point{at.x(), at.y()})) {
            urls_->Open(page);
        }
    }
    QDialog::mousePressEvent(event);
}

}  // namespace zibbo
