/*
 * Carries out in Qt widgets what the core decides and hands the user's actions back to it. Menu
 * commands, skin buttons, tray clicks, timers and frame events become calls on core_, which acts
 * on the window through the shell methods here. The dialog lives inside an outer frame that it
 * owns itself, so a change of the dialog's size is followed by fitting the frame to it. Functions
 * set in the services replace the real screen, tray and dialogs. Run initialises, shows the frame
 * and waits in its own event loop until the dialog finishes.
 */
#include "shell/qt/app/base_template_dlg.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QShortcut>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QtMath>

#include "app/ids.h"
#include "app/main_menus.h"
#include "app/window_layout.h"
#include "settings/program_paths.h"
#include "shell/qt/app/about_dlg.h"
#include "shell/qt/app/app_icon.h"
#include "shell/qt/support/bug_report_command.h"
#include "shell/qt/support/desktop_url_opener.h"
#include "shell/qt/support/qt_sound_player.h"
#include "shell/qt/ticker/status_bar_ticker.h"
#include "support/log.h"
#include "support/program_info.h"
#include "support/support_calls.h"
#include "support/url_opener.h"

namespace zibbo {

namespace {

QRect ToQRect(Rect r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Runs inside the constructor's initialiser list, as an argument for core_. It may fill services_,
// ownSound_, ownUrls_ and support_ because they are declared before core_ and so exist already;
// moving core_ above them would break this. Afterwards the sound and urls pointers are set, and
// the methods that play sounds or open pages use them without a check.
MainWindowHooks CBaseTemplateDlg::Hooks() {
    if (services_.sound == nullptr) {
        ownSound_ = std::make_unique<QtSoundPlayer>();
        services_.sound = ownSound_.get();
    }
    if (services_.urls == nullptr) {
        ownUrls_ = std::make_unique<DesktopUrlOpener>();
        services_.urls = ownUrls_.get();
    }
    // Must follow the urls fallback above, since the pointer is dereferenced here.
    support_ = std::make_unique<SupportCalls>(*services_.urls, services_.programDirectory.empty()
                                                                   ? GetProgramDirectory()
                                                                   : services_.programDirectory);
    MainWindowHooks hooks;
    hooks.pages.portalHost = std::string(PortalHost());
    hooks.pages.featureRequestUrl = FeatureRequestUrl();
    hooks.pages.forumUrl = ForumUrl();
    hooks.pages.makerHomeUrl = MakerHomeUrl();
    hooks.pages.helpFilePath = [this] { return support_->HelpFilePath(); };
    hooks.pages.practiceTablePath = [this] { return support_->PracticeTablePath(); };
    hooks.log = [](const std::string& line) { LogLine(line); };
    hooks.controlHeld = services_.controlHeld;
    hooks.noGameHint = services_.noGameHint;
    return hooks;
}

// core_ receives *this while display_, tickerArea_ and tray_ are still null. Shell methods that
// use them may run only after the body below has made them.
CBaseTemplateDlg::CBaseTemplateDlg(QWidget* parent, MainWindowServices services)
    : CSkinDialog(ids::kSkinBitmap, parent),
      services_(std::move(services)),
      frame_(std::make_unique<MainFrame>()),
      appIcon_(AppIcon()),
      core_(*this, Hooks()) {
    setObjectName(QStringLiteral("CBaseTemplateDlg"));
    // The template: the skin's size in pixels, below the menu bar of the outer window.
    setFixedSize(kTemplateClientSize.width, kTemplateClientSize.height);
    frame_->setObjectName(QStringLiteral("BlorpZibboMainWindow"));
    frame_->setWindowTitle(Text(kMainWindowTitle));
    // This makes the frame the dialog's Qt parent in place of the one passed in; the destructor
    // has to undo it.
    frame_->SetClient(this);
    frame_->SetHandlers({[this] { core_.OnMinimised(); }, [this] { core_.OnClose(); },
                         [this] {
                             // The width stays 0 until the core has asked for an outer size, so
                             // earlier moves of the frame change nothing.
                             if (scaledOuter_.width > 0) {
                                 ResizeToOuter(scaledOuter_);
                             }
                         },
                         [this] { core_.OnShown(); }});
    BuildMenus();
    frame_->FitToClient();

    display_ = new ZibboDisplay(this);
    display_->setObjectName(QStringLiteral("BoardView"));
    display_->setGeometry(ToQRect(kTemplateBoardViewRect));
    tickerArea_ = new QWidget(this);
    tickerArea_->setObjectName(QStringLiteral("TickerArea"));
    tickerArea_->hide();

    connect(this, &CSkinDialog::ControlClicked, this, [this](int id) { core_.OnCommand(id); });
    // Escape wherever the keyboard focus is inside the outer window: on the frame itself (where
    // it sits after the window was activated by its title bar, the taskbar or Alt+Tab), the menu
    // bar or this dialog. The dialog's own Escape (its reject) comes to the same place.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), frame_.get());
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] { core_.OnEscape(); });

