/*
 * Runs the main window: a skinned dialog set as the client of an outer frame, with menus, a tray
 * icon, timers and buttons. Menu, tray menu and button signals meet in OnCommand as a numeric id,
 * and timer ticks meet in OnTimer, which keeps the tray step and forwards the rest. Run
 * initialises once, shows the frame and blocks in a local event loop until the dialog finishes.
 * The frame and the dialog end each other: closing the frame finishes the dialog, and a dialog
 * that finishes first closes the frame.
 */
#include "app/base_template_dlg.h"
#include "app/play_controller_hooks.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>

#include "app/about_dlg.h"
#include "app/app_icon.h"
#include "app/ids.h"
#include "app/rooms.h"
#include "app/window_layout.h"
#include "platform/platform.h"
#include "settings/options/startup_sound.h"
#include "settings/program_paths.h"
#include "settings/program_settings.h"
#include "settings/settings_file.h"
#include "support/log.h"
#include "support/program_info.h"
#include "support/sound_player.h"
#include "support/support_calls.h"
#include "support/url_opener.h"
#include "ticker/ui/status_bar_ticker.h"

namespace zibbo {

namespace {

QRect ToQRect(Rect r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

QString Text(std::string_view text) {
    // The length is passed on, so the view needs no terminating null.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

CBaseTemplateDlg::CBaseTemplateDlg(QWidget* parent, MainWindowServices services)
    : CSkinDialog(ids::kSkinBitmap, parent),
      services_(std::move(services)),
      frame_(std::make_unique<MainFrame>()),
      appIcon_(AppIcon()) {
    // With no player supplied, the window owns one and points services_.sound at it, so later code
    // uses the same pointer in both cases without a null check.
    if (services_.sound == nullptr) {
        ownSound_ = std::make_unique<QtSoundPlayer>();
        services_.sound = ownSound_.get();
    }
    setObjectName(QStringLiteral("CBaseTemplateDlg"));
    // The template: the skin's size in pixels, below the menu bar of the outer window.
    setFixedSize(kTemplateClientSize.width, kTemplateClientSize.height);
    frame_->setObjectName(QStringLiteral("BlorpZibboMainWindow"));
    frame_->setWindowTitle(Text(kMainWindowTitle));
    frame_->SetClient(this);
    frame_->SetHandlers({[this] { OnMinimised(); }, [this] { OnClose(); },
                         [this] {
                             // The width stays zero until ApplyDpiScaling has chosen an outer
                             // size, so without scaling this handler does nothing.
                             if (scaledOuter_.width > 0) {
                                 ResizeOuterWindow(scaledOuter_);
                             }
                         },
                         [this] { screen_.ownWindow = frame_->NativeId(); }});
    // OnCommand is the target of every action made here; the ids set here must match its cases or
    // the room table.
    BuildMenus();
    frame_->FitToClient();

    // The display and the ticker area are children of this dialog, so Qt deletes them; the raw
    // pointers do not own them.
    display_ = new ZibboDisplay(this);
    display_->setObjectName(QStringLiteral("BoardView"));
    display_->setGeometry(ToQRect(kTemplateBoardViewRect));
    tickerArea_ = new QWidget(this);
    tickerArea_->setObjectName(QStringLiteral("TickerArea"));
    tickerArea_->hide();

    connect(this, &CSkinDialog::ControlClicked, this, [this](int id) { OnCommand(id); });
    // Escape (the dialog's cancel) and any other end of the dialog close the whole window.
    connect(this, &QDialog::finished, this, [this] {
        // A dialog that finishes while the frame is hidden, as it is in the tray, leaves nothing
        // to close.
        if (frame_->isVisible()) {
            frame_->close();
        }
    });
}

CBaseTemplateDlg::~CBaseTemplateDlg() {
    // The outer window is this dialog's Qt parent: take the dialog out before it goes.
    setParent(nullptr);
    // The frame's handlers capture this and use other members, so the frame is destroyed here,
    // while those members still exist.
    frame_.reset();
}

void CBaseTemplateDlg::BuildMenus() {
    QMenuBar* bar = frame_->MenuBar();
    // The id is captured by value for each action, so the menu bar and the tray menu share one
    // dispatch.
    const auto add = [this](QMenu* menu, const QString& text, int id) {
        QAction* action = menu->addAction(text);
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    };
    QMenu* options = bar->addMenu(QStringLiteral("Options"));
    add(options, QStringLiteral("Program options"), ids::kProgramOptions);
    options->addSeparator();
    add(options, QStringLiteral("Request a feature"), ids::kRequestFeature);
    QMenu* rooms = bar->addMenu(QStringLiteral("Rooms"));
    // The entries come from the room table, and OnCommand looks the same commands up through
    // RoomForCommand, not in its switch.
    for (const Room& room : Rooms()) {
        add(rooms, Text(room.label), room.command);
    }
    QMenu* help = bar->addMenu(QStringLiteral("Help"));
    add(help, QStringLiteral("About Blorp Zibbo"), ids::kAbout);
    help->addSeparator();
    add(help, QStringLiteral("Website"), ids::kWebsite);
    add(help, QStringLiteral("Instructions"), ids::kInstructions);
    add(help, QStringLiteral("Practice table"), ids::kPracticeTable);
    help->addSeparator();
    add(help, QStringLiteral("&Submit a bug report"), ids::kBugReport);

    trayMenu_ = new QMenu(this);
    add(trayMenu_, QStringLiteral("Restore"), ids::kTrayRestore);
    trayMenu_->addSeparator();
    add(trayMenu_, QStringLiteral("Options"), ids::kTrayOptions);
    trayMenu_->addSeparator();
    add(trayMenu_, QStringLiteral("Exit"), ids::kAppExit);
}

bool CBaseTemplateDlg::OnInitDialog() {
    // Run calls this even if it was called directly before; a second pass would create another
    // tray icon and restart the timers.
    if (initialised_) {
        return true;
    }
    initialised_ = true;
    // 1. The skinned base: expanded, client size, first button faces.
    CSkinDialog::OnInitDialog();
    // 2. Big and small icon.
    frame_->setWindowIcon(appIcon_);
    // 3. The locator never takes this window for the game.
    screen_.ownWindow = frame_->NativeId();
    // 4. The board view sits on control 1009 (made with the dialog; shown from here on).
    display_->show();
    // 5. The options dialog's small icons come from the same pictures when it opens.
    // 6. Settings.
    LoadSettings();
    // 7. On top of other windows, or not.
    ApplyAlwaysOnTop();
    // 8. The start-up sound, without waiting for it.
    PlayStartSound();
    // 9. The play controller's start state.
    InitPlayController();
    // 10. The counter line.
    SetSkinText(kCountersSlot, QStringLiteral("Games: 0   Tokens: 0   Best: 0"), true);
    // 11. The tray icon is prepared here and shown only while the window hides in the tray.
    tray_ = new QSystemTrayIcon(appIcon_, this);
    tray_->setToolTip(Text(kProductName));
    connect(tray_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Only translates Qt's reasons into TrayEvent values; what each event does is
                // decided by TrayActionFor in OnTrayEvent.
                switch (reason) {
                    case QSystemTrayIcon::Context:
                        OnTrayEvent(kTrayIconId, TrayEvent::kContextMenu);
                        break;
                    case QSystemTrayIcon::DoubleClick:
                        OnTrayEvent(kTrayIconId, TrayEvent::kLeftDoubleClick);
                        break;
                    case QSystemTrayIcon::Trigger:
                        OnTrayEvent(kTrayIconId, TrayEvent::kLeftClick);
                        break;
                    default:
                        OnTrayEvent(kTrayIconId, TrayEvent::kOther);
                        break;
                }
            });
    // 12. The news band's place, from the client size before any DPI scaling.
    tickerArea_->setGeometry(ToQRect(TickerAreaRect(Size{width(), height()})));
    // 13. The buttons.
    for (int id :
         {ids::kShowHintButton, ids::kPlayHintButton, ids::kAutoPlayButton, ids::kCollapseButton}) {
        Button(id)->setGeometry(ToQRect(InitialButtonRect(id)));
    }
    // 14. Screen DPI.
    ApplyDpiScaling();
    // 15-17. The news band, unless Ctrl is held.
    ConfigureTicker();
    StartTicker();
    // 18. The play controller's timers.
    SetTimer(ids::kStatusTimer, ids::kStatusTimerMs);
    // Ticks of both timers go to the play controller, so they start only after InitPlayController
    // has run.
    SetTimer(ids::kShowClockTimer, ids::kShowClockTimerMs);
    LogLine("started; window 0x" + QString::number(screen_.ownWindow, 16).toStdString() +
            ", screen DPI " + std::to_string(dpi_));
    return true;
}

int CBaseTemplateDlg::Run() {
    OnInitDialog();
    frame_->show();
    // ApplyAlwaysOnTop already ran during initialisation, but the frame was still hidden then and
    // its raise was skipped, so it is done here.
    if (frame_->IsAlwaysOnTop()) {
        frame_->raise();
        frame_->activateWindow();
    }
    QEventLoop loop;
    // Connected before the loop starts. Every way out passes through finished, and result() then
    // returns the code given to done(), which is Rejected when OnClose ends the run.
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    loop.exec();
    return result();
}

void CBaseTemplateDlg::ApplyAlwaysOnTop() {
    const bool on = Settings().AlwaysOnTop;
    frame_->SetAlwaysOnTop(on);
    // Switching the setting off, or applying it to a hidden frame, changes only the flag and does
    // not pull the window forward.
    if (on && frame_->isVisible()) {
        frame_->raise();
        frame_->activateWindow();
    }
}

void CBaseTemplateDlg::PlayStartSound() {
    if (const auto sound = StartupSound(Settings())) {
        services_.sound->Play(*sound);
    }
}

void CBaseTemplateDlg::ApplyDpiScaling() {
    // 96 by 96 is the unscaled baseline and stays in force when there is neither a supplied DPI
    // function nor a primary screen.
    std::pair<int, int> dpi{96, 96};
    if (services_.screenDpi) {
        dpi = services_.screenDpi();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        dpi = {qRound(screen->logicalDotsPerInchX()), qRound(screen->logicalDotsPerInchY())};
    }
    dpi_ = DpiValue(dpi.first, dpi.second);
    // At 96 or below the layout stays as the template has it, and scaledOuter_ stays zero.
    if (dpi_ <= 96) {
        return;
    }
    // Scaling starts from the real skin's size; the template's size stands in when no background
    // picture is loaded.
    const Size skin = Background().isNull() ? kTemplateClientSize
                                            : Size{Background().width(), Background().height()};
    display_->setGeometry(ToQRect(kScaledBoardViewRect));
    if (const auto outer = ScaledWindowSize(dpi_, skin)) {
        // Remembered so that the frame's handler can repeat the resize later, when the decoration
        // may measure differently.
        scaledOuter_ = *outer;
        ResizeOuterWindow(*outer);
    }
}

void CBaseTemplateDlg::ResizeOuterWindow(Size outer) {
    // The outer size includes the window manager's frame, which X11 leaves to the window
    // manager: what the frame takes (when it is known) comes off, the rest is menu and client.
    const QRect framed = frame_->frameGeometry();
    const QRect inner = frame_->geometry();
    // While the window has no frame yet, both rectangles are equal and the decoration is zero. A
    // frame of 808 by 632 around an inner 800 by 600 gives 8 by 32.
    const Size decoration{framed.width() - inner.width(), framed.height() - inner.height()};
    const Size client = ClientSizeForOuter(outer, decoration, frame_->MenuBarHeight());
    // The computed height is for the expanded dialog. A collapsed one stays shorter by
    // kCollapsedOffset, so a repeated resize does not open it up again.
    const QSize wanted(client.width, client.height - (IsExpanded() ? 0 : kCollapsedOffset));
    // A dialog that already has the wanted size is left alone, so repeated calls settle.
    if (wanted != size()) {
        setFixedSize(wanted);
        frame_->FitToClient();
    }
}

bool CBaseTemplateDlg::OnCommand(int id) {
    // Room commands come from a table rather than fixed cases, so they are looked up before the
    // switch.
    if (const Room* room = RoomForCommand(id)) {
        OpenUrl(RoomUrl(PortalHost(), *room));
        return true;
    }
    switch (id) {
        case ids::kProgramOptions:
        case ids::kTrayOptions:
            // A modal dialog runs its own event loop, in which timers keep firing, so the
            // controller is told to drop its move before the dialog opens. The text states the
            // reason; the about box and the bug report do the same.
            Controller().DropMove("the options dialog opened");
            RunProgramOptions();
            return true;
        case ids::kRequestFeature:
            RequestAFeature();
            return true;
        case ids::kAbout:
            Controller().DropMove("the about box opened");
            if (services_.runAbout) {
                services_.runAbout();
            } else {
                CAboutDlg about(frame_.get());
                about.exec();
            }
            return true;
        case ids::kWebsite:
            Forum();
            return true;
        case ids::kInstructions:
            HelpFile();
            return true;
        case ids::kPracticeTable: {
            const std::string page = PracticeTablePath();
            // An empty path means there is no page to open; the command still counts as handled.
            if (!page.empty()) {
                OpenUrl("file://" + page);
            }
            return true;
        }
        case ids::kBugReport: {
            Controller().DropMove("the bug report opened");
            // The board, the anchor and the ticker's last error are collected before the report
            // opens, so they describe the state at the moment of the command.
            const GameFacts facts{display_->Board(), Point{screen_.anchorX, screen_.anchorY},
                                  Ticker().LastError()};
            if (services_.bugReport) {
                services_.bugReport("hlpmenu", screen_.gameWindow, facts);
            } else {
                BugReport("hlpmenu", screen_.gameWindow, facts, frame_.get());
            }
            return true;
        }
        case ids::kTrayRestore:
            RestoreFromTray();
            return true;
        case ids::kAppExit:
            // Exit closes the frame rather than the dialog, so it takes the same path through
            // OnClose as the close box.
            frame_->close();
            return true;
        case ids::kAutoPlayButton:
        case ids::kShowHintButton:
        case ids::kPlayHintButton:
            ForwardButtonToPlayController(id);
            return true;
        case ids::kCollapseButton:
            ExpandOrCollapse();
            return true;
        default:
            return false;
    }
}

// Switches between full and reduced height. IsExpanded keeps its old value until SetExpanded near
// the end, so every step before that must use the local expand, which is the new state.
void CBaseTemplateDlg::ExpandOrCollapse() {
    SetCollapsedOffset(kCollapsedOffset);
    const bool expand = !IsExpanded();
    display_->setVisible(expand);
    for (int id :
         {ids::kAutoPlayButton, ids::kShowHintButton, ids::kPlayHintButton, ids::kCollapseButton}) {
        CBitmapBtn* button = Button(id);
        const QRect r = button->geometry();
        // The Rect gets left plus width as its right edge; QRect::right() would be one pixel less
        // and shrink the button on every toggle.
        const Rect moved = MovedForCollapse(
            Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}, expand);
        button->setGeometry(ToQRect(moved));
    }
    // Works from the current height, so it also suits a scaled window. If the offset were 200, a
    // height of 600 would collapse to 400 and expand back to 600.
    setFixedSize(width(), height() + (expand ? kCollapsedOffset : -kCollapsedOffset));
    frame_->FitToClient();
    // The new state is passed in, since asking IsExpanded here would still give the old one.
    ShowHintButton().setEnabled(Controller().ShowHintEnabled(expand));
    CollapseButton().setText(expand ? QStringLiteral("Collapse") : QStringLiteral("Expand"));
    SetExpanded(expand);
    UpdateCollapseButton(expand);
}

void CBaseTemplateDlg::SetTimer(int id, int ms) {
    // Indexing the map adds a null pointer for a new id, and the reference lets the new timer be
    // stored in that slot. Later calls reuse the object: SetTimer(7, 500) followed by SetTimer(7,
    // 200) leaves one timer with a period of 200 ms.
    QTimer*& timer = timers_[id];
    if (timer == nullptr) {
        timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, id] { OnTimer(id); });
    }
    timer->start(ms);
}

