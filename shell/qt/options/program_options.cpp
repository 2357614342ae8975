/*
 * Builds the options dialog from a table of controls and keeps its widgets in step with an
 * OptionsModel. A click on the play-again box or a choice in the play time list makes a round
 * trip: Form() reads the widgets, the model takes that form and applies its rule, and ShowForm()
 * puts the result back. Those handlers listen to signals that setChecked and setCurrentIndex do
 * not raise, so ShowForm() cannot set them off again. The form goes to the model's Ok() in
 * accept(), and the dialog closes only if that succeeds.
 */
#include "shell/qt/options/program_options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <algorithm>
#include <iterator>
#include <utility>

#include "settings/config.h"
#include "settings/dialog_template.h"
#include "settings/options_model.h"
#include "settings/options_rules.h"
#include "settings/program_paths.h"
#include "settings/settings_file.h"
#include "settings/startup_sound.h"
#include "shell/qt/options/fallback_icons.h"
#include "shell/qt/options/single_line_validator.h"

namespace zibbo {
namespace {

using namespace options_id;

// The length is passed along because a string_view need not end in a null character.
QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// File names in the settings are the file system's bytes; the edit box shows them decoded.
QString FromFileName(const std::string& name) {
    return QFile::decodeName(QByteArray::fromStdString(name));
}

// The inverse of FromFileName. A plain toStdString() would give UTF-8 even where file names use
// another encoding, and the stored name would no longer match the file.
std::string ToFileName(const QString& name) {
    return QFile::encodeName(name).toStdString();
}

QRect ToQRect(DialogRect r) {
    return QRect(r.x, r.y, r.width, r.height);
}

// Hands over the width of all 52 letters together, undivided, and the font's height. The whole
// layout is scaled from these two numbers, so it follows the dialog's font.
DialogBaseUnits BaseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    return BaseUnitsFromFont(metrics.horizontalAdvance(QStringLiteral(
                                 "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")),
                             metrics.height());
}

// Qt reports a cancelled dialog as an empty string; it becomes nullopt here, so BrowseSoundFile
// can treat this function and services_.chooseSoundFile alike.
std::optional<std::string> AskForWaveFile(QWidget* parent, const std::string& startPath) {
    const QString chosen = QFileDialog::getOpenFileName(
        parent, QStringLiteral("Choose the start-up sound"), FromFileName(startPath),
        QStringLiteral("Wave sounds (*.wav);;All files (*)"));
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return ToFileName(QDir::toNativeSeparators(chosen));
}

void ShowSaveError(QWidget* parent, const std::string& message) {
    QMessageBox::warning(parent, Text(kOptionsTitle), QString::fromStdString(message));
}

}  // namespace

CProgramOptions::CProgramOptions(ProgramSettings& record, OptionsServices services, QWidget* parent)
    : QDialog(parent), services_(std::move(services)), model_(record) {
    // A fixed dialog with a title and no close box: it ends with OK, Cancel or Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(Text(kOptionsTitle));
    setModal(true);
    CreateControls();
    // The controls must be filled before the two rules run, since both rules read them back
    // through Form() to decide what is enabled.
    ShowForm(model_.Form());
    ApplySoundRule();
    ApplyPlayAgainRule();
    Control(kAlwaysOnTop)->setFocus();
}

CProgramOptions::~CProgramOptions() = default;

