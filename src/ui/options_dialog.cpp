// The options dialog's controls at their places on the four tabs, bound to the options logic.
#include "ui/options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <algorithm>
#include <cstdlib>

#include "commands/game_state.h"
#include "commands/printer_ops.h"
#include "filesafety/advice_now.h"
#include "printing/font_notes.h"
#include "state/game_limits.h"
#include "ui/click_label.h"
#include "ui/double_press_guard.h"
#include "ui/fitted_text.h"
#include "ui/keyboard_focus.h"
#include "ui/keyboard_rules.h"
#include "ui/message_boxes.h"
#include "ui/printer_font_choice.h"
#include "ui/qt_pdf_writer.h"
#include "ui/qt_print_device.h"

namespace tlx::ui {

namespace {

// How far the report face's glyphs, regular and bold, reach from the top of the tallest to the
// bottom of the deepest, per point of the size.
double InkPerPoint(const std::string& face) {
    double ink = 0;
    for (bool bold : {false, true}) {
        PrintFont font;
        font.name = face.empty() ? "Times New Roman" : face;
        font.bold = bold;
        QFont f = ReportQFont(font);
        f.setPixelSize(1000);
        const GlyphInk glyphs = MeasureGlyphInk(f);
        ink = std::max(ink, (glyphs.mostAbove + glyphs.mostBelow) / 1000);
    }
    return ink;
}

QString FontSizeNote(const std::string& face, const std::string& sizeText) {
    return QString::fromStdString(
        ReportFontNote({FontSizeSettingNote(sizeText), MissingFaceNote(face), NoBoldNote(face)}, sizeText,
                       InkPerPoint(face)));
}

}  // namespace

namespace {

constexpr int kMenuHeight = 24;
constexpr int kTabHeight = 452;
// Places inside a tab are measured from the top of the tab control, tab strip included.
constexpr int kTabStrip = 24;
// The two lines under the printer list that say the game's printer is not installed here.
constexpr int kPrinterNoteHeight = 36;
// Beside the buttons, below the tabs: the stored values that their boxes do not take, whichever
// tab shows.
constexpr int kLoadNoteTop = kMenuHeight + kTabHeight + 2;
constexpr int kLoadNoteHeight = kWindowHeight - kLoadNoteTop - 2;

// A choice shown as its current value that opens its chooser on a click, or from the keyboard:
// Tab reaches it and Enter or Space opens it, as for a button.

QLabel* Caption(QWidget* page, const QString& text, int x, int y, int w = 200) {
    auto* l = new QLabel(text, page);
    l->setGeometry(x, y - kTabStrip, w, 20);
    return l;
}

QLineEdit* Box(QWidget* page, int x, int y, int w, int h = 25) {
    auto* e = new QLineEdit(page);
    e->setGeometry(x, y - kTabStrip, w, h);
    return e;
}

}  // namespace

Parms::Parms(GameState& gs, SystemPrinterProfile* printers, QWidget* parent)
    : QDialog(parent), gs_(gs), printers_(printers) {
    setWindowTitle("The Tellerix Bank Game XII - Options");
    setModal(true);
    setFont(WindowFont());
    setFixedSize(kWindowWidth, kWindowHeight);
    Build();
    session_ = LoadOptionsForm(gs_.settings, printers_);
    form_ = session_.shown;
    ShowForm();
    tabs_->setCurrentIndex(kGameOptionsTab);
}

void Parms::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The tab is chosen as the dialog is made; shown again (the window restored from an icon,
    // brought back from another desktop), it keeps the tab and the focus the teacher left.
    if (shownBefore_) return;
    shownBefore_ = true;
    // Opened on its own (the tests open it so), the dialog is a window of its own, centred.
    if (isWindow()) CentreOnScreen(this);
    ShowFocusAtOnce(window());
}

// Enter never closes the dialog; Escape is the close box, which asks before changes are lost.
void Parms::keyPressEvent(QKeyEvent* event) {
    if (HandleDialogKey(this, event)) return;
    QDialog::keyPressEvent(event);
}

void Parms::Build() {
    auto* menu = new QMenuBar(this);
    menu->setGeometry(0, 0, kWindowWidth, kMenuHeight);
    QMenu* file = menu->addMenu("&File");
    file->addAction("&Cancel", this, [this] { Cancel(); });
    file->addAction("&Save and Return", this, [this] { SaveAndReturn(); });
    // The program has no help file: the menu is shown but cannot be opened.
    menu->addMenu("&Help")->menuAction()->setEnabled(false);

    tabs_ = new QTabWidget(this);
    tabs_->setGeometry(0, kMenuHeight, kWindowWidth, kTabHeight);

    // Course identification.
    auto* course = new QWidget;
    Caption(course, "Professor", 56, 40);
    prof_ = Box(course, 52, 72, 281);
    Caption(course, "Assistant", 392, 40);
    asst_ = Box(course, 392, 72, 281);
    Caption(course, "Course", 48, 136);
    course_ = Box(course, 48, 168, 281);
    Caption(course, "Scheduled", 392, 128);
    sect_ = Box(course, 392, 168, 281);
    Caption(course, "Game", 56, 272);
    gamename_ = Box(course, 48, 320, 625);
    tabs_->addTab(course, "Course Identification");

    // Banks, their names and players.
    auto* banks = new QWidget;
    Caption(banks, "Number", 48, 48, 80);
    Caption(banks, "Bank Name", 176, 48);
    Caption(banks, "Players", 624, 48, 80);
    const int tops[] = {0, 88, 134, 179, 225, 271, 316, 362, 408};
    for (int k = 1; k <= kMaxBanks; ++k) {
        auto* n = Caption(banks, QString::number(k), 80, tops[k] + 3, 30);
        n->setObjectName(QString("BankNumber%1").arg(k));
        banks_[k] = Box(banks, 144, tops[k], 481);
        banks_[k]->setObjectName(QString("Banks%1").arg(k));
        players_[k] = Box(banks, 664, tops[k], 33);
        players_[k]->setObjectName(QString("Players%1").arg(k));
    }
    tabs_->addTab(banks, "Bank Names");

    // Economy, starting position and competitive mode.
    auto* game = new QWidget;
    auto* econ = new QGroupBox("Choose an Economy", game);
    econ->setGeometry(56, 40 - kTabStrip, 649, 169);
    const int lefts[] = {32, 184, 360, 536};
    for (int k = 1; k <= 8; ++k) {
        economy_[k] = new QRadioButton(QString("Economy %1").arg(k), econ);
        economy_[k]->setGeometry(lefts[(k - 1) % 4], k <= 4 ? 24 : 104, 97, 49);
    }
    auto* pos = new QGroupBox("Choose a Starting Position", game);
    pos->setGeometry(56, 240 - kTabStrip, 649, 65);
    position1_ = new QRadioButton("Position1", pos);
    position1_->setGeometry(8, 20, 113, 33);
    position2_ = new QRadioButton("Position2", pos);
    position2_->setGeometry(184, 20, 113, 33);
    gcompflagx_ = new QCheckBox("Competitive Mode", game);
    // Wide enough for the caption that names the starting quarter.
    gcompflagx_->setGeometry(56, 336 - kTabStrip, 420, 33);
    Caption(game, "Competitive Quarter", 64, 396, 150);
    compQtr_ = Box(game, 216, 392, 49);
    tabs_->addTab(game, "Game Options");

    // Print options: date, cover, copies, printer and font.
    auto* print = new QWidget;
    check1_ = new QCheckBox("Print Date and Time on Reports", print);
    check1_->setGeometry(64, 56 - kTabStrip, 425, 33);
    check2_ = new QCheckBox("Print Cover Sheet", print);
    check2_->setGeometry(64, 109 - kTabStrip, 425, 33);
    // The reports print neither a date line nor a cover sheet: the two boxes show the game's
    // settings, which are kept as they are, but cannot be changed to no effect.
    check1_->setEnabled(false);
    check2_->setEnabled(false);
    auto* copies = new QGroupBox("Number of Copies", print);
    copies->setGeometry(64, 176 - kTabStrip, 297, 73);
    option0_ = new QRadioButton("One per Bank", copies);
    option0_->setGeometry(32, 20, 200, 22);
    option1_ = new QRadioButton("One per Player", copies);
    option1_->setGeometry(32, 44, 200, 22);
    prnCombo_ = new QComboBox(print);
    prnCombo_->setGeometry(48, 264 - kTabStrip, 297, 25);
    // Under the list: the game's printer is not one of this machine's.
    printerNote_ = new QLabel(print);
    printerNote_->setGeometry(48, 294 - kTabStrip, 330, kPrinterNoteHeight);
    printerNote_->setWordWrap(true);
    printerNote_->setTextFormat(Qt::PlainText);  // a printer's name, as the system gives it
    ReadWholeOnFocus(printerNote_, 0);
    Caption(print, "Printer", 48, 336);
    defaultPrinter_ = new ClickLabel(
        "", print, [this] { ChooseDefaultPrinter(); }, ClickLabel::Focus::Keyboard);
    defaultPrinter_->setGeometry(48, 356 - kTabStrip, 330, 20);
    Caption(print, "Font", 48, 384);
    defaultFont_ = new ClickLabel(
        "", print, [this] { ChooseFont(); }, ClickLabel::Focus::Keyboard);
    defaultFont_->setGeometry(64, 404 - kTabStrip, 320, 20);
    Caption(print, "Font Size", 392, 326);
    defaultFontSize_ = new QLabel(print);
    defaultFontSize_->setGeometry(536, 404 - kTabStrip, 80, 20);
    fontSizeNote_ = new QLabel(print);
    fontSizeNote_->setGeometry(392, 348 - kTabStrip, 350, 54);  // three lines of notes
    fontSizeNote_->setWordWrap(true);
    // Printer and font names show as typed, never read as markup.
    fontSizeNote_->setTextFormat(Qt::PlainText);
    for (QLabel* l : {defaultPrinter_, defaultFont_, defaultFontSize_}) {
        l->setTextFormat(Qt::PlainText);
        l->setStyleSheet(
            "QLabel { background: white; border: 1px solid rgb(128,128,128); padding: 0 3px; }"
            "QLabel:focus { border: 2px solid palette(highlight); padding: 0 2px; }");
        l->setFont(WindowFont());  // a style sheet of its own would else put the default font back
    }
    tabs_->addTab(print, "Print Options");

    loadNote_ = new QLabel(this);
    loadNote_->setGeometry(8, kLoadNoteTop, 512, kLoadNoteHeight);
    loadNote_->setWordWrap(true);
    loadNote_->setTextFormat(Qt::PlainText);  // the values as the file holds them
    ReadWholeOnFocus(loadNote_, kMenuHeight);

    command1_ = new QPushButton("&Cancel", this);
    command1_->setGeometry(528, kMenuHeight + kTabHeight + 8, 57, 33);
    command2_ = new QPushButton("&Save and Return", this);
    command2_->setGeometry(640, kMenuHeight + kTabHeight + 8, 113, 33);

    NoDefaultButtons(this);
    ExclusiveGroup(QList<QRadioButton*>(economy_.begin() + 1, economy_.end()));
    ExclusiveGroup({position1_, position2_});
    ExclusiveGroup({option0_, option1_});
    NoAltTyping(this);

    // A double-click or an access key typed twice saves or closes once.
    CommandButtons({command1_, command2_});
    connect(command1_, &QPushButton::clicked, this, [this] { Cancel(); });
    connect(command2_, &QPushButton::clicked, this, [this] { SaveAndReturn(); });
    connect(gcompflagx_, &QCheckBox::clicked, this, [this](bool ticked) {
        form_.Gcompflagx = ticked ? 1 : 0;
        form_.CompQtr = S(compQtr_->text());
        CompetitiveClick(form_);
        gcompflagx_->setText(Q(form_.compCaption));
        compQtr_->setText(Q(form_.CompQtr));
    });
    connect(prnCombo_, &QComboBox::activated, this, [this](int index) {
        PrnComboClick(form_, index);
        ShowPrinter();
    });
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (const int id = TabHelpContext(index); id >= 0) helpContext_ = id;
    });
    KeepOnOneLine(gamename_, OptionSetting::Name, 0);
    KeepOnOneLine(prof_, OptionSetting::Instructor, 0);
    KeepOnOneLine(asst_, OptionSetting::Assistant, 0);
    KeepOnOneLine(course_, OptionSetting::Course, 0);
    KeepOnOneLine(sect_, OptionSetting::Section, 0);
    for (int k = 1; k <= kMaxBanks; ++k) KeepOnOneLine(banks_[k], OptionSetting::BankName, k);
}