    tray_ = new QSystemTrayIcon(appIcon_, this);
    tray_->setToolTip(Text(kProductName));
    connect(tray_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                switch (reason) {
                    case QSystemTrayIcon::Context:
                        core_.OnTrayEvent(kTrayIconId, TrayEvent::kContextMenu);
                        break;
                    case QSystemTrayIcon::DoubleClick:
                        core_.OnTrayEvent(kTrayIconId, TrayEvent::kLeftDoubleClick);
                        break;
                    case QSystemTrayIcon::Trigger:
                        core_.OnTrayEvent(kTrayIconId, TrayEvent::kLeftClick);
                        break;
                    // The middle click and reasons Qt cannot name end here.
                    default:
                        core_.OnTrayEvent(kTrayIconId, TrayEvent::kOther);
                        break;
                }
            });
}

CBaseTemplateDlg::~CBaseTemplateDlg() {
    // The outer window is this dialog's Qt parent: take the dialog out before it goes.
    setParent(nullptr);
    // Deleting the frame deletes its child widgets, which would destroy this dialog a second time
    // if it were still among them. The reset is done here because core_, declared last, is
    // destroyed before the other members, and the frame's handlers call it.
    frame_.reset();
}

void CBaseTemplateDlg::BuildMenus() {
    // Serves the menu bar and the tray menu alike, so a command reaches the core the same way from
    // both.
    const auto fill = [this](QMenu* menu, std::span<const MenuItem> items) {
        for (const MenuItem& item : items) {
            // Command 0 stands for a separator, so no real command can have that id.
            if (item.command == 0) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(Text(item.text));
            action->setData(item.command);
            // The id is captured by value, because item is gone by the time the action is
            // triggered.
            connect(action, &QAction::triggered, this,
                    [this, id = item.command] { core_.OnCommand(id); });
        }
    };
    for (const Menu& menu : MainMenuBar()) {
        fill(frame_->MenuBar()->addMenu(Text(menu.title)), menu.items);
    }
    trayMenu_ = new QMenu(this);
    fill(trayMenu_, TrayMenuItems());
}

bool CBaseTemplateDlg::OnInitDialog() {
    // Run calls this as well, so the window can be initialised ahead of Run without being set up
    // twice.
    if (initialised_) {
        return true;
    }
    // Set before the work starts, so that a nested call during the initialisation returns at once.
    initialised_ = true;
    CSkinDialog::OnInitDialog();
    display_->show();
    core_.OnInitDialog();
    return true;
}

int CBaseTemplateDlg::Run() {
    OnInitDialog();
    frame_->show();
    if (frame_->IsAlwaysOnTop()) {
        frame_->raise();
        frame_->activateWindow();
    }
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    // The core may have ended the run during the initialisation or the showing. The finished
    // signal was then sent before the loop was connected, and exec() would wait for it forever.
    if (!core_.HasEnded()) {
        loop.exec();
    }
    return result();
}

// The base class's reject is deliberately not called: the dialog stays open unless the core
// answers by ending the run through EndRun.
void CBaseTemplateDlg::reject() {
    core_.OnEscape();
}

// ---- MainShell ----

void CBaseTemplateDlg::SetSlotText(int slot, const std::string& text) {
    SetSkinText(slot, QString::fromStdString(text), true);
}

// An id without a button is passed over silently, here and in the two methods below.
void CBaseTemplateDlg::SetButtonFaces(int controlId, const art::FaceSet& faces) {
    if (CBitmapBtn* button = Button(controlId)) {
        button->SetFaces(faces);
        button->update();
    }
}

void CBaseTemplateDlg::SetButtonText(int controlId, const std::string& text) {
    if (CBitmapBtn* button = Button(controlId)) {
        button->setText(QString::fromStdString(text));
    }
}

void CBaseTemplateDlg::EnableButton(int controlId, bool enabled) {
    if (CBitmapBtn* button = Button(controlId)) {
        button->setEnabled(enabled);
    }
}

// The board view and the ticker's area are held as members, so they are picked out before the
// button lookup. An id that matches nothing moves nothing.
void CBaseTemplateDlg::MoveControl(int controlId, Rect rect) {
    QWidget* control = nullptr;
    if (controlId == ids::kBoardView) {
        control = display_;
    } else if (controlId == ids::kTickerArea) {
        control = tickerArea_;
    } else {
        control = Button(controlId);
    }
    if (control != nullptr) {
        control->setGeometry(ToQRect(rect));
    }
}