void CProgramOptions::CreateControls() {
    const DialogBaseUnits base = BaseUnitsOf(font());
    setFixedSize(ToQRect(MapDialogRect(kOptionsSize, base)).size());
    // An empty services_.icon and one that returns a null icon end the same way, in the built-in
    // drawing.
    const auto icon = [this](int id) {
        QIcon icon = services_.icon ? services_.icon(id) : QIcon();
        return icon.isNull() ? FallbackIcon(id) : icon;
    };

    // Created in the template's order, which is also the tab order and the stacking order: a
    // group box lies below the controls it frames.
    const int groupPadding = MapDialogRect({0, 0, 3, 0}, base).width;
    // The frame of the latest group box. A control is measured against this one only, so a group
    // must come before its controls in the table. Until the first group box it is a null
    // rectangle, which contains no point.
    QRect group;
    for (const DialogControl& c : OptionsControls()) {
        QRect rect = ToQRect(MapDialogRect(c.units, base));
        QWidget* widget = nullptr;
        switch (c.kind) {
            case ControlKind::GroupBox:
                widget = new QGroupBox(Text(c.text), this);
                break;
            case ControlKind::CheckBox:
                widget = new QCheckBox(Text(c.text), this);
                break;
            case ControlKind::Label: {
                auto* label = new QLabel(Text(c.text), this);
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                widget = label;
                break;
            }
            case ControlKind::PlayTimeList: {
                playTime_ = new QComboBox(this);
                playTime_->setAccessibleName(QStringLiteral("Play time"));
                for (std::string_view item : kPlayTimeItems) {
                    playTime_->addItem(Text(item));
                }
                // Room for every item, so the opened list needs no scroll bar.
                playTime_->setMaxVisibleItems(static_cast<int>(std::size(kPlayTimeItems)));
                // The template gives the height of the opened list; closed, the box is as high
                // as its font needs.
                rect.setHeight(std::min(rect.height(), playTime_->sizeHint().height()));
                widget = playTime_;
                break;
            }
            case ControlKind::Edit:
                soundFile_ = new QLineEdit(this);
                soundFile_->setAccessibleName(QStringLiteral("Sound file"));
                soundFile_->setValidator(new SingleLineValidator(soundFile_));
                widget = soundFile_;
                break;
            case ControlKind::IconButton: {
                auto* button = new QPushButton(this);
                // A push button in a QDialog is auto-default unless told otherwise, and would take
                // the Enter key while it has the focus. Without that, Enter goes on to the
                // dialog's default button.
                button->setAutoDefault(false);
                button->setIconSize(QSize(16, 16));
                const bool play = c.id == kPlayButton;
                button->setIcon(icon(play ? kSmallPlayIcon : kSmallFolderIcon));
                button->setToolTip(play ? QStringLiteral("Play the sound")
                                        : QStringLiteral("Choose a wave file"));
                button->setAccessibleName(button->toolTip());
                widget = button;
                break;
            }
            case ControlKind::Slider:
                speed_ = new QSlider(Qt::Horizontal, this);
                speed_->setAccessibleName(QStringLiteral("Play speed, fast to slow"));
                speed_->setRange(kFastestSpeed, kSlowestSpeed);
                speed_->setTickInterval(1);
                speed_->setTickPosition(QSlider::TicksBothSides);
                speed_->setPageStep(1);
                // A native trackbar keeps its channel clear of the ends; here the groove runs to
                // the edge, so leave room for "fast" and "slow".
                rect.adjust(groupPadding, 0, -groupPadding, 0);
                widget = speed_;
                break;
            case ControlKind::DefaultButton:
            case ControlKind::Button: {
                auto* button = new QPushButton(Text(c.text), this);
                button->setDefault(c.kind == ControlKind::DefaultButton);
                widget = button;
                break;
            }
        }
        if (c.kind == ControlKind::GroupBox) {
            group = rect;
        } else if (c.kind == ControlKind::CheckBox || c.kind == ControlKind::Label) {
            // The template was measured for a narrower font and a smaller check mark: let a text
            // that would be cut off grow to the right, up to the frame of its group.
            const int limit = group.contains(rect.topLeft())
                                  ? group.right() + 1 - groupPadding - rect.x()
                                  : rect.width();
            // The text may widen the control but never narrow it. With a group at x 10 and 200
            // wide, padding 5 and a check box at x 20, the limit is 210 - 5 - 20 = 185: a box 120
            // wide whose text needs 150 becomes 150, and one that needs 220 stops at 185. Outside
            // the group the limit is the control's own width, so nothing changes.
            rect.setWidth(std::max(rect.width(), std::min(widget->sizeHint().width(), limit)));
        }
        widget->setGeometry(rect);
        // Controls with id 0 belong to the dialog like the others but cannot be found through
        // Control().
        if (c.id != 0) {
            controls_[c.id] = widget;
        }
    }
    // The casts from here on are unchecked: the table must give these ids to controls of the
    // matching kind, and the loop above must have created them.
    speedGroup_ = static_cast<QGroupBox*>(Control(kSpeedGroup));

    // clicked comes after the box has changed its state, so Form() already sees the new one. It is
    // used instead of toggled because ShowForm's setChecked raises toggled too, which would run
    // the rule while the form is only half shown.
    connect(CheckBoxOf(kPlaySoundOnStart), &QCheckBox::clicked, this, [this] { ApplySoundRule(); });
    connect(CheckBoxOf(kAlwaysPlayAgain), &QCheckBox::clicked, this,
            [this](bool checked) { PlayAgainClicked(checked); });
    connect(playTime_, &QComboBox::activated, this,
            [this](int position) { PlayTimeChosen(position); });
    // Unlike the other signals, valueChanged also follows setValue, so the caption keeps up both
    // with the user and with ShowForm.
    connect(speed_, &QSlider::valueChanged, this,
            [this](int value) { speedGroup_->setTitle(Text(PlaySpeedCaption(value))); });
    connect(static_cast<QPushButton*>(Control(kPlayButton)), &QPushButton::clicked, this,
            [this] { PlaySoundFile(); });
    connect(static_cast<QPushButton*>(Control(kBrowseButton)), &QPushButton::clicked, this,
            [this] { BrowseSoundFile(); });
    connect(static_cast<QPushButton*>(Control(kOk)), &QPushButton::clicked, this,
            &CProgramOptions::accept);
    connect(static_cast<QPushButton*>(Control(kDefault)), &QPushButton::clicked, this,
            [this] { PutDefaults(); });
    connect(static_cast<QPushButton*>(Control(kCancel)), &QPushButton::clicked, this,
            &CProgramOptions::reject);
}