void Parms::KeepOnOneLine(QLineEdit* box, OptionSetting setting, int bank) {
    // A line box shows a pasted line break as a blank but keeps it in its text, which no setting
    // can hold: it becomes the blank the teacher sees, and the note beside the buttons says so.
    connect(box, &QLineEdit::textEdited, this, [this, box, setting, bank](const QString& typed) {
        std::string text = S(typed);
        if (!tlx::KeepOnOneLine(text)) return;
        std::string before = S(typed.left(box->cursorPosition()));
        tlx::KeepOnOneLine(before);
        box->setText(Q(text));
        box->setCursorPosition(static_cast<int>(Q(before).size()));
        pastedNote_ = Q(LineBreakNote(setting, bank));
        ShowLoadNote();
    });
}

void Parms::WeighStatusAgain() {
    if (!GivesCommand(refusal_.advice)) return;
    refusal_.advice = StillNeeded(refusal_.advice);
    ShowLoadNote();
}

void Parms::ShowNewGameNote(const QString& note) {
    newGameNote_ = note;
    ShowLoadNote();
}

void Parms::ShowLoadNote() {
    QString text = newGameNote_;
    if (!form_.loadNote.empty()) text += (text.isEmpty() ? "" : "\n") + Q(form_.loadNote);
    if (!pastedNote_.isEmpty()) text += (text.isEmpty() ? "" : "\n") + pastedNote_;
    // The refusal goes last: its command ends the line, where it is copied from.
    QString command;
    if (!refusal_.words.empty()) {
        const SaidLine refused = SayLine({refusal_});
        text += (text.isEmpty() ? "" : "\n") + Q(refused.text);
        command = Q(refused.command);
    }
    SetStatusCommand(loadNote_, command);
    ShowStatusText(loadNote_, text, kLoadNoteHeight, kLoadNoteHeight);
}