void CBaseTemplateDlg::SetBoard(const std::string& board) {
    display_->SetBoard(board);
}

void CBaseTemplateDlg::SetHint(const MoveList& moves) {
    display_->SetHint(std::vector<int>(moves.begin(), moves.end()));
}

WindowId CBaseTemplateDlg::OwnWindow() {
    return frame_->NativeId();
}

void CBaseTemplateDlg::SetIcons() {
    frame_->setWindowIcon(appIcon_);
}

void CBaseTemplateDlg::SetAlwaysOnTop(bool on) {
    frame_->SetAlwaysOnTop(on);
    // A hidden window only takes the flag; Run raises it after the first show.
    if (on && frame_->isVisible()) {
        frame_->raise();
        frame_->activateWindow();
    }
}

// The height changes relative to the present one, so calls must alternate. With a height of 400
// and 100 rows, collapsing gives 300 and expanding gives 400 again, but collapsing twice would
// give 200.
void CBaseTemplateDlg::ShowCollapsed(bool collapsed, int rows) {
    SetCollapsedOffset(rows);
    display_->setVisible(!collapsed);
    setFixedSize(width(), height() + (collapsed ? -rows : rows));
    // Has to come after the resize, because the frame takes its size from the dialog's.
    frame_->FitToClient();
    SetExpanded(!collapsed);
    update();
}

Size CBaseTemplateDlg::ScreenDpi() {
    // Qt scales the whole window by the screen's DPI (UseScreenScaling): in the window's own
    // pixels the screen has 96 DPI, so the DPI rule, made for pictures drawn 1:1 beside larger
    // text, leaves the window as it is. A DPI other than 96 here means a screen Qt left unscaled.
    std::pair<int, int> dpi{96, 96};
    // With neither a supplied function nor a screen, 96 by 96 stays.
    if (services_.screenDpi) {
        dpi = services_.screenDpi();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        dpi = {qRound(screen->logicalDotsPerInchX()), qRound(screen->logicalDotsPerInchY())};
    }
    return Size{dpi.first, dpi.second};
}

// Without a skin picture the template's size is used, so the caller does not get the size of a
// null picture.
Size CBaseTemplateDlg::SkinSize() {
    return Background().isNull() ? kTemplateClientSize
                                 : Size{Background().width(), Background().height()};
}

void CBaseTemplateDlg::ResizeOuterWindow(Size outer) {
    // Kept so that the frame's move handler can apply the same outer size again once the window
    // manager has added its borders.
    scaledOuter_ = outer;
    ResizeToOuter(outer);
}

void CBaseTemplateDlg::ResizeToOuter(Size outer) {
    // The outer size includes the window manager's frame, which X11 leaves to the window
    // manager: what the frame takes (when it is known) comes off, the rest is menu and client.
    const QRect framed = frame_->frameGeometry();
    const QRect inner = frame_->geometry();
    // Both values are 0 while the borders are unknown. A framed size of 808 x 630 around an inner
    // 800 x 600 gives 8 x 30.
    const Size decoration{framed.width() - inner.width(), framed.height() - inner.height()};
    const Size client = ClientSizeForOuter(outer, decoration, frame_->MenuBarHeight());
    // The client size is worked out for the expanded window; a collapsed one is lower by the
    // hidden rows.
    const QSize wanted(client.width, client.height - (IsExpanded() ? 0 : kCollapsedOffset));
    // Each move of the frame can lead here. Leaving a fitting size alone keeps a resize that
    // itself causes a move from going round again.
    if (wanted != size()) {
        setFixedSize(wanted);
        frame_->FitToClient();
    }
}

void CBaseTemplateDlg::HideWindow() {
    frame_->hide();
}

void CBaseTemplateDlg::RestoreWindow() {
    frame_->showNormal();
}

void CBaseTemplateDlg::ActivateWindow() {
    frame_->raise();
    frame_->activateWindow();
}

// Timers stop first, so that none calls the core after the end. The finished signal sent by done()
// is what makes the loop in Run quit.
void CBaseTemplateDlg::EndRun() {
    for (auto& [id, timer] : timers_) {
        timer->stop();
    }
    frame_->hide();
    // A dialog ends by done(), also while it is hidden with its window in the tray.
    QDialog::done(QDialog::Rejected);
}

