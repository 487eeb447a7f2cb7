// The options dialog Parms: four tabs bound to the options logic (OptionsForm); it loads the
// current game when it is created and opens on "Game Options".
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "commands/game_state.h"
#include "commands/options_logic.h"
#include "commands/status_line.h"
#include "state/game_limits.h"
#include "ui/ui_common.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tlx::ui {

class Parms : public QDialog {
    Q_OBJECT

  public:
    // Creating the dialog runs its load step for the current game (ggameindex); the printers are
    // those of the program's printer profile (none: no printers).
    Parms(GameState& gs, SystemPrinterProfile* printers, QWidget* parent = nullptr);

    const OptionsForm& form() const { return form_; }

    // The faces the font chooser offers (tests: a fixed list; none: the printer's).
    void setPrinterFonts(std::vector<std::string> fonts) { fonts_ = std::move(fonts); }

    // The handlers, as the controls and menu items call them.
    void SaveAndReturn();  // "&Save and Return"
    void Cancel();         // "&Cancel": closes without asking; nothing is written
    // The close box, Alt+F4 and the menu come here: with changes the dialog asks whether to save
    // them first.
    void reject() override;
    // Each opens its chooser, a small window of its own, and takes what it chose as it closes.
    void ChooseDefaultPrinter();
    void ChooseFont();

    // Its window activated again: the command of a refused save kept on the line beside the buttons
    // is weighed again against the files as they are now (StillNeeded); the words stay.
    void WeighStatusAgain();

    // For a game New Game has just made: the note beside the buttons says first that it is new
    // and what to set (NewGameOptionsNote).
    void ShowNewGameNote(const QString& note);

    QTabWidget* tabs() const { return tabs_; }
    QLineEdit* profBox() const { return prof_; }
    QLineEdit* asstBox() const { return asst_; }
    QLineEdit* courseBox() const { return course_; }
    QLineEdit* sectBox() const { return sect_; }
    QLineEdit* gameNameBox() const { return gamename_; }
    QLineEdit* bankBox(int k) const { return banks_.at(k); }
    QLineEdit* playersBox(int k) const { return players_.at(k); }
    QRadioButton* economyButton(int k) const { return economy_.at(k); }
    QRadioButton* positionButton(int k) const { return k == 1 ? position1_ : position2_; }
    QCheckBox* competitiveBox() const { return gcompflagx_; }
    QLineEdit* compQtrBox() const { return compQtr_; }
    QCheckBox* printDateBox() const { return check1_; }
    QCheckBox* coverBox() const { return check2_; }
    QRadioButton* onePerBankButton() const { return option0_; }
    QRadioButton* onePerPlayerButton() const { return option1_; }
    QComboBox* printerCombo() const { return prnCombo_; }
    QLabel* printerLabel() const { return defaultPrinter_; }
    // Tells when the game's printer is not installed on this machine.
    QLabel* printerNote() const { return printerNote_; }
    QLabel* fontLabel() const { return defaultFont_; }
    QLabel* fontSizeLabel() const { return defaultFontSize_; }
    // Tells when the font size is larger than the bank pages can print.
    QLabel* fontSizeNote() const { return fontSizeNote_; }
    // The line beside the buttons: names the stored values that their boxes do not take, from the
    // moment the dialog opens, and keeps what a save that did not go through said (ShowLoadNote).
    QLabel* loadNote() const { return loadNote_; }
    QPushButton* saveButton() const { return command2_; }
    QPushButton* cancelButton() const { return command1_; }
    int helpContext() const { return helpContext_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // The printer and the font chosen, once their chooser has closed with them.
    void TakePrinter(const std::string& chosen);
    void TakeFont(const std::vector<std::string>& fonts, const std::string& face, double size);
    void Build();
    void ShowForm();
    void ShowPrinter();
    // The note beside the buttons: what a new game needs, then the stored values the boxes do
    // not take, then a pasted line break made a blank, and last what the last save that did not go
    // through said, its command (if any) ending the line.
    void ShowLoadNote();
    void CollectForm();
    // A line break pasted into the text box of setting becomes a blank there, and is told.
    void KeepOnOneLine(QLineEdit* box, OptionSetting setting, int bank);
    // Saves; true when the dialog may close, else the reason was shown.
    bool Save();
    void ShowMessage(const std::string& text);

    GameState& gs_;
    SystemPrinterProfile* printers_;
    OptionsSession session_;
    OptionsForm form_;
    std::vector<std::string> fonts_;
    int helpContext_ = 19;
    bool shownBefore_ = false;  // shown once: a later show event is a restore

    QTabWidget* tabs_ = nullptr;
    QLineEdit *prof_ = nullptr, *asst_ = nullptr, *course_ = nullptr, *sect_ = nullptr, *gamename_ = nullptr;
    std::array<QLineEdit*, kMaxBanks + 1> banks_{}, players_{};
    std::array<QRadioButton*, 9> economy_{};
    QRadioButton *position1_ = nullptr, *position2_ = nullptr;
    QCheckBox* gcompflagx_ = nullptr;
    QLineEdit* compQtr_ = nullptr;
    QCheckBox *check1_ = nullptr, *check2_ = nullptr;
    QRadioButton *option0_ = nullptr, *option1_ = nullptr;
    QComboBox* prnCombo_ = nullptr;
    QLabel *defaultPrinter_ = nullptr, *defaultFont_ = nullptr, *defaultFontSize_ = nullptr;
    QLabel* fontSizeNote_ = nullptr;
    QLabel* printerNote_ = nullptr;
    QLabel* loadNote_ = nullptr;
    QString newGameNote_;  // for a game New Game has just made
    QString pastedNote_;   // a line break pasted into a text box, made a blank
    // What the last save said when it did not go through (no words: it did), kept after its panel
    // is answered until the next save, with the advice its command is formed from.
    LineMessage refusal_;
    QPushButton *command1_ = nullptr, *command2_ = nullptr;
};

}  // namespace tlx::ui