void Parms::ShowForm() {
    prof_->setText(Q(form_.Prof));
    asst_->setText(Q(form_.asst));
    course_->setText(Q(form_.course));
    sect_->setText(Q(form_.sect));
    gamename_->setText(Q(form_.Gamename));
    for (int k = 1; k <= kMaxBanks; ++k) {
        banks_[k]->setText(Q(form_.Banks[k]));
        players_[k]->setText(Q(form_.Players[k]));
    }
    economy_[form_.economy]->setChecked(true);
    (form_.position == 1 ? position1_ : position2_)->setChecked(true);
    gcompflagx_->setChecked(form_.Gcompflagx != 0);
    gcompflagx_->setText(Q(form_.compCaption));
    compQtr_->setText(Q(form_.CompQtr));
    check1_->setChecked(form_.Check1 != 0);
    check2_->setChecked(form_.Check2 != 0);
    (form_.Option1 ? option1_ : option0_)->setChecked(true);
    prnCombo_->clear();
    for (const std::string& p : form_.PrnCombo) prnCombo_->addItem(Q(p));
    ShowPrinter();
    SetFittedText(defaultFont_, Q(form_.DefaultFont));
    defaultFontSize_->setText(Q(form_.Defaultfontsize));
    fontSizeNote_->setText(FontSizeNote(form_.DefaultFont, form_.Defaultfontsize));
    ShowLoadNote();
}