// Each id gets one QTimer, made and connected on first use and kept after KillTimer. Setting the
// id again therefore restarts the same timer with the new period instead of adding a second one
// that would also call OnTimer.
void CBaseTemplateDlg::SetTimer(int id, int ms) {
    // A new id puts a null pointer into the map, and the reference lets the code below fill that
    // entry in place.
    QTimer*& timer = timers_[id];
    if (timer == nullptr) {
        timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, id] { core_.OnTimer(id); });
    }
    timer->start(ms);
}

void CBaseTemplateDlg::KillTimer(int id) {
    const auto it = timers_.find(id);
    if (it != timers_.end()) {
        it->second->stop();
    }
}

bool CBaseTemplateDlg::IsTimerActive(int id) const {
    const auto it = timers_.find(id);
    return it != timers_.end() && it->second->isActive();
}

int CBaseTemplateDlg::TimerInterval(int id) const {
    // at() cannot throw here, because an active timer is known to be in the map.
    return IsTimerActive(id) ? timers_.at(id)->interval() : 0;
}

bool CBaseTemplateDlg::TrayAvailable() {
    return services_.trayAvailable ? services_.trayAvailable()
                                   : QSystemTrayIcon::isSystemTrayAvailable();
}

void CBaseTemplateDlg::AddTrayIcon() {
    tray_->show();
}

void CBaseTemplateDlg::RemoveTrayIcon() {
    tray_->hide();
}

bool CBaseTemplateDlg::IsTrayIconShown() const {
    return tray_ != nullptr && tray_->isVisible();
}

void CBaseTemplateDlg::ShowTrayMenu() {
    if (frame_->isVisible()) {
        frame_->activateWindow();
    }
    // Right- and bottom-aligned at the pointer, as tray menus open upwards from a bottom panel.
    const QSize size = trayMenu_->sizeHint();
    // With the pointer at (1900, 1060) and a menu of 150 x 200, the menu's top left corner goes to
    // (1750, 860).
    trayMenu_->popup(QCursor::pos() - QPoint(size.width(), size.height()));
}

bool CBaseTemplateDlg::OpenWebPage(const std::string& url) {
    return services_.urls->Open(url);
}

bool CBaseTemplateDlg::OpenLocalPage(const std::string& path) {
    return services_.urls->OpenLocalFile(path);
}

void CBaseTemplateDlg::PlaySoundFile(const std::string& path) {
    services_.sound->Play(path);
}

void CBaseTemplateDlg::RunAboutBox() {
    if (services_.runAbout) {
        services_.runAbout();
        return;
    }
    // The box borrows this window's link opener, so it makes none of its own. exec() returns only
    // when the box closes, but it runs a nested event loop, so timers still reach the core
    // meanwhile.
    CAboutDlg about(frame_.get(), services_.urls);
    about.exec();
}

void CBaseTemplateDlg::RunBugReport(const char* where, WindowId gameWindow,
                                    const std::string& lastBoard, Point anchor) {
    // Collected before the choice below, so a supplied handler gets the same facts as the real
    // report.
    const GameFacts facts{lastBoard, anchor, Ticker().LastError()};
    if (services_.bugReport) {
        services_.bugReport(where, gameWindow, facts);
        return;
    }
    BugReport(*support_, *services_.urls, where, gameWindow, facts, frame_.get());
}

void CBaseTemplateDlg::ShowMessage(const std::string& text) {
    if (services_.showMessage) {
        services_.showMessage(text);
        return;
    }
    QMessageBox::warning(frame_.get(), Text(kProductName), QString::fromStdString(text));
}

bool CBaseTemplateDlg::IsBugReportOpen() {
    // The qualified name reaches the free function; without it the call would find this member and
    // recurse without end.
    return zibbo::IsBugReportOpen();
}

bool CBaseTemplateDlg::IsControlAt(int controlId, Point screen) {
    // Qt's global coordinates are screen pixels divided by the window's device pixel ratio.
    QWidget* control = Button(controlId);
    if (control == nullptr) {
        return false;
    }
    const qreal ratio = control->devicePixelRatioF();
    // At a ratio of 1.5, screen x = 301 becomes 200. Rounding down rather than towards zero keeps
    // points left of the origin outside: x = -1 becomes -1, not 0.
    const QPoint logical(qFloor(screen.x / ratio), qFloor(screen.y / ratio));
    // widgetAt gives the topmost widget of this program at the point, so a button covered by
    // another of its widgets does not count.
    return QApplication::widgetAt(logical) == control;
}

// Menus count as popups and dialogs only when they are modal; a window opened without being modal
// does not make this true.
bool CBaseTemplateDlg::IsMenuOrDialogOpen() {
    return QApplication::activePopupWidget() != nullptr ||
           QApplication::activeModalWidget() != nullptr;
}

}  // namespace zibbo
