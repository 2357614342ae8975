#pragma once

// The main window's outer window: title, icon, frame buttons and the menu bar, around the
// skinned dialog. The dialog's client area is the skin alone, below the menu bar, as the
// template lays it out; this window plays the part of the non-client area that a menu bar lives
// in on other desktops. It hands its window events (minimise, close) to the dialog.

#include <QWidget>
#include <functional>

#include "platform/window_system.h"

class QMenuBar;

namespace zibbo {

class MainFrame : public QWidget {
  public:
    struct Handlers {
        std::function<void()> minimised;  // the window was just minimised
        std::function<void()> closing;    // close box, window menu or a close request
        std::function<void()> framed;     // moved, or framed anew by the window manager
        std::function<void()> shown;      // shown, perhaps on a new native window
    };

    MainFrame();
    ~MainFrame() override;

    QMenuBar* MenuBar() const { return menuBar_; }
    void SetHandlers(Handlers handlers) { handlers_ = std::move(handlers); }

    /// Puts `client` below the menu bar, at its fixed size.
    void SetClient(QWidget* client);
    /// Sets the window to the client's current size plus the menu bar.
    void FitToClient();
    int MenuBarHeight() const;

    /// On top of other windows (the window manager's "above" state) or not; a shown window is
    /// shown again with the new state.
    void SetAlwaysOnTop(bool on);
    bool IsAlwaysOnTop() const;

    /// The X11 window that shows this window now. Qt's xcb platform makes a new native window
    /// when a show follows a change of the on-top state, and QWidget::winId() then still names
    /// the old one; the QWindow's id is the current one.
    WindowId NativeId();

  protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    QMenuBar* menuBar_;
    QWidget* client_ = nullptr;
    Handlers handlers_;
    bool shownOnce_ = false;
};

}  // namespace zibbo