// Callers in this class use the result without a null test, so each id they pass has to be in the
// table.
QWidget* CProgramOptions::Control(int id) const {
    const auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

QCheckBox* CProgramOptions::CheckBoxOf(int id) const {
    return static_cast<QCheckBox*>(Control(id));
}

// Starts from a default ProgramSettings and overwrites the fields that have a control. PlayTime is
// the position in the list, and the file name is turned back into the file system's bytes.
ProgramSettings CProgramOptions::Form() const {
    ProgramSettings form;
    form.PlaySpeed = speed_->value();
    form.AlwaysHint = CheckBoxOf(kAlwaysHint)->isChecked();
    form.MinimizeToTray = CheckBoxOf(kMinimizeToTray)->isChecked();
    form.AlwaysOnTop = CheckBoxOf(kAlwaysOnTop)->isChecked();
    form.AlwaysPlayAgain = CheckBoxOf(kAlwaysPlayAgain)->isChecked();
    form.PlayTime = playTime_->currentIndex();
    form.PlaySoundOnStart2 = CheckBoxOf(kPlaySoundOnStart)->isChecked();
    form.SoundFile = ToFileName(soundFile_->text());
    form.UseUndos = CheckBoxOf(kUseUndos)->isChecked();
    form.UsePowerUps = CheckBoxOf(kUsePowerUps)->isChecked();
    form.rainbow = CheckBoxOf(kRainbow)->isChecked();
    return form;
}

void CProgramOptions::ShowForm(const ProgramSettings& form) {
    // The slider clamps the value to its range, which is why the caption is made from the slider's
    // value and not from the form's.
    speed_->setValue(form.PlaySpeed);
    // setValue says nothing when the slider already stands there.
    speedGroup_->setTitle(Text(PlaySpeedCaption(speed_->value())));
    CheckBoxOf(kAlwaysHint)->setChecked(form.AlwaysHint);
    CheckBoxOf(kMinimizeToTray)->setChecked(form.MinimizeToTray);
    CheckBoxOf(kAlwaysOnTop)->setChecked(form.AlwaysOnTop);
    CheckBoxOf(kAlwaysPlayAgain)->setChecked(form.AlwaysPlayAgain);
    playTime_->setCurrentIndex(PlayTimeSelection(form.PlayTime));
    CheckBoxOf(kPlaySoundOnStart)->setChecked(form.PlaySoundOnStart2);
    soundFile_->setText(FromFileName(form.SoundFile));
    CheckBoxOf(kUseUndos)->setChecked(form.UseUndos);
    CheckBoxOf(kUsePowerUps)->setChecked(form.UsePowerUps);
    CheckBoxOf(kRainbow)->setChecked(form.rainbow);
}

// Whether the three sound controls are enabled is the model's decision, so it first gets what the
// widgets show now.
void CProgramOptions::ApplySoundRule() {
    model_.SetForm(Form());
    for (int id : {kSoundFile, kPlayButton, kBrowseButton}) {
        Control(id)->setEnabled(model_.SoundControlsEnabled());
    }
}

void CProgramOptions::ApplyPlayAgainRule() {
    model_.SetForm(Form());
    playTime_->setEnabled(model_.PlayTimeEnabled());
}

// The widgets go to the model before the click is applied. Otherwise ShowForm would put back an
// older form and wipe out edits the model has not heard of, such as a file name just typed.
void CProgramOptions::PlayAgainClicked(bool checked) {
    model_.SetForm(Form());
    model_.ClickPlayAgain(checked);
    ShowForm(model_.Form());
    ApplyPlayAgainRule();
}

// activated also comes when the user picks the item that is already selected, so the model hears
// of that choice too. The widgets are read first for the same reason as in PlayAgainClicked.
void CProgramOptions::PlayTimeChosen(int position) {
    model_.SetForm(Form());
    model_.ChoosePlayTime(position);
    ShowForm(model_.Form());
    ApplyPlayAgainRule();
}

// The widgets are not read first, since ShowForm overwrites them with the model's form anyway.
// Both rules must be applied again by hand, because the changes made by ShowForm raise no clicked
// signal.
void CProgramOptions::PutDefaults() {
    model_.PutDefaults();
    ShowForm(model_.Form());
    ApplySoundRule();
    ApplyPlayAgainRule();
}

// Takes the name from the edit box, not from the settings record, so the user can hear a sound
// before pressing OK. If no path results or no player was given, the button does nothing.
void CProgramOptions::PlaySoundFile() {
    const std::optional<std::string> path = SoundFileToPlay(Form().SoundFile);
    if (path && services_.playSound) {
        services_.playSound(*path);
    }
}

// Starts at the file now in the edit box if SoundFileToPlay gives one, else in the program
// directory. A cancelled choice leaves the edit box as it was.
void CProgramOptions::BrowseSoundFile() {
    const std::string start = SoundFileToPlay(Form().SoundFile).value_or(GetProgramDirectory());
    const std::optional<std::string> chosen = services_.chooseSoundFile
                                                  ? services_.chooseSoundFile(this, start)
                                                  : AskForWaveFile(this, start);
    if (chosen) {
        soundFile_->setText(FromFileName(*chosen));
    }
}

// Reads the widgets once more, because typing in the edit box or moving the slider does not update
// the model.
void CProgramOptions::accept() {
    model_.SetForm(Form());
    CConfig config;
    std::string error;
    if (!model_.Ok(config, &error)) {
        if (services_.showError) {
            services_.showError(this, error);
        } else {
            ShowSaveError(this, error);
        }
        return;
    }
    // Closes the dialog with the result Accepted, which RunOptionsCommand tests before it reloads
    // the settings.
    QDialog::accept();
}

}  // namespace zibbo
