/*
 * Checks the program options from the plain rules up to the command that runs the dialog. The rule
 * tests work on ProgramSettings records and need no window. The dialog tests open CProgramOptions
 * on a temporary settings file, with its sound, file chooser and error message replaced by
 * recorders, then press controls and compare the form, the global record and the bytes of the
 * file. The command tests answer the modal dialog from a queued timer. The fixture shares
 * Settings() and the settings path with the code under test, so it sets both before each test and
 * puts them back afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "qt_app_environment.h"
#include "settings/dialog_template.h"
#include "settings/file_bytes.h"
#include "settings/options_rules.h"
#include "settings/program_paths.h"
#include "settings/settings_file.h"
#include "settings/startup_sound.h"
#include "shell/qt/options/fallback_icons.h"
#include "shell/qt/options/options_command.h"
#include "shell/qt/options/program_options.h"

namespace zibbo {
namespace {

namespace fs = std::filesystem;
using namespace options_id;

// ---- The rules, without a window ----

TEST(OptionsRules, OpeningPutsAnOutOfRangeSpeedBackToFourInTheRecord) {
    struct Case {
        int stored;
        int shown;
    };
    // Speeds from 1 to 10 are kept, so the cases take both ends and a value just beyond each: 0
    // and 11 become 4, while 1 and 10 stay.
    for (const Case c : {Case{0, 4}, Case{11, 4}, Case{-3, 4}, Case{1, 1}, Case{10, 10}}) {
        ProgramSettings record;
        record.PlaySpeed = c.stored;
        record.PlayTime = 7;
        // The record is passed by reference and changed: the corrected speed is written back to it
        // as well as to the returned form. The play time is corrected in the form only.
        const ProgramSettings form = OpenOptionsForm(record);
        EXPECT_EQ(form.PlaySpeed, c.shown) << c.stored;
        EXPECT_EQ(record.PlaySpeed, c.shown) << c.stored;
        // A play time outside the list is no selection in the form, but the record keeps it.
        EXPECT_EQ(form.PlayTime, kNoPlayTime);
        EXPECT_EQ(record.PlayTime, 7);
    }
}

TEST(OptionsRules, SpeedCaptionHasEightBlanksBeforeAndTwoAfterTheNumber) {
    EXPECT_EQ(PlaySpeedCaption(4), "Play Speed        4  ");
    // The blanks are fixed and do not pad to a width, so a two-digit speed makes the caption one
    // character longer.
    EXPECT_EQ(PlaySpeedCaption(10), "Play Speed        10  ");
}

TEST(OptionsRules, PlayAgainAndPlayTimeKeepEachOtherConsistent) {
    ProgramSettings form;
    form.PlayTime = 2;
    // Only the change from checked to unchecked moves the list to "Never Stop". A repeated uncheck
    // and a check both keep the chosen time, whereas choosing a time sets the flag.
    SetAlwaysPlayAgain(form, false);  // checked -> unchecked: "Never Stop"
    EXPECT_FALSE(form.AlwaysPlayAgain);
    EXPECT_EQ(form.PlayTime, kNeverStop);
    form.PlayTime = 2;
    SetAlwaysPlayAgain(form, false);  // already unchecked: the list is left alone
    EXPECT_EQ(form.PlayTime, 2);
    SetAlwaysPlayAgain(form, true);
    EXPECT_EQ(form.PlayTime, 2);
    form.AlwaysPlayAgain = false;
    ChoosePlayTime(form, 3);
    EXPECT_TRUE(form.AlwaysPlayAgain);
    EXPECT_EQ(form.PlayTime, 3);
}

TEST(OptionsRules, WhatOkWritesHasNoLineBreakAndNoPlayTimeOutsideTheList) {
    ProgramSettings form;
    // Every carriage return and line feed is dropped, wherever it stands, and the rest is joined.
    // The settings file holds one entry per line, so a break inside the name would start a new
    // line there.
    form.SoundFile = "a\r\nb\n.wav\r";
    form.PlayTime = 9;
    const ProgramSettings saved = SettingsToSave(form);
    EXPECT_EQ(saved.SoundFile, "ab.wav");
    EXPECT_EQ(saved.PlayTime, -1);
}

TEST(StartupSound, PlaysTheNamedFileOnlyWhenSwitchedOn) {
    const std::string dir = GetProgramDirectory();
    struct Case {
        bool on;
        std::string name;
        std::optional<std::string> played;
    };
    // The file need not exist, since only the path is worked out. A relative name is put under the
    // program directory with its backslashes turned round, an absolute one stays as it is, and no
    // path comes back when the sound is off or has no name.
    const Case cases[] = {
        {false, "Fenwright.wav", std::nullopt},
        {true, "", std::nullopt},
        {true, "Fenwright.wav", dir + "/Fenwright.wav"},
        {true, "sounds\\start.wav", dir + "/sounds/start.wav"},
        {true, "/usr/share/sounds/x.wav", "/usr/share/sounds/x.wav"},
    };
    for (const Case& c : cases) {
        ProgramSettings settings;
        settings.PlaySoundOnStart2 = c.on;
        settings.SoundFile = c.name;
        EXPECT_EQ(StartupSound(settings), c.played) << c.on << " " << c.name;
    }
}

TEST(OptionsLayout, DialogUnitsScaleWithTheFontAndRoundToTheNearestPixel) {
    // MS Sans Serif 8 at 96 dpi: letters 312 pixels wide, 13 high, so base units 6 x 13.
    const DialogBaseUnits small = BaseUnitsFromFont(312, 13);
    EXPECT_EQ(small.x, 6);
    EXPECT_EQ(small.y, 13);
    EXPECT_EQ(MapDialogRect(kOptionsSize, small), (DialogRect{0, 0, 321, 345}));
    // A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of the
    // base height. Here x is 7 * 6 / 4 = 10.5, which rounds up to 11, and y is 95 * 13 / 8 =
    // 154.375, which rounds down to 154.
    EXPECT_EQ(MapDialogRect({7, 95, 198, 28}, small), (DialogRect{11, 154, 297, 46}));
    const DialogBaseUnits larger = BaseUnitsFromFont(26 * 15, 16);  // average 7.5 -> 8
    EXPECT_EQ(larger.x, 8);
    EXPECT_EQ(MapDialogRect({13, 16, 66, 10}, larger), (DialogRect{26, 32, 132, 20}));
}

// ---- The dialog ----

class OptionsDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = fs::temp_directory_path() / "options_test.XXXXXX";
        // mkdtemp replaces the six X characters in place, so it needs the string's own writable
        // buffer. Afterwards `pattern` holds the name of the new directory.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = (dir_ / "Fenwright.ini").string();
        OverrideSettingsFilePath(path_);
        Settings() = ProgramSettings{};
        services_.playSound = [this](const std::string& path) { played_.push_back(path); };
        // Notes where the chooser would start and returns chosenFile_. An empty optional plays the
        // part of a user who cancels.
        services_.chooseSoundFile = [this](QWidget*, const std::string& start) {
            browseStart_ = start;
            return chosenFile_;
        };
        services_.showError = [this](QWidget*, const std::string& message) {
            errors_.push_back(message);
        };
    }
    void TearDown() override {
        OverrideSettingsFilePath("");
        Settings() = ProgramSettings{};
        std::error_code ignored;
        // The owner's rights are given back first so that the directory can be removed. Errors are
        // ignored, because failing to clean up says nothing about the test.
        fs::permissions(dir_, fs::perms::owner_all, ignored);
        fs::remove_all(dir_, ignored);
    }

    // Shows the dialog without running a modal loop, so the call returns and the test works the
    // controls itself. The record is passed by reference and may be corrected on opening, so tests
    // that need the old values keep a copy.
    std::unique_ptr<CProgramOptions> Open(ProgramSettings& record) {
        auto dialog = std::make_unique<CProgramOptions>(record, services_);
        dialog->show();
        return dialog;
    }

    // These helpers cast without a check, so the id must belong to a control of that type.
    static QCheckBox* Check(const CProgramOptions& d, int id) {
        return static_cast<QCheckBox*>(d.Control(id));
    }
    static QComboBox* List(const CProgramOptions& d) {
        return static_cast<QComboBox*>(d.Control(kPlayTime));
    }
    static QSlider* Slider(const CProgramOptions& d) {
        return static_cast<QSlider*>(d.Control(kSpeedSlider));
    }
    static QLineEdit* Edit(const CProgramOptions& d) {
        return static_cast<QLineEdit*>(d.Control(kSoundFile));
    }
    static QString Caption(const CProgramOptions& d) {
        return static_cast<QGroupBox*>(d.Control(kSpeedGroup))->title();
    }
    static void Press(const CProgramOptions& d, int id) {
        // A real mouse event and not click(), so the control has to be enabled to react, as it
        // would for a user.
        QTest::mouseClick(d.Control(id), Qt::LeftButton);
    }

    // Binary mode keeps the line ends as given. The stream is a temporary that is closed at the
    // end of the statement, so the bytes are in the file when the next line reads it.
    void Put(const std::string& bytes) const { std::ofstream(path_, std::ios::binary) << bytes; }
    std::string File() const { return ReadFileBytes(path_).bytes; }
    bool FileExists() const { return fs::exists(path_); }

    fs::path dir_;
    std::string path_;
    OptionsServices services_;
    std::vector<std::string> played_;
    std::vector<std::string> errors_;
    std::optional<std::string> chosenFile_;
    std::string browseStart_;
};

TEST_F(OptionsDialogTest, WithoutASettingsFileEveryDefaultIsShown) {
    LoadSettings();
    auto d = Open(Settings());
    EXPECT_EQ(d->windowTitle(), "Program options");
    EXPECT_FALSE(d->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(Check(*d, kAlwaysOnTop)->isChecked());
    EXPECT_TRUE(Check(*d, kAlwaysHint)->isChecked());
    EXPECT_FALSE(Check(*d, kMinimizeToTray)->isChecked());
    EXPECT_TRUE(Check(*d, kAlwaysPlayAgain)->isChecked());
    EXPECT_EQ(List(*d)->currentText(), "Never Stop");
    EXPECT_TRUE(List(*d)->isEnabled());
    EXPECT_FALSE(Check(*d, kPlaySoundOnStart)->isChecked());
    EXPECT_EQ(Edit(*d)->text(), "Fenwright.wav");
    // The name and its two buttons follow the start-up sound's check box, which is off by default.
    for (int id : {kSoundFile, kPlayButton, kBrowseButton}) {
        EXPECT_FALSE(d->Control(id)->isEnabled()) << id;
    }
    EXPECT_EQ(Slider(*d)->value(), 4);
    EXPECT_EQ(Caption(*d), "Play Speed        4  ");
    EXPECT_TRUE(Check(*d, kUseUndos)->isChecked());
    EXPECT_TRUE(Check(*d, kUsePowerUps)->isChecked());
    EXPECT_FALSE(Check(*d, kRainbow)->isChecked());
    QStringList items;
    for (int i = 0; i < List(*d)->count(); ++i) {
        items << List(*d)->itemText(i);
    }
    EXPECT_EQ(items, QStringList({"1 hour", "2 hour", "4 hour", "8 hour", "16 hour", "24 hour",
                                  "Never Stop"}));
    // Loading the defaults and opening the dialog must not create the file; only OK writes it.
    EXPECT_FALSE(FileExists());
}

// The layout follows the font: at small and large sizes every text is whole, no two controls
// overlap and everything lies inside the dialog.
TEST_F(OptionsDialogTest, EveryTextFitsAndNoControlsOverlapAtAnyFontSize) {
    // The application font is global, so it is kept here and put back at the end for the tests
    // that follow.
    const QFont original = QApplication::font();
    for (int points : {7, 9, 12, 16}) {
        QFont font = original;
        font.setPointSize(points);
        QApplication::setFont(font);
        // Opened after the font is set, as the layout is worked out from the font in use.
        auto d = Open(Settings());
        const QRect client(QPoint(0, 0), d->size());
        std::vector<QWidget*> controls;
        for (QWidget* w : d->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const std::string what = std::to_string(points) + "pt " + w->metaObject()->className();
            EXPECT_TRUE(client.contains(w->geometry())) << what;
            if (auto* check = qobject_cast<QCheckBox*>(w)) {
                // The size hint is the width the whole text needs; a control narrower than that
                // would cut it off.
                EXPECT_LE(check->sizeHint().width(), check->width())
                    << what << " " << check->text().toStdString();
            } else if (auto* label = qobject_cast<QLabel*>(w)) {
                EXPECT_LE(label->sizeHint().width(), label->width())
                    << what << " " << label->text().toStdString();
            }
            // Group boxes are left out of the overlap check because they surround other controls
            // on purpose. Each other control is compared with those before it, so every pair is
            // looked at once.
            if (!qobject_cast<QGroupBox*>(w)) {
                for (QWidget* other : controls) {
                    EXPECT_FALSE(w->geometry().intersects(other->geometry()))
                        << what << " and " << other->metaObject()->className();
                }
                controls.push_back(w);
            }
        }
    }
    QApplication::setFont(original);
}

TEST_F(OptionsDialogTest, UncheckingPlayAgainSelectsNeverStopAndDisablesTheList) {
    Settings().PlayTime = 2;
    auto d = Open(Settings());
    EXPECT_EQ(List(*d)->currentText(), "4 hour");
    Press(*d, kAlwaysPlayAgain);
    EXPECT_FALSE(Check(*d, kAlwaysPlayAgain)->isChecked());
    EXPECT_EQ(List(*d)->currentText(), "Never Stop");
    EXPECT_FALSE(List(*d)->isEnabled());
    Press(*d, kAlwaysPlayAgain);
    EXPECT_TRUE(Check(*d, kAlwaysPlayAgain)->isChecked());
    EXPECT_TRUE(List(*d)->isEnabled());
    // Checking the box again enables the list but does not bring back the "4 hour" that was chosen
    // before.
    EXPECT_EQ(List(*d)->currentText(), "Never Stop");
}

TEST_F(OptionsDialogTest, ChoosingEightHoursChecksPlayAgainAndOkStoresThree) {
    auto d = Open(Settings());
    List(*d)->setFocus();
    // Setting the index in code only prepares the list at "4 hour". The key press then makes the
    // choice as a user would, which Qt reports by a signal that a change from code does not send.
    List(*d)->setCurrentIndex(2);
    QTest::keyClick(List(*d), Qt::Key_Down);  // the user's choice: "8 hour"
    EXPECT_EQ(List(*d)->currentText(), "8 hour");
    EXPECT_TRUE(Check(*d, kAlwaysPlayAgain)->isChecked());
    Press(*d, kOk);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    // The file stores the position in the list, counted from 0, so the fourth entry, "8 hour", is
    // written as 3.
    EXPECT_NE(File().find("PlayTime:=3\r\n"), std::string::npos) << File();
}

TEST_F(OptionsDialogTest, SliderAtTheSlowEndShowsAndStoresTen) {
    auto d = Open(Settings());
    Slider(*d)->setFocus();
    // End moves a slider to its maximum, which is 10 here.
    QTest::keyClick(Slider(*d), Qt::Key_End);
    EXPECT_EQ(Caption(*d), "Play Speed        10  ");
    QTest::keyClick(d.get(), Qt::Key_Return);  // Enter is OK
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_TRUE(File().starts_with("[SPEED]\r\nPlaySpeed:=10\r\n")) << File();
    EXPECT_EQ(Settings().PlaySpeed, 4) << "the dialog itself leaves the record alone";
}

TEST_F(OptionsDialogTest, DefaultThenCancelOrEscapeWritesNothing) {
    const std::string before =
        "; mine\r\n[SPEED]\r\nPlaySpeed:=9\r\n[GENERAL]\r\nAlwaysOnTop:=0\r\n";
    // The second value is no control: it selects the Escape key, so both ways of giving up run
    // through the same checks.
    for (int ending : {kCancel, 0}) {
        Put(before);
        LoadSettings();
        // A copy, so that the global record can be compared with its state before the dialog
        // opened.
        const ProgramSettings record = Settings();
        auto d = Open(Settings());
        EXPECT_EQ(Slider(*d)->value(), 9);
        Press(*d, kDefault);
        EXPECT_EQ(Slider(*d)->value(), 4);
        EXPECT_EQ(Caption(*d), "Play Speed        4  ");
        EXPECT_TRUE(Check(*d, kAlwaysOnTop)->isChecked());
        EXPECT_EQ(File(), before) << "Default writes nothing";
        if (ending == kCancel) {
            Press(*d, kCancel);
        } else {
            QTest::keyClick(d.get(), Qt::Key_Escape);
        }
        EXPECT_EQ(d->result(), QDialog::Rejected);
        EXPECT_EQ(File(), before);
        EXPECT_EQ(Settings(), record);
    }
}

TEST_F(OptionsDialogTest, DefaultPutsEveryDefaultBack) {
    // The values are given in the order in which ProgramSettings declares its members, so a member
    // added in between shifts those after it. Play Again is off and the sound is on, the opposite
    // of the defaults, so Default has to flip both enabled states.
    ProgramSettings record{7, false, true, false, false, 6, true, "x.wav", false, false, true};
    auto d = Open(record);
    EXPECT_TRUE(d->Control(kPlayButton)->isEnabled());
    EXPECT_FALSE(List(*d)->isEnabled());
    Press(*d, kDefault);
    EXPECT_EQ(d->Form(), ProgramSettings{});
    EXPECT_FALSE(d->Control(kPlayButton)->isEnabled());
    EXPECT_TRUE(List(*d)->isEnabled());
}

TEST_F(OptionsDialogTest, WithSoundOffTheButtonsAreDisabledAndOkStillWritesTheName) {
    Settings().SoundFile = "chimes\\start.wav";
    auto d = Open(Settings());
    // Both clicks land on disabled buttons, so neither service may be called.
    Press(*d, kPlayButton);
    Press(*d, kBrowseButton);
    EXPECT_TRUE(played_.empty());
    EXPECT_TRUE(browseStart_.empty()) << "the file dialog was opened";
    Press(*d, kOk);
    // The name is saved as typed, backslash included; it is turned into a path only when the sound
    // is to be played.
    EXPECT_NE(File().find("SoundFile:=chimes\\start.wav\r\n"), std::string::npos) << File();
}

TEST_F(OptionsDialogTest, PlayResolvesTheNameAgainstTheProgramDirectory) {
    Settings().PlaySoundOnStart2 = true;
    auto d = Open(Settings());
    struct Case {
        QString typed;
        std::vector<std::string> played;
    };
    const std::string dir = GetProgramDirectory();
    const Case cases[] = {
        {"sounds\\start.wav", {dir + "/sounds/start.wav"}},
        {"/usr/share/sounds/x.wav", {"/usr/share/sounds/x.wav"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        // The recorder is emptied for each case, so an empty list after the last one means that
        // Play did nothing without a name.
        played_.clear();
        Edit(*d)->setText(c.typed);
        Press(*d, kPlayButton);
        EXPECT_EQ(played_, c.played) << c.typed.toStdString();
    }
}

TEST_F(OptionsDialogTest, BrowsingShowsTheChosenFileAndCancellingChangesNothing) {
    Settings().PlaySoundOnStart2 = true;
    Put("[SOUND]\r\nSoundFile:=old.wav\r\nPlaySoundOnStart2:=1\r\n");
    LoadSettings();
    const std::string before = File();
    auto d = Open(Settings());
    // The first round cancels the chooser. It still has to start from the present name, resolved
    // to a full path, and leave the text as it was.
    chosenFile_.reset();
    Press(*d, kBrowseButton);
    EXPECT_EQ(browseStart_, GetProgramDirectory() + "/old.wav");
    EXPECT_EQ(Edit(*d)->text(), "old.wav");
    chosenFile_ = "/home/me/sounds/ding.wav";
    Press(*d, kBrowseButton);
    EXPECT_EQ(Edit(*d)->text(), "/home/me/sounds/ding.wav");
    Press(*d, kCancel);
    EXPECT_EQ(Settings().SoundFile, "old.wav");
    EXPECT_EQ(File(), before);
}

TEST_F(OptionsDialogTest, ALineBreakNeverReachesTheNameOrTheFile) {
    Settings().PlaySoundOnStart2 = true;
    auto d = Open(Settings());
    // If the breaks were kept, the middle part would become a line of its own in the settings file
    // and set the speed to 1.
    Edit(*d)->setText("a\nPlaySpeed:=1\r\n.wav");
    EXPECT_EQ(Edit(*d)->text(), "aPlaySpeed:=1.wav");
    chosenFile_ = "/tmp/two\nlines.wav";
    Press(*d, kBrowseButton);
    EXPECT_EQ(Edit(*d)->text(), "/tmp/twolines.wav");
    Press(*d, kOk);
    ProgramSettings loaded;
    // Reads the file into a fresh record as the next start would. The speed of 4 shows that no
    // extra entry was slipped in.
    LoadSettings(loaded, CConfig(path_));
    EXPECT_EQ(loaded.SoundFile, "/tmp/twolines.wav");
    EXPECT_EQ(loaded.PlaySpeed, 4);
}

// The dialog writes exactly what SaveSettings makes, into a missing file and into one that has
// text of its own, also for a record that opens with values the dialog corrects.
TEST_F(OptionsDialogTest, OkWritesTheSameBytesAsSaveSettings) {
    struct Case {
        const char* name;
        std::optional<std::string> existing;
        ProgramSettings record;
        ProgramSettings expected;  // what the dialog shows for it
    };
    ProgramSettings odd{10, false, true, false, false, 1, true, "dir/ding.wav", false, true, true};
    // Speed 0 and play time 7 lie just outside their ranges. The dialog shows 4 and no selection
    // for them, so `corrected` holds 4 and -1.
    ProgramSettings outOfRange = odd;
    outOfRange.PlaySpeed = 0;
    outOfRange.PlayTime = 7;
    ProgramSettings corrected = odd;
    corrected.PlaySpeed = 4;
    corrected.PlayTime = -1;
    // The second case starts from text with mixed line ends, a comment, a key of its own and no
    // final line break, so the comparison also covers how existing text is kept.
    const Case cases[] = {
        {"defaults, no file", std::nullopt, ProgramSettings{}, ProgramSettings{}},
        {"changed, file with comments",
         "; kept\n[GAME PLAY]\nrainbow: = 0\nother=1\n[SPEED]\r\nPlaySpeed:=2", odd, odd},
        {"out of range", std::nullopt, outOfRange, corrected},
    };
    for (const Case& c : cases) {
        const std::string reference = (dir_ / "reference.ini").string();
        fs::remove(path_);
        fs::remove(reference);
        if (c.existing) {
            Put(*c.existing);
            // The reference file starts from the same bytes and is written by SaveSettings alone.
            // The expected result is therefore not spelt out here and follows any change to the
            // file format.
            std::ofstream(reference, std::ios::binary) << *c.existing;
        }
        CConfig referenceConfig(reference);
        ASSERT_TRUE(SaveSettings(c.expected, referenceConfig));
        // The dialog may correct the record it is given, and the case is const, so it gets a copy.
        ProgramSettings record = c.record;
        auto d = Open(record);
        Press(*d, kOk);
        EXPECT_EQ(File(), ReadFileBytes(reference).bytes) << c.name;
    }
}

TEST_F(OptionsDialogTest, AFailedSaveIsReportedAndKeepsTheDialogOpen) {
    // The parent directory does not exist, so the file cannot be created and OK has to fail.
    OverrideSettingsFilePath((dir_ / "missing" / "Fenwright.ini").string());
    auto d = Open(Settings());
    Press(*d, kOk);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("missing/Fenwright.ini"), std::string::npos) << errors_[0];
    // The dialog stays open so that the user's entries are not lost, and Cancel still works
    // afterwards.
    EXPECT_TRUE(d->isVisible());
    Press(*d, kCancel);
    EXPECT_EQ(d->result(), QDialog::Rejected);
}

TEST_F(OptionsDialogTest, IconsComeFromTheSourceOrTheDialogsOwnDrawing) {
    QPixmap red(16, 16);
    red.fill(Qt::red);
    // The source has an icon for Play only and returns a null one for any other id. Browse must
    // then fall back to the dialog's own drawing.
    services_.icon = [&](int id) { return id == kSmallPlayIcon ? QIcon(red) : QIcon(); };
    auto d = Open(Settings());
    const auto pixels = [&](int id) {
        return static_cast<QPushButton*>(d->Control(id))->icon().pixmap(16, 16).toImage();
    };
    EXPECT_EQ(pixels(kPlayButton), red.toImage());
    EXPECT_EQ(pixels(kBrowseButton), FallbackIcon(kSmallFolderIcon).pixmap(16, 16).toImage());
    EXPECT_FALSE(FallbackIcon(kSmallPlayIcon).isNull());
    EXPECT_TRUE(FallbackIcon(1).isNull());
}

// ---- The options command ----

// Runs `act` on the modal dialog once the command has opened it.
void WhenOpen(std::function<void(CProgramOptions&)> act) {
    // The timer fires after this function has returned, inside the command's modal loop, so `act`
    // is captured by copy.
    QTimer::singleShot(0, [act] {
        auto* dialog = dynamic_cast<CProgramOptions*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

TEST_F(OptionsDialogTest, CommandReloadsTheRecordAfterOkOnly) {
    Put("[AUTO-PLAY]\r\nAlwaysPlayAgain:=0\r\nPlayTime:=6\r\n");
    LoadSettings();
    // The file does not name AlwaysHint, so a reload would bring back the default, true. That
    // makes it a marker for whether the record was loaded again.
    Settings().AlwaysHint = false;  // a change in memory only, as the play controller makes
    WhenOpen([](CProgramOptions& d) {
        static_cast<QCheckBox*>(d.Control(kAlwaysOnTop))->click();
        d.reject();
    });
    EXPECT_FALSE(RunOptionsCommand(nullptr, services_));
    EXPECT_FALSE(Settings().AlwaysHint) << "not reloaded after Cancel";
    EXPECT_TRUE(Settings().AlwaysOnTop);

    WhenOpen([](CProgramOptions& d) {
        static_cast<QCheckBox*>(d.Control(kAlwaysOnTop))->click();
        static_cast<QComboBox*>(d.Control(kPlayTime))->setCurrentIndex(0);
        // A second options command while the dialog is open opens no second dialog.
        EXPECT_FALSE(RunOptionsCommand(nullptr, {}));
        d.accept();
    });
    EXPECT_TRUE(RunOptionsCommand(nullptr, services_));
    EXPECT_FALSE(Settings().AlwaysOnTop);
    EXPECT_FALSE(Settings().AlwaysHint) << "the dialog showed and saved the record's value";
    EXPECT_EQ(Settings().PlayTime, 0);
    EXPECT_TRUE(Settings().AlwaysPlayAgain) << "loaded with the load rules";
}

TEST_F(OptionsDialogTest, CommandSurvivesItsOwnerGoingAwayMeanwhile) {
    auto* owner = new QWidget;
    // Deleting a widget deletes its children too, so a dialog parented to the owner goes away
    // while its modal loop is still running. The command then has to return false, as for Cancel,
    // and write nothing.
    WhenOpen([owner](CProgramOptions&) { delete owner; });
    EXPECT_FALSE(RunOptionsCommand(owner, services_));
    EXPECT_FALSE(FileExists());
}

}  // namespace
}  // namespace zibbo