void CBaseTemplateDlg::KillTimer(int id) {
    const auto it = timers_.find(id);
    if (it != timers_.end()) {
        // The timer is stopped but kept in the map with its connection, ready for the next
        // SetTimer. An unknown id is ignored.
        it->second->stop();
    }
}

bool CBaseTemplateDlg::IsTimerActive(int id) const {
    const auto it = timers_.find(id);
    return it != timers_.end() && it->second->isActive();
}

int CBaseTemplateDlg::TimerInterval(int id) const {
    // at() cannot throw here, because IsTimerActive has just found the id.
    return IsTimerActive(id) ? timers_.at(id)->interval() : 0;
}

void CBaseTemplateDlg::OnTimer(int id) {
    if (id == ids::kTrayTimer) {
        // QTimer repeats by default, so the tray step stops its own timer to run once per
        // minimise.
        KillTimer(ids::kTrayTimer);
        HideIntoTray();
        return;
    }
    ForwardTimerToPlayController(id);
}

void CBaseTemplateDlg::OnMinimised() {
    const bool trayAvailable = services_.trayAvailable ? services_.trayAvailable()
                                                       : QSystemTrayIcon::isSystemTrayAvailable();
    // Minimising does not hide the window at once: it arms a timer whose tick calls HideIntoTray.
    // If the rule says no, the window is minimised in the ordinary way.
    if (MinimiseArmsTray(Settings().MinimizeToTray, trayAvailable)) {
        SetTimer(ids::kTrayTimer, ids::kTrayTimerMs);
    }
}

