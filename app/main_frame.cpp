/*
 * Puts a menu bar above one client widget in a window of fixed size, and passes minimising and
 * closing on to optional handlers. The frame takes its size from the client, at the moment
 * FitToClient runs.
 */
#include "app/main_frame.h"

#include <QCloseEvent>
#include <QMenuBar>

namespace zibbo {

MainFrame::MainFrame() : QWidget(nullptr), menuBar_(new QMenuBar(this)) {
    // Caption, window menu and minimise; no maximise, no sizing border (fixed size).
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    // Keeps the bar inside the window; in a desktop's global menu it would leave the row reserved
    // by FitToClient empty.
    menuBar_->setNativeMenuBar(false);
    menuBar_->move(0, 0);
}

MainFrame::~MainFrame() = default;

void MainFrame::SetClient(QWidget* client) {
    client_ = client;
    client_->setParent(this);
    client_->setWindowFlags(Qt::Widget);
    client_->move(0, MenuBarHeight());
    // Qt hides a widget when its parent changes, so it has to be shown again.
    client_->show();
    FitToClient();
}

int MainFrame::MenuBarHeight() const {
    return menuBar_->sizeHint().height();
}

void MainFrame::FitToClient() {
    if (client_ == nullptr) {
        return;
    }
    const int menu = MenuBarHeight();
    menuBar_->setGeometry(0, 0, client_->width(), menu);
    client_->move(0, menu);
    // A 300 x 200 client under a bar 22 high makes the frame 300 x 222.
    setFixedSize(client_->width(), client_->height() + menu);
}

void MainFrame::SetAlwaysOnTop(bool on) {
    if (IsAlwaysOnTop() == on) {
        return;
    }
    // Read before the flag changes, because that hides the window; one that was already hidden
    // stays so.
    const bool shown = isVisible();
    // Changing the flags of a mapped window unmaps it; showing it again remaps it with the
    // window manager's "above" state set or cleared.
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown) {
        show();
    }
}

bool MainFrame::IsAlwaysOnTop() const {
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void MainFrame::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        // Only the step into the minimised state counts, so a further state change while minimised
        // does not call the handler again.
        if (isMinimized() && !(change->oldState() & Qt::WindowMinimized) && handlers_.minimised) {
            handlers_.minimised();
        }
    }
}

void MainFrame::closeEvent(QCloseEvent* event) {
    if (handlers_.closing) {
        handlers_.closing();
    }
    // Accepted whatever the handler did: it can react to the close but not veto it.
    event->accept();
}

}  // namespace zibbo