void Parms::CollectForm() {
    form_.Prof = S(prof_->text());
    form_.asst = S(asst_->text());
    form_.course = S(course_->text());
    form_.sect = S(sect_->text());
    form_.Gamename = S(gamename_->text());
    for (int k = 1; k <= kMaxBanks; ++k) {
        form_.Banks[k] = S(banks_[k]->text());
        form_.Players[k] = S(players_[k]->text());
        if (economy_[k]->isChecked()) form_.economy = k;
    }
    form_.position = position1_->isChecked() ? 1 : 2;
    form_.Gcompflagx = gcompflagx_->isChecked() ? 1 : 0;
    form_.CompQtr = S(compQtr_->text());
    form_.Check1 = check1_->isChecked() ? 1 : 0;
    form_.Check2 = check2_->isChecked() ? 1 : 0;
    form_.Option1 = option1_->isChecked();
}

void Parms::ShowPrinter() {
    // A printer that is not installed here is no entry of the list: the list shows none chosen.
    prnCombo_->setCurrentIndex(form_.prnIndex);
    prnCombo_->setPlaceholderText(form_.prnIndex < 0 ? Q(form_.DefaultPrinter) : QString());
    // A long system name shows whole in a smaller type, or cut with the whole in the tooltip.
    SetFittedText(defaultPrinter_, Q(form_.DefaultPrinter));
    // A printer's name from the system has no blanks: a long one is shortened within, with the
    // whole note in the tooltip.
    ShowStatusText(printerNote_, Q(form_.printerNote), kPrinterNoteHeight, kPrinterNoteHeight);
}