void CBaseTemplateDlg::HideIntoTray() {
    frame_->hide();
    // tray_ is null until OnInitDialog has created the icon.
    if (tray_ != nullptr) {
        tray_->show();
    }
}

void CBaseTemplateDlg::RestoreFromTray() {
    // showNormal clears the minimised state as well as showing the frame, which was minimised
    // before it was hidden.
    frame_->showNormal();
    if (tray_ != nullptr) {
        tray_->hide();
    }
}

bool CBaseTemplateDlg::IsTrayIconShown() const {
    return tray_ != nullptr && tray_->isVisible();
}

void CBaseTemplateDlg::OnTrayEvent(int iconId, TrayEvent event) {
    switch (TrayActionFor(iconId, event)) {
        case TrayAction::kShowPopup:
            ShowTrayPopup();
            break;
        case TrayAction::kRestore:
            RestoreFromTray();
            frame_->raise();
            frame_->activateWindow();
            break;
        case TrayAction::kNone:
            break;
    }
}

void CBaseTemplateDlg::ShowTrayPopup() {
    if (frame_->isVisible()) {
        frame_->activateWindow();
    }
    // Right- and bottom-aligned at the pointer, as tray menus open upwards from a bottom panel.
    const QSize size = trayMenu_->sizeHint();
    // popup takes the top-left corner, so the menu's size is subtracted: with the pointer at
    // (1900, 1060) and a menu of 120 by 90, it opens at (1780, 970).
    trayMenu_->popup(QCursor::pos() - QPoint(size.width(), size.height()));
}

void CBaseTemplateDlg::OnClose() {
    if (tray_ != nullptr) {
        tray_->hide();
    }
    // No tick may reach the controller once the window is closing. The timers are only stopped
    // here; Qt deletes them with the dialog.
    for (auto& [id, timer] : timers_) {
        timer->stop();
    }
    // Also a window hidden in the tray ends the run (a hidden dialog would not end by itself).
    if (isVisible() || frame_->isHidden()) {
        done(QDialog::Rejected);
    }
}

bool CBaseTemplateDlg::IsAutoPlayButtonUnderCursor() const {
    // widgetAt gives null over another program's window, which does not match the button. The cast
    // is needed because Button is not const.
    return QApplication::widgetAt(QCursor::pos()) ==
           const_cast<CBaseTemplateDlg*>(this)->Button(ids::kAutoPlayButton);
}

bool CBaseTemplateDlg::IsBugReportWindowOpen() const {
    return IsBugReportOpen();
}

void CBaseTemplateDlg::PumpEvents() {
    // Handles what is pending and returns without waiting for more. Timers, commands and even
    // OnClose can run inside this call, so a caller must expect changed state afterwards.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace zibbo
