#include "shell/qt/app/main_frame.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>

namespace zibbo {

MainFrame::MainFrame() : QWidget(nullptr), menuBar_(new QMenuBar(this)) {
    // Caption, window menu and minimise; no maximise, no sizing border (fixed size).
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    menuBar_->setNativeMenuBar(false);
    menuBar_->move(0, 0);
}

MainFrame::~MainFrame() = default;

void MainFrame::SetClient(QWidget* client) {
    client_ = client;
    client_->setParent(this);
    client_->setWindowFlags(Qt::Widget);
    client_->move(0, MenuBarHeight());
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
    setFixedSize(client_->width(), client_->height() + menu);
}

void MainFrame::SetAlwaysOnTop(bool on) {
    if (IsAlwaysOnTop() == on) {
        return;
    }
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    QWindow* window = windowHandle();
    if (window != nullptr && shownOnce_) {
        // Once the window is on screen, only its state changes: QWidget::setWindowFlags would
        // unmap it, and might make a new X window whose id the locator does not know.
        overrideWindowFlags(flags);
        window->setFlags(flags);
    } else if (window != nullptr) {
        // Made but never shown: xcb would throw this X window away at the first show and make
        // another, so a tool that found the window by its title in between would hold a dead
        // id. Replace it now, before anything can map it.
        window->destroy();
        overrideWindowFlags(flags);
        window->setFlags(flags);
        window->create();
    } else {
        setWindowFlags(flags);
    }
}

bool MainFrame::IsAlwaysOnTop() const {
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void MainFrame::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        if (isMinimized() && !(change->oldState() & Qt::WindowMinimized) && handlers_.minimised) {
            handlers_.minimised();
        }
    }
}

WindowId MainFrame::NativeId() {
    if (QWindow* window = windowHandle()) {
        return static_cast<WindowId>(window->winId());
    }
    return static_cast<WindowId>(winId());
}

void MainFrame::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    shownOnce_ = true;
    // The show event comes before the native window is made visible, and so before xcb makes
    // its new window: look once the show is done.
    QTimer::singleShot(0, this, [this] {
        if (handlers_.shown) {
            handlers_.shown();
        }
    });
}

void MainFrame::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // The window manager frames a window after it is mapped; its frame shows up as a move.
    if (handlers_.framed) {
        handlers_.framed();
    }
}

void MainFrame::closeEvent(QCloseEvent* event) {
    if (handlers_.closing) {
        handlers_.closing();
    }
    event->accept();
}

}  // namespace zibbo