void Parms::ShowMessage(const std::string& text) {
    // The message may name a game, a bank, a printer or the settings file.
    auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), QString(), QMessageBox::Ok, this);
    SetMessageText(*box, Q(text));
    ShowPanel(box);
}

bool Parms::Save() {
    CollectForm();
    std::string message;
    const bool saved = SaveOptions(gs_.settings, gs_.model, gs_.print, gs_.printer, gs_.catalogue, session_,
                                   form_, &message, &gs_.fileNotes.finishNotes, &refusal_);
    // A save names the competitive quarter the file now holds, also when the dialog stays open.
    gcompflagx_->setText(Q(form_.compCaption));
    // What a save that did not go through says stays on the line beside the buttons once its panel
    // is answered, its command with it, for the teacher to read and copy; the next save says anew.
    ShowLoadNote();
    if (!saved) ShowMessage(message);
    return saved;
}

void Parms::SaveAndReturn() {
    if (!Save()) return;
    gs_.fileNotes.gsettingsnote.clear();
    accept();
}

void Parms::Cancel() {
    QDialog::reject();
}

void Parms::reject() {
    CollectForm();
    const std::vector<OptionValue> changes = ChangedOptions(session_.shown, form_);
    if (changes.empty()) {
        QDialog::reject();
        return;
    }
    QString which;
    for (const OptionValue& c : changes) {
        if (!which.isEmpty()) which += ", ";
        which += Q(OptionLabel(c.setting, c.bank));
    }
    AskSaveBeforeClosing(this, which, "the options close", [this](int answer) {
        switch (answer) {
            case QMessageBox::Save:
                // As "Save and Return": a refused form or a failed save keeps the dialog open.
                if (Save()) QDialog::reject();
                return;
            case QMessageBox::Discard:
                QDialog::reject();
                return;
            default:
                return;
        }
    });
}

void Parms::ChooseDefaultPrinter() {
    std::vector<std::string> printers;
    if (printers_) printers = printers_->InstalledPrinters();
    // A small window of its own; the choice is taken as it closes.
    auto* chooser = new PrinterChooser(printers, form_.DefaultPrinter, this);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    connect(chooser, &QDialog::finished, this, [this, chooser](int result) {
        if (result == QDialog::Accepted) TakePrinter(chooser->chosen());
    });
    chooser->open();
}

void Parms::TakePrinter(const std::string& chosen) {
    if (chosen.empty()) return;
    ApplyPrinterSetup(form_, chosen);
    ShowPrinter();
}

void Parms::ChooseFont() {
    const std::vector<std::string> fonts = fonts_.empty() ? PrinterFonts() : fonts_;
    // A small window of its own; the choice is taken as it closes.
    auto* chooser = new FontChooser(fonts, FontDialogPreset(form_, fonts), form_.Defaultfontsize, this);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    connect(chooser, &QDialog::finished, this, [this, chooser, fonts](int result) {
        if (result == QDialog::Accepted) TakeFont(fonts, chooser->face(), chooser->size());
    });
    chooser->open();
}

void Parms::TakeFont(const std::vector<std::string>& fonts, const std::string& face, double size) {
    if (size < kMinFontSize || size > kMaxFontSize) return;
    if (ApplyFontChoice(form_, fonts, face, size)) {
        SetFittedText(defaultFont_, Q(form_.DefaultFont));
        defaultFontSize_->setText(Q(form_.Defaultfontsize));
        fontSizeNote_->setText(FontSizeNote(form_.DefaultFont, form_.Defaultfontsize));
    }
}

}  // namespace tlx::ui
