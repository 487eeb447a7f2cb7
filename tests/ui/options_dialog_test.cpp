// The options dialog offscreen: its tabs and captions, what saving writes, refusals, and the
// printer and font choices that are stored at once.
#include "ui/options_dialog.h"

#include <sys/stat.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <QTabWidget>
#include <QtTest/QtTest>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "commands/game_state.h"
#include "commands/printer_ops.h"
#include "double_press.h"
#include "filesafety/shell_quoted.h"
#include "gamefiles/game_catalogue.h"
#include "gamefiles/game_settings.h"
#include "label_fit.h"
#include "message_box_answer.h"
#include "pages.h"
#include "ui/printer_font_choice.h"
#include "ui_test_game.h"

using namespace tlx;
using namespace tlx::ui;

namespace {

// The settings file's lines that differ between two versions of it.
QStringList Changed(const std::string& before, const std::string& after) {
    const QStringList a = QString::fromStdString(before).split("\r\n");
    const QStringList b = QString::fromStdString(after).split("\r\n");
    QStringList out;
    for (const QString& line : b)
        if (!a.contains(line)) out << line;
    for (const QString& line : a)
        if (!b.contains(line)) out << "-" + line;
    return out;
}

std::string FileText(const std::string& path) {
    std::string s;
    ReadFileContents(PlaceGameFile(path), &s);
    return s;
}

// The printer or font chooser the options show now, a window of its own; none when none shows.
template <class Window>
Window* Chooser(const QWidget& options) {
    for (Window* w : options.findChildren<Window*>())
        if (w->isVisible()) return w;
    return nullptr;
}

// The entry a chooser's list is on; empty when it is on none.
QString Shown(const QListWidget* list) {
    return list->currentItem() ? list->currentItem()->text() : QString();
}

// Answers a chooser as the teacher does: the entry is chosen in its list, a font's size typed
// into its box, and OK or Cancel clicked. False when no chooser shows or its list lacks the entry.
template <class Window>
bool Answer(Window* chooser, const QString& entry, const QString& size, bool ok) {
    if (!chooser) return false;
    const QList<QListWidgetItem*> items = chooser->list()->findItems(entry, Qt::MatchExactly);
    if (items.isEmpty()) return false;
    chooser->list()->setCurrentItem(items.front());
    if constexpr (std::is_same_v<Window, FontChooser>) chooser->sizeBox()->setText(size);
    auto* buttons = chooser->template findChild<QDialogButtonBox*>();
    buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    return true;
}

}  // namespace

class OptionsDialogTest : public QObject {
    Q_OBJECT

    // Game 1 open as the main window opens it.
    static void Open(test::UiProgram& p, int cycle = 6) {
        test::WriteGame(p, cycle, 0);
        test::ChooseFirstGame(p);
    }

  private slots:
    void opensOnGameOptionsWithItsCaptions() {
        test::UiProgram p;
        Open(p);
        Parms d(*p.gs, &p.profile);
        QCOMPARE(d.windowTitle(), QString("The Tellerix Bank Game XII - Options"));
        QCOMPARE(d.size(), QSize(760, 560));
        QCOMPARE(d.tabs()->count(), 4);
        QCOMPARE(d.tabs()->tabText(0), QString("Course Identification"));
        QCOMPARE(d.tabs()->tabText(1), QString("Bank Names"));
        QCOMPARE(d.tabs()->tabText(2), QString("Game Options"));
        QCOMPARE(d.tabs()->tabText(3), QString("Print Options"));
        d.show();
        QCOMPARE(d.tabs()->currentIndex(), 2);
        // Shown again (its window restored from an icon), it keeps the tab the teacher chose.
        d.tabs()->setCurrentIndex(0);
        d.hide();
        d.show();
        QCOMPARE(d.tabs()->currentIndex(), 0);
        d.tabs()->setCurrentIndex(2);
        QCOMPARE(d.competitiveBox()->text(), QString("Competitive Mode"));
        QVERIFY(d.competitiveBox()->isChecked());
        QCOMPARE(d.compQtrBox()->text(), QString("2.4"));
        QVERIFY(d.positionButton(2)->isChecked());
        QVERIFY(d.economyButton(1)->isChecked());
        QVERIFY(d.onePerPlayerButton()->isChecked());
        QCOMPARE(d.gameNameBox()->text(), QString("New Game 01"));
        QCOMPARE(d.saveButton()->text(), QString("&Save and Return"));
        QCOMPARE(d.cancelButton()->text(), QString("&Cancel"));
        QCOMPARE(d.printerLabel()->text(), QString("Ink"));
        QCOMPARE(d.printerCombo()->count(), 3);

        // The reports print no date line and no cover sheet, and there is no help file: those
        // controls keep their captions and the game's settings but cannot be used.
        QCOMPARE(d.printDateBox()->text(), QString("Print Date and Time on Reports"));
        QCOMPARE(d.coverBox()->text(), QString("Print Cover Sheet"));
        QVERIFY(!d.printDateBox()->isEnabled() && !d.coverBox()->isEnabled());
        QCOMPARE(d.printDateBox()->isChecked(), p.gs->print.gprintdate == "Y");
        QCOMPARE(d.coverBox()->isChecked(), p.gs->print.gprintcover == "Y");
        QVERIFY(d.onePerBankButton()->isEnabled() && d.printerCombo()->isEnabled());
        auto* menu = d.findChild<QMenuBar*>();
        QVERIFY(menu);
        QStringList menus, enabled;
        for (QAction* a : menu->actions()) {
            menus << a->text();
            if (a->isEnabled()) enabled << a->text();
        }
        QCOMPARE(menus, (QStringList{"&File", "&Help"}));
        QCOMPARE(enabled, QStringList{"&File"});

        // The competitive box's caption follows its clicks.
        const QPoint box(8, d.competitiveBox()->height() / 2);
        QTest::mouseClick(d.competitiveBox(), Qt::LeftButton, {}, box);
        QCOMPARE(d.competitiveBox()->text(), QString("Competitive Mode "));
        QTest::mouseClick(d.competitiveBox(), Qt::LeftButton, {}, box);
        QCOMPARE(d.competitiveBox()->text(), QString("Competitive Mode starting in Quarter Number 2.4"));
    }

    void savesExactlyTheChangedKeys() {
        test::UiProgram p;
        Open(p);
        const std::string before = FileText(p.Ini());
        {
            Parms first(*p.gs, &p.profile);
            first.SaveAndReturn();  // nothing changed: nothing written
            QCOMPARE(first.result(), int(QDialog::Accepted));
            QCOMPARE(FileText(p.Ini()), before);
        }
        Parms d(*p.gs, &p.profile);
        d.profBox()->setText("Dr Jones");
        d.playersBox(3)->setText("4");
        d.economyButton(6)->setChecked(true);
        d.printDateBox()->setChecked(true);
        QTest::mouseClick(d.saveButton(), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QStringList changed = Changed(before, FileText(p.Ini()));
        changed.sort();
        QCOMPARE(changed, (QStringList{"-Economy=1", "-Instructor=Instructor", "-NumberofBanks=1",
                                       "-Printdate=N", "Bank3Players=4", "Economy=6", "Instructor=Dr Jones",
                                       "NumberofBanks=3", "Printdate=Y"}));
        QCOMPARE(p.gs->settings.ginstructor, std::string("Dr Jones"));
        QCOMPARE(p.gs->model.geconomy, int16_t(6));

        // Cancel writes nothing.
        const std::string saved = FileText(p.Ini());
        Parms again(*p.gs, &p.profile);
        again.profBox()->setText("Someone Else");
        QTest::mouseClick(again.cancelButton(), Qt::LeftButton);
        QCOMPARE(again.result(), int(QDialog::Rejected));
        QCOMPARE(FileText(p.Ini()), saved);
    }

    // Stored players the box does not take show as the file holds them and are named below the
    // tabs when the dialog opens; a change elsewhere saves and leaves them as they are.
    void storedValuesTheBoxesDoNotTakeAreSaidAndBlockNothing() {
        test::UiProgram p;
        Open(p);
        WritePrivateProfileString("Data01", "Bank1Players", "99999", p.Ini());
        WritePrivateProfileString("Data01", "CompQuarter", "soon", p.Ini());
        WritePrivateProfileString("Data01", "Economy", "9", p.Ini());
        const std::string before = FileText(p.Ini());
        Parms d(*p.gs, &p.profile);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(d.playersBox(1)->text(), QString("99999"));
        QCOMPARE(d.compQtrBox()->text(), QString("soon"));
        QCOMPARE(d.form().economy, 1);  // the economy the game runs
        const QString note = d.loadNote()->text();
        QCOMPARE(note,
                 QString("Players of Bank 1 is \"99999\" in the settings file, not a whole number from 0 "
                         "to 99; the game uses 32767, whose report pages start at 99 copies, and it stays so "
                         "until you type another. "
                         "Economy is \"9\" in the settings file, not an economy from 1 to 8; the game uses "
                         "1, and it stays so until you choose another. "
                         "Competitive Quarter is \"soon\" in the settings file, not a quarter from 0.1 "
                         "to 5.4; the game uses 0.0, competing from Quarter 1.1, and it stays so until you "
                         "type another."));
        QVERIFY(test::TextFitsLabel(d.loadNote()));
        QVERIFY(d.loadNote()->isVisible());
        if (const QByteArray grab = qgetenv("TLX_GRAB_DIR"); !grab.isEmpty())
            QVERIFY(d.grab().save(QString::fromLocal8Bit(grab) + "/options_load_note.png"));
        d.profBox()->setText("Dr Jones");
        QTest::mouseClick(d.saveButton(), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(Changed(before, FileText(p.Ini())),
                 (QStringList{"Instructor=Dr Jones", "-Instructor=Instructor"}));
    }

    // Ticking competitive mode shows the stored quarter in the empty box beside the caption.
    void tickingCompetitiveModeShowsTheQuarterTheSaveKeeps() {
        test::UiProgram p;
        Open(p);
        WritePrivateProfileString("Data01", "Competitive", "N", p.Ini());
        WritePrivateProfileString("Data01", "CompQuarter", "3.1", p.Ini());
        Parms d(*p.gs, &p.profile);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(d.compQtrBox()->text(), QString());
        d.competitiveBox()->click();
        QVERIFY(d.competitiveBox()->isChecked());
        QCOMPARE(d.competitiveBox()->text(), QString("Competitive Mode starting in Quarter Number 3.1"));
        QCOMPARE(d.compQtrBox()->text(), QString("3.1"));
        if (const QByteArray grab = qgetenv("TLX_GRAB_DIR"); !grab.isEmpty())
            QVERIFY(d.grab().save(QString::fromLocal8Bit(grab) + "/options_competitive_ticked.png"));
    }

    // A save that keeps the dialog open ("Not all saved": another copy saved other values for some
    // of the same settings meanwhile) leaves a caption that names the quarter the file now holds:
    // this save's, or the other copy's where that stays; a later tick names it too.
    void aSaveKeepingTheDialogOpenCaptionsTheQuarterTheFileHolds() {
        const struct {
            const char* other;  // what the other copy saved meanwhile
            const char* key;
            const char* value;
            const char* held;  // the quarter the file holds after this dialog's save
        } cases[] = {
            {"another economy", "Economy", "3", "3.1"},
            {"another quarter", "CompQuarter", "4.1", "4.1"},
        };
        for (const auto& c : cases) {
            test::UiProgram p;
            Open(p);
            Parms d(*p.gs, &p.profile);
            std::string message;
            const auto read =
                test::ReadNotices([&](const QString&, const QString& m) { message = m.toStdString(); });
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            d.competitiveBox()->click();
            test::Settle();
            d.competitiveBox()->click();
            test::Settle();
            QCOMPARE(d.competitiveBox()->text(), QString("Competitive Mode starting in Quarter Number 2.4"));
            d.compQtrBox()->setText("3.1");
            d.economyButton(4)->setChecked(true);
            WritePrivateProfileString("Data01", c.key, c.value, p.Ini());
            QTest::mouseClick(d.saveButton(), Qt::LeftButton);
            test::Settle();
            QVERIFY2(message.starts_with("Not all saved"), c.other);
            QVERIFY2(d.isVisible(), c.other);
            QCOMPARE(p.Key("DATA01", "CompQuarter"), std::string(c.held));
            const QString caption = QString("Competitive Mode starting in Quarter Number ") + c.held;
            QCOMPARE(d.competitiveBox()->text(), caption);
            if (const QByteArray grab = qgetenv("TLX_GRAB_DIR"); !grab.isEmpty())
                QVERIFY(d.grab().save(QString::fromLocal8Bit(grab) + "/options_not_all_saved.png"));
            d.competitiveBox()->click();
            test::Settle();
            d.competitiveBox()->click();
            test::Settle();
            QCOMPARE(d.competitiveBox()->text(), caption);
        }
    }

    // Enter in a text box moves on: only "&Cancel", the close box (or Escape, which asks first)
    // and "&Save and Return" end the dialog, so a typed name is never thrown away by a key.
    void enterKeepsWhatWasTyped() {
        test::UiProgram p;
        Open(p);
        Parms d(*p.gs, &p.profile);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        for (QPushButton* b : d.findChildren<QPushButton*>()) {
            QVERIFY2(!b->isDefault() && !b->autoDefault(), qPrintable(b->text()));
        }
        d.tabs()->setCurrentIndex(0);
        d.profBox()->setFocus();
        d.profBox()->selectAll();
        QTest::keyClicks(d.profBox(), "Dr Ada Lovelace");
        test::Settle();
        QTest::keyClick(d.profBox(), Qt::Key_Return);
        test::Settle();
        QVERIFY(d.isVisible());
        QCOMPARE(QApplication::focusWidget(), d.asstBox());
        QCOMPARE(d.profBox()->text(), QString("Dr Ada Lovelace"));
        if (const QByteArray grab = qgetenv("TLX_GRAB_DIR"); !grab.isEmpty())
            QVERIFY(d.grab().save(QString::fromLocal8Bit(grab) + "/options_dialog.png"));

        // Every kind of control on every tab: Enter leaves the dialog open.
        const std::pair<int, QWidget*> controls[] = {
            {0, d.gameNameBox()},        {1, d.bankBox(8)},         {1, d.playersBox(8)},
            {2, d.economyButton(3)},     {2, d.competitiveBox()},   {2, d.compQtrBox()},
            {3, d.onePerPlayerButton()}, {3, d.onePerBankButton()}, {3, d.printerCombo()},
        };
        for (const auto& [tab, w] : controls) {
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
                d.tabs()->setCurrentIndex(tab);
                w->setFocus();
                QTest::keyClick(w, key);
                test::Settle();
                const QString where = QString("tab %1, %2").arg(tab).arg(w->metaObject()->className());
                QVERIFY2(d.isVisible(), qPrintable(where));
                // Enter moves on, and never onto a button a second Enter would click.
                QVERIFY2(!qobject_cast<QPushButton*>(QApplication::focusWidget()), qPrintable(where));
            }
        }
        // A second Enter after the last box of a tab still closes nothing.
        d.tabs()->setCurrentIndex(0);
        d.gameNameBox()->setFocus();
        QTest::keyClick(d.gameNameBox(), Qt::Key_Return);
        test::Settle();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        test::Settle();
        QVERIFY(d.isVisible());
        QCOMPARE(d.result(), 0);

        // "&Save and Return" writes the typed name.
        QTest::mouseClick(d.saveButton(), Qt::LeftButton);
        test::Settle();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(p.Key("DATA01", "Instructor"), std::string("Dr Ada Lovelace"));

        // Enter on a button the user tabbed to clicks that button; the close box discards.
        const std::string saved = FileText(p.Ini());
        Parms again(*p.gs, &p.profile);
        again.show();
        QVERIFY(QTest::qWaitForWindowActive(&again));
        again.profBox()->setText("Someone Else");
        again.cancelButton()->setFocus();
        QTest::keyClick(again.cancelButton(), Qt::Key_Return);
        test::Settle();
        QCOMPARE(again.result(), int(QDialog::Rejected));
        Parms third(*p.gs, &p.profile);
        third.show();
        third.profBox()->setText("Someone Else");
        test::MessageBoxAnswer answer("options_close_question.png");
        answer.Next(QMessageBox::Discard);
        third.close();
        test::Settle();
        QCOMPARE(answer.asked, 1);
        QCOMPARE(third.result(), int(QDialog::Rejected));
        QCOMPARE(FileText(p.Ini()), saved);
    }

    void refusesABlankNameWithAMessage() {
        test::UiProgram p;
        Open(p);
        Parms d(*p.gs, &p.profile);
        const std::string before = FileText(p.Ini());
        std::string message;
        const auto read =
            test::ReadNotices([&](const QString&, const QString& m) { message = m.toStdString(); });
        d.show();
        d.gameNameBox()->setText("  ");
        d.profBox()->setText("Changed");
        QTest::mouseClick(d.saveButton(), Qt::LeftButton);
        test::Settle();
        QVERIFY(!message.empty());
        QVERIFY(d.isVisible());  // the dialog stays open
        QCOMPARE(FileText(p.Ini()), before);
        message.clear();
        d.gameNameBox()->setText("Spring Game");
        d.playersBox(2)->setText("-3");
        QTest::mouseClick(d.saveButton(), Qt::LeftButton);
        test::Settle();
        QVERIFY(QString::fromStdString(message).contains("Players of Bank 2"));
        QCOMPARE(FileText(p.Ini()), before);
    }

    // A save the settings file refuses (a pipe stands where its lock file goes): once the panel is
    // answered the line beside the buttons keeps the refusal, its command last and known as such,
    // and Tab reaches it, where Ctrl+C copies it. The command, run as pasted, mends the cause, and
    // the window activated again gives it no more; the next save says anew, and a refusal without a
    // command leaves none of the old one on the line.
    void aRefusedSaveStaysOnTheLineWithItsCommand() {
        test::UiProgram p;
        Open(p);
        Parms d(*p.gs, &p.profile);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        const std::string lock = p.Folder() + "/.GAMEINI.TLX.lock";
        std::remove(lock.c_str());
        QCOMPARE(::mkfifo(lock.c_str(), 0664), 0);
        const std::string before = FileText(p.Ini());
        d.profBox()->setText("Dr Smith");
        test::MessageBoxAnswer answer;
        answer.Next(QMessageBox::Ok);
        QTest::mouseClick(d.saveButton(), Qt::LeftButton);
        test::Settle();
        QCOMPARE(answer.asked, 1);
        QVERIFY(d.isVisible());
        QCOMPARE(FileText(p.Ini()), before);
        QLabel* line = d.loadNote();
        const QString said = line->property("tlxStatusText").toString();
        const QString command = QString::fromStdString("rm " + ShellQuoted(lock));
        QCOMPARE(line->property("tlxStatusCommand").toString(), command);
        QVERIFY2(said.startsWith("Could not write the settings file " + QString::fromStdString(p.Ini())),
                 qPrintable(said));
        QVERIFY2(said.endsWith(" with: " + command), qPrintable(said));
        // Tab reaches the line from the control before it, and Ctrl+C there copies it as said.
        QCOMPARE(line->focusPolicy(), Qt::StrongFocus);
        d.cancelButton()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(d.cancelButton()->hasFocus());
        QTest::keyClick(d.windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_VERIFY(line->hasFocus());
        QTest::keyClick(line, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), said);

        // The command run, its window activated again: the line keeps the words, but no command.
        QCOMPARE(std::system(command.toLocal8Bit().constData()), 0);
        d.WeighStatusAgain();
        const QString weighed = line->property("tlxStatusText").toString();
        QVERIFY2(weighed.startsWith("Could not write the settings file") && !weighed.contains("rm "),
                 qPrintable(weighed));
        QCOMPARE(line->property("tlxStatusCommand").toString(), QString());
        d.gameNameBox()->setText(" ");
        answer.Next(QMessageBox::Ok);
        QTest::mouseClick(d.saveButton(), Qt::LeftButton);
        test::Settle();
        QCOMPARE(answer.asked, 2);
        const QString refused = line->property("tlxStatusText").toString();
        QVERIFY2(!refused.contains("rm ") && !refused.contains("settings file"), qPrintable(refused));
        QVERIFY2(refused.contains(answer.text.left(20)), qPrintable(refused + " | " + answer.text));
        QCOMPARE(line->property("tlxStatusCommand").toString(), QString());

        d.gameNameBox()->setText("Spring Game");
        QTest::mouseClick(d.saveButton(), Qt::LeftButton);
        test::Settle();
        QCOMPARE(answer.asked, 2);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(p.Key("DATA01", "Instructor"), std::string("Dr Smith"));
    }

    // A name pasted with its line breaks: the box shows a blank for each and holds that blank,
    // the cursor stays after what was pasted, the note beside the buttons says what was done, and
    // the save writes the name on one line as the box shows it.
    void aPastedLineBreakBecomesTheBlankTheBoxShows() {
        test::UiProgram p;
        Open(p);
        Parms d(*p.gs, &p.profile);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.tabs()->setCurrentIndex(0);
        QLineEdit* box = d.gameNameBox();
        box->setFocus();
        box->setText("Game");
        box->setCursorPosition(0);
        QGuiApplication::clipboard()->setText("Spring\r\nSection 2\n");
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->text(), QString("Spring Section 2 Game"));
        QCOMPARE(box->cursorPosition(), 17);
        QVERIFY2(d.loadNote()->text().contains(
                     "The line break or control character pasted into the Game box was made a blank"),
                 qPrintable(d.loadNote()->text()));
        // A bank's name the same way.
        d.tabs()->setCurrentIndex(1);
        d.bankBox(2)->setFocus();
        d.bankBox(2)->clear();
        QGuiApplication::clipboard()->setText(QString("First") + QChar(0x2029) + "Bank");
        QTest::keyClick(d.bankBox(2), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(d.bankBox(2)->text(), QString("First Bank"));
        d.SaveAndReturn();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(p.Key("DATA01", "Name"), std::string("Spring Section 2 Game"));
        QCOMPARE(p.Key("DATA01", "Bank2"), std::string("First Bank"));
    }

    void renameReachesTheCatalogue() {
        test::UiProgram p;
        Open(p);
        Parms d(*p.gs, &p.profile);
        d.gameNameBox()->setText("Spring Game ");
        d.SaveAndReturn();
        QCOMPARE(p.gs->catalogue.ggamename(1), std::string("Spring Game"));
        QCOMPARE(p.Key("DATA01", "Name"), std::string("Spring Game"));
    }

    // Printer and font chosen on the print options tab wait for "&Save and Return": a pick shows
    // at once and writes nothing; the save writes it.
    void printerAndFontChoicesWaitForTheSave() {
        test::UiProgram p;
        Open(p);
        const std::string before = FileText(p.Ini());
        Parms d(*p.gs, &p.profile);
        d.setPrinterFonts({"Liberation Serif", "Liberation Sans"});

        d.printerCombo()->setCurrentIndex(0);
        emit d.printerCombo()->activated(0);
        QCOMPARE(d.printerLabel()->text(), QString("Laser"));

        // A cancelled Print Setup or font dialog changes nothing.
        d.ChooseDefaultPrinter();
        QVERIFY(Answer(Chooser<PrinterChooser>(d), "PDF File", "", false));
        QCOMPARE(d.printerLabel()->text(), QString("Laser"));
        d.ChooseFont();
        QVERIFY(Answer(Chooser<FontChooser>(d), "Liberation Sans", "9", false));
        QCOMPARE(d.fontLabel()->text(), QString(""));

        // Confirmed: the chosen printer is the form's; the program's default printer stays.
        d.ChooseDefaultPrinter();
        auto* printers = Chooser<PrinterChooser>(d);
        QVERIFY(printers);
        QCOMPARE(Shown(printers->list()), QString("Laser"));
        QVERIFY(Answer(printers, printers->list()->item(printers->list()->count() - 1)->text(), "", true));
        QCOMPARE(d.printerLabel()->text(), QString("PDF File"));
        QCOMPARE(d.printerCombo()->currentText(), QString("PDF File"));
        QCOMPARE(GetSystemDefaultPrinter(p.profile), std::string("Ink"));

        d.ChooseFont();
        auto* fonts = Chooser<FontChooser>(d);
        QVERIFY(fonts);
        QCOMPARE(Shown(fonts->list()), QString(""));
        QVERIFY(Answer(fonts, "Liberation Sans", "10.5", true));
        QCOMPARE(d.fontLabel()->text(), QString("Liberation Sans"));
        QCOMPARE(d.fontSizeLabel()->text(), QString("10.5"));
        d.ChooseFont();
        fonts = Chooser<FontChooser>(d);
        QVERIFY(fonts);
        QCOMPARE(Shown(fonts->list()), QString("Liberation Sans"));
        QVERIFY(Answer(fonts, "Liberation Sans", "10.5", true));
        QCOMPARE(FileText(p.Ini()), before);

        d.SaveAndReturn();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(p.Key("DATA", "PRINTER"), std::string("PDF File"));
        QCOMPARE(p.Key("DATA", "FONT"), std::string("Liberation Sans"));
        QCOMPARE(p.Key("DATA", "FONTSIZE"), std::string("10.5"));
    }

    // The note under the printer list names a printer this machine lacks; a long system name
    // without blanks is shortened within, never cut off at the note's edge, with the whole note in
    // the tooltip, and a short one is shown whole without a tooltip.
    void aLongUninstalledPrinterNameIsShortenedWithin() {
        const struct {
            const char* printer;
            bool whole;
        } cases[] = {
            {"Old LaserJet 4", true},
            {"Brother_HL_L2350DW_series_on_office_printserver_finance_department_example_edu", false},
        };
        for (const auto& c : cases) {
            test::UiProgram p;
            Open(p);
            WritePrivateProfileString("DATA", "PRINTER", c.printer, p.Ini());
            Parms d(*p.gs, &p.profile);
            d.show();
            d.tabs()->setCurrentIndex(3);
            const QString note = QString(c.printer) + " is not installed here.";
            QLabel* label = d.printerNote();
            QVERIFY2(test::TextFitsLabel(label), qPrintable(label->text()));
            QCOMPARE(label->toolTip(), c.whole ? QString() : note);
            // The printer's own line shows the name whole, in a smaller type if need be, or cut
            // with an ellipsis and the whole name in its tooltip.
            QLabel* name = d.printerLabel();
            const QString shown = name->text();
            QVERIFY(shown == c.printer || (shown.endsWith(QChar(0x2026)) && name->toolTip() == c.printer));
            QVERIFY(QFontMetrics(name->font()).horizontalAdvance(shown) <= name->contentsRect().width());
            if (c.whole) {
                QCOMPARE(label->text(), note);
                continue;
            }
            QVERIFY2(label->text().contains(QChar(0x2026)), qPrintable(label->text()));
            QVERIFY(label->text().startsWith("Brother_HL"));
            QVERIFY(label->text().endsWith("example_edu is not installed here."));
            if (const QByteArray grab = qgetenv("TLX_GRAB_DIR"); !grab.isEmpty())
                QVERIFY(d.grab().save(QString::fromLocal8Bit(grab) + "/options_long_printer_name.png"));
        }
    }

    // Cancel and the close box leave the settings file byte for byte, a printer of another
    // machine included; with changes the close box asks first, without it closes at once.
    void cancelAndTheCloseBoxLeaveTheFileAsItWas() {
        test::UiProgram p;
        Open(p);
        WritePrivateProfileString("DATA", "PRINTER", "Old LaserJet 4", p.Ini());
        WritePrivateProfileString("DATA", "FONT", "Liberation Serif", p.Ini());
        const std::string before = FileText(p.Ini());
        auto pickFont = [](Parms& d) {
            d.setPrinterFonts({"Liberation Serif", "Liberation Sans"});
            d.ChooseFont();
            QVERIFY(Answer(Chooser<FontChooser>(d), "Liberation Sans", "12", true));
        };
        {
            Parms d(*p.gs, &p.profile);
            d.show();
            QCOMPARE(d.printerLabel()->text(), QString("Old LaserJet 4"));
            QCOMPARE(d.printerNote()->text(), QString("Old LaserJet 4 is not installed here."));
            QCOMPARE(d.printerCombo()->currentIndex(), -1);
            d.tabs()->setCurrentIndex(3);
            if (const QByteArray grab = qgetenv("TLX_GRAB_DIR"); !grab.isEmpty())
                QVERIFY(d.grab().save(QString::fromLocal8Bit(grab) + "/options_printer_not_installed.png"));
            pickFont(d);
            emit d.printerCombo()->activated(0);
            QCOMPARE(FileText(p.Ini()), before);
            QTest::mouseClick(d.cancelButton(), Qt::LeftButton);  // the button asks nothing
            QCOMPARE(d.result(), int(QDialog::Rejected));
            QCOMPARE(FileText(p.Ini()), before);
        }
        {
            // Nothing changed: the close box closes at once.
            Parms d(*p.gs, &p.profile);
            d.show();
            test::MessageBoxAnswer answer("options_close_question.png");
            d.close();
            test::Settle();
            QVERIFY(!d.isVisible());
            QCOMPARE(answer.asked, 0);
            QCOMPARE(FileText(p.Ini()), before);
        }
        {
            // Changed: the close box asks; Cancel keeps the dialog open, Discard closes it.
            Parms d(*p.gs, &p.profile);
            d.show();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            pickFont(d);
            d.playersBox(2)->setText("3");
            test::MessageBoxAnswer answer("options_close_question.png");
            answer.Next(QMessageBox::Cancel);
            d.close();
            test::Settle();
            QCOMPARE(answer.asked, 1);
            QCOMPARE(answer.text, QString("Changes not saved: Players of Bank 2, Font, Font Size.\n\n"
                                          "Save them before the options close?"));
            QVERIFY(d.isVisible());
            answer.Next(QMessageBox::Discard);
            d.close();
            test::Settle();
            QVERIFY(!d.isVisible());
            QCOMPARE(d.result(), int(QDialog::Rejected));
            QCOMPARE(FileText(p.Ini()), before);
        }
        {
            // Save in the question saves, as "&Save and Return" does.
            Parms d(*p.gs, &p.profile);
            d.show();
            d.asstBox()->setText("Jones");
            test::MessageBoxAnswer answer("options_close_question.png");
            answer.Next(QMessageBox::Save);
            d.close();
            test::Settle();
            QVERIFY(!d.isVisible());
            QCOMPARE(p.Key("DATA01", "assistant"), std::string("Jones"));
            QCOMPARE(p.Key("DATA", "PRINTER"), std::string("Old LaserJet 4"));
        }
    }

    // A players box that holds no number, or no whole one, is refused as a negative number is.
    void playersThatAreNoNumberAreRefused() {
        test::UiProgram p;
        Open(p);
        const std::string before = FileText(p.Ini());
        Parms d(*p.gs, &p.profile);
        std::string message;
        const auto read =
            test::ReadNotices([&](const QString&, const QString& m) { message = m.toStdString(); });
        d.show();
        for (const char* typed : {"-3", "abc", "2.5"}) {
            d.playersBox(2)->setText(typed);
            QTest::mouseClick(d.saveButton(), Qt::LeftButton);
            test::Settle();
            QVERIFY(d.isVisible());
            QCOMPARE(message, std::string("Players of Bank 2 must be a whole number from 0 to 99."));
            QCOMPARE(FileText(p.Ini()), before);
        }
        // The question's Save is refused the same way, and the dialog stays open.
        test::MessageBoxAnswer answer("options_close_question.png");
        answer.Next(QMessageBox::Save);
        message.clear();
        d.close();
        test::Settle();
        QCOMPARE(answer.asked, 1);
        QVERIFY(d.isVisible());
        QCOMPARE(message, std::string("Players of Bank 2 must be a whole number from 0 to 99."));
        QCOMPARE(FileText(p.Ini()), before);
        answer.Next(QMessageBox::Discard);
        d.close();
        test::Settle();
    }

    // Escape is the close box: nothing changed, the dialog closes at once; with a change it asks
    // Save / Discard / Cancel, and each answer does what it says.
    void escapeIsTheCloseBox() {
        test::UiProgram p;
        Open(p);
        const std::string before = FileText(p.Ini());
        {
            Parms d(*p.gs, &p.profile);
            d.show();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            test::Settle();
            QTRY_VERIFY(!d.isVisible());
            QCOMPARE(d.result(), int(QDialog::Rejected));
        }
        struct Case {
            QMessageBox::StandardButton answer;
            bool stays;
            const char* instructor;  // in the file afterwards
        };
        const Case cases[] = {
            {QMessageBox::Cancel, true, "(same)"},
            {QMessageBox::Discard, false, "(same)"},
            {QMessageBox::Save, false, "Dr Escape"},
        };
        for (const Case& c : cases) {
            Parms d(*p.gs, &p.profile);
            d.show();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            d.tabs()->setCurrentIndex(0);
            d.profBox()->setFocus();
            d.profBox()->selectAll();
            QTest::keyClicks(d.profBox(), "Dr Escape");
            test::Settle();
            test::MessageBoxAnswer answer;
            answer.Next(c.answer);
            QTest::keyClick(d.profBox(), Qt::Key_Escape);
            test::Settle();
            QCOMPARE(answer.asked, 1);
            QVERIFY2(answer.text.startsWith("Changes not saved: Professor"), qPrintable(answer.text));
            QCOMPARE(d.isVisible(), c.stays);
            QCOMPARE(d.profBox()->text(), QString("Dr Escape"));
            if (std::string(c.instructor) == "(same)")
                QCOMPARE(FileText(p.Ini()), before);
            else
                QCOMPARE(p.Key("DATA01", "Instructor"), std::string(c.instructor));
        }
    }

    // Every answer of the close question has its access key, with Alt or alone; Return is the
    // default (Save) and Escape is Cancel.
    void theCloseQuestionAnswersByKey() {
        test::UiProgram p;
        Open(p);
        const struct {
            int key;
            Qt::KeyboardModifiers modifiers;
            QMessageBox::StandardButton answer;
        } cases[] = {
            {Qt::Key_D, Qt::AltModifier, QMessageBox::Discard},
            {Qt::Key_D, Qt::NoModifier, QMessageBox::Discard},
            {Qt::Key_C, Qt::AltModifier, QMessageBox::Cancel},
            {Qt::Key_C, Qt::NoModifier, QMessageBox::Cancel},
            {Qt::Key_Escape, Qt::NoModifier, QMessageBox::Cancel},
            {Qt::Key_S, Qt::AltModifier, QMessageBox::Save},
            {Qt::Key_S, Qt::NoModifier, QMessageBox::Save},
            {Qt::Key_Return, Qt::NoModifier, QMessageBox::Save},
        };
        for (const auto& c : cases) {
            const QString what = QKeySequence(c.key | c.modifiers).toString();
            test::WaitPastDoubleClickInterval();  // an Escape right after one that answered is held back
            WritePrivateProfileString("DATA01", "Instructor", "", p.Ini());
            Parms d(*p.gs, &p.profile);
            d.show();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            d.profBox()->setText("Dr Keys");
            test::MessageBoxAnswer answer;
            // Escape at once after the Escape that asked would be its repeat, held back.
            answer.NextKey(c.key, c.modifiers,
                           c.key == Qt::Key_Escape ? QApplication::doubleClickInterval() + 50 : 0);
            QTest::keyClick(d.windowHandle(), Qt::Key_Escape);
            QCOMPARE(answer.asked, 1);
            QVERIFY2(answer.chosen == c.answer, qPrintable(what));
            QVERIFY2(d.isVisible() == (c.answer == QMessageBox::Cancel), qPrintable(what));
            QCOMPARE(p.Key("DATA01", "Instructor"),
                     std::string(c.answer == QMessageBox::Save ? "Dr Keys" : ""));
            if (d.isVisible()) d.Cancel();
        }
    }

    // Escape typed twice with a change not saved asks once: the second Escape of the double tap,
    // 60 or 250 milliseconds after the first, is its repeat and does not answer the question with
    // Cancel; typed later, it does, and the options stay open with the change.
    void escapeTwiceKeepsTheCloseQuestionOpen() {
        test::UiProgram p;
        Open(p);
        const std::string before = FileText(p.Ini());
        for (const int gap : {60, 250}) {
            Parms d(*p.gs, &p.profile);
            d.show();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            d.economyButton(3)->setChecked(true);
            test::WaitPastDoubleClickInterval();
            test::KeyRepeatedOnQuestion twice(Qt::Key_Escape, gap);
            QTest::keyClick(d.windowHandle(), Qt::Key_Escape);
            QVERIFY(twice.asked);
            QVERIFY2(twice.text.startsWith("Changes not saved: Choose an Economy"), qPrintable(twice.text));
            QVERIFY2(twice.stayedOpen, qPrintable(QString("Escape %1 ms later").arg(gap)));
            QVERIFY(twice.answeredLater);
            QVERIFY(d.isVisible());
            QVERIFY(d.economyButton(3)->isChecked());
            QCOMPARE(FileText(p.Ini()), before);
            d.Cancel();
        }
    }

    // A letter that answers the close question, typed twice, answers it once: the second press
    // does not type into the box that has the focus again behind the question. Typed later, it does.
    void aLetterAnswerTypedTwiceAnswersOnly() {
        test::UiProgram p;
        Open(p);
        Parms d(*p.gs, &p.profile);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.profBox()->setFocus(Qt::TabFocusReason);
        d.profBox()->setText("Dr Keys");
        test::MessageBoxAnswer answer;
        answer.NextKey(Qt::Key_C);
        QTest::keyClick(d.windowHandle(), Qt::Key_Escape);
        QCOMPARE(answer.chosen, QMessageBox::Cancel);
        QCOMPARE(d.focusWidget(), d.profBox());
        {
            const test::LongDoubleClickInterval slowBuild;
            QTest::keyClick(d.windowHandle(), Qt::Key_C);
        }
        QCOMPARE(d.profBox()->text(), QString("Dr Keys"));
        test::WaitPastDoubleClickInterval();
        QTest::keyClick(d.windowHandle(), Qt::Key_C);
        QCOMPARE(d.profBox()->text(), QString("Dr Keysc"));
        d.Cancel();
    }

    // Each exclusive group is one stop of Tab, entered at its chosen button; the arrows move and
    // choose, round the group; Tab leaves it. With Economy 3 saved, Tab, Right and Alt+S save
    // Economy 4.
    void radioGroupsByKeyboard() {
        test::UiProgram p;
        Open(p);
        {
            Parms d(*p.gs, &p.profile);
            d.economyButton(3)->setChecked(true);
            d.positionButton(2)->setChecked(true);
            d.onePerPlayerButton()->setChecked(true);
            d.SaveAndReturn();
        }
        QCOMPARE(p.Key("DATA01", "Economy"), std::string("3"));
        Parms d(*p.gs, &p.profile);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QCOMPARE(d.tabs()->currentIndex(), 2);  // Game Options
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.economyButton(3)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.economyButton(4)));
        QVERIFY(d.economyButton(4)->isChecked());
        QVERIFY(!d.economyButton(3)->isChecked());
        // Tab leaves the group for the starting position, entered at the chosen one.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.positionButton(2)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // round to the first
        QVERIFY(d.positionButton(1)->isChecked());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.economyButton(4)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QVERIFY(d.economyButton(2)->isChecked());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QVERIFY(d.economyButton(4)->isChecked());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);  // Space keeps the choice
        QVERIFY(d.economyButton(4)->isChecked());
        // The copies on the print tab: entered at "One per Player".
        d.tabs()->setCurrentIndex(3);
        d.printerCombo()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.onePerPlayerButton()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QVERIFY(d.onePerBankButton()->isChecked());
        if (const QByteArray grab = qgetenv("TLX_GRAB_DIR"); !grab.isEmpty())
            QVERIFY(d.grab().save(QString::fromLocal8Bit(grab) + "/options_copies_group.png"));
        d.tabs()->setCurrentIndex(2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(!d.isVisible());
        QCOMPARE(p.Key("DATA01", "Economy"), std::string("4"));
        QCOMPARE(p.Key("DATA01", "Position"), std::string("1"));
    }

    // The control with the focus shows it as the dialog opens, and after Ctrl+Tab or
    // Ctrl+Shift+Tab turns to another tab, before any Tab: styles draw the focus frame only then.
    void theFocusShowsAtOnce() {
        test::UiProgram p;
        Open(p);
        Parms d(*p.gs, &p.profile);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        auto shown = [&d] {
            QWidget* focus = QApplication::focusWidget();
            if (!focus || focus->window() != &d || !focus->isVisible()) return false;
            QStyleOption o;
            o.initFrom(focus);
            return (o.state & QStyle::State_HasFocus) && (o.state & QStyle::State_KeyboardFocusChange);
        };
        QVERIFY(shown());
        if (const QByteArray grab = qgetenv("TLX_GRAB_DIR"); !grab.isEmpty())
            QVERIFY(d.grab().save(QString::fromLocal8Bit(grab) + "/options_focus_at_open.png"));
        for (const Qt::KeyboardModifiers m :
             {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
            for (int i = 0; i < 4; ++i) {
                const int was = d.tabs()->currentIndex();
                QTest::keyClick(d.windowHandle(), Qt::Key_Tab, m);
                QVERIFY(d.tabs()->currentIndex() != was);
                QVERIFY2(shown(), qPrintable(d.tabs()->tabText(d.tabs()->currentIndex())));
            }
        }
        if (const QByteArray grab = qgetenv("TLX_GRAB_DIR"); !grab.isEmpty())
            QVERIFY(d.grab().save(QString::fromLocal8Bit(grab) + "/options_focus_after_ctrl_tab.png"));
    }

    // The economies stand in two rows of four: Up and Down follow the columns, Left and Right the
    // order of the rows; both go round.
    void economyArrowsFollowRowsAndColumns() {
        test::UiProgram p;
        Open(p);
        Parms d(*p.gs, &p.profile);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        const struct {
            int from;
            Qt::Key key;
            int to;
        } cases[] = {
            {3, Qt::Key_Down, 7}, {7, Qt::Key_Up, 3},    {1, Qt::Key_Down, 5}, {8, Qt::Key_Down, 4},
            {2, Qt::Key_Up, 6},   {4, Qt::Key_Right, 5}, {5, Qt::Key_Left, 4}, {8, Qt::Key_Right, 1},
        };
        for (const auto& c : cases) {
            d.economyButton(c.from)->click();
            d.economyButton(c.from)->setFocus(Qt::TabFocusReason);
            QTest::keyClick(d.windowHandle(), c.key);
            const QString what = QString("Economy %1, %2").arg(c.from).arg(QKeySequence(c.key).toString());
            QVERIFY2(d.economyButton(c.to)->isChecked(), qPrintable(what));
            QVERIFY2(d.economyButton(c.to)->hasFocus(), qPrintable(what));
        }
    }

    // The printer and font choices are reached with Tab and opened with Space or Enter.
    void printerAndFontChoicesFromTheKeyboard() {
        test::UiProgram p;
        Open(p);
        Parms d(*p.gs, &p.profile);
        d.setPrinterFonts({"Liberation Serif", "Liberation Sans"});
        int printerOpened = 0, fontOpened = 0;
        // Each chooser a key opened is counted and cancelled.
        const auto cancel = [&] {
            for (QDialog* chooser : {static_cast<QDialog*>(Chooser<PrinterChooser>(d)),
                                     static_cast<QDialog*>(Chooser<FontChooser>(d))}) {
                if (!chooser) continue;
                ++(qobject_cast<PrinterChooser*>(chooser) ? printerOpened : fontOpened);
                chooser->reject();
            }
        };
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.tabs()->setCurrentWidget(d.printerLabel()->parentWidget());
        d.printerCombo()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.printerLabel()));
        QTest::keyClick(d.printerLabel(), Qt::Key_Space);
        cancel();
        QTest::keyClick(d.printerLabel(), Qt::Key_Return);
        cancel();
        QCOMPARE(printerOpened, 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.fontLabel()));
        QTest::keyClick(d.fontLabel(), Qt::Key_Enter);
        cancel();
        QCOMPARE(fontOpened, 1);
        QVERIFY(d.isVisible());  // the keys opened the choosers and did not close the dialog
        if (const QByteArray grab = qgetenv("TLX_GRAB_DIR"); !grab.isEmpty())
            QVERIFY(d.grab().save(QString::fromLocal8Bit(grab) + "/options_font_focus.png"));
    }

    // A size larger than a bank page's lines hold is told, with the size those pages print at.
    void fontSizeNote() {
        test::UiProgram p;
        Open(p);
        Parms d(*p.gs, &p.profile);
        d.setPrinterFonts({"Liberation Serif"});
        for (double size : {8.0, 10.0, 12.0, 14.0}) {
            d.ChooseFont();
            QVERIFY(Answer(Chooser<FontChooser>(d), "Liberation Serif", QString::number(size), true));
            const QString note = d.fontSizeNote()->text();
            if (size <= 10) {
                QVERIFY2(note.isEmpty(), qPrintable(note));
            } else {
                QVERIFY2(note.contains("Bank pages print at most 10.3 points"), qPrintable(note));
                QVERIFY2(note.contains(QString::number(size)), qPrintable(note));
            }
        }
    }

    // A face of one weight is told to have no bold face, beside the size note, and the whole note
    // shows in its place.
    void noBoldNote() {
        test::UiProgram p;
        Open(p);
        Parms d(*p.gs, &p.profile);
        d.setPrinterFonts({"Z003"});
        d.ChooseFont();
        QVERIFY(Answer(Chooser<FontChooser>(d), "Z003", "14", true));
        QLabel* label = d.fontSizeNote();
        const QString note = label->text();
        QVERIFY2(note.startsWith("The font Z003 has no bold face: headings print in a bold drawn from it."),
                 qPrintable(note));
        QVERIFY2(note.contains("Bank pages print at most"), qPrintable(note));
        d.tabs()->setCurrentWidget(label->parentWidget());
        QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
                 qPrintable(QString("%1 px of note in %2")
                                .arg(label->heightForWidth(label->width()))
                                .arg(label->height())));
        if (const QByteArray grab = qgetenv("TLX_GRAB_DIR"); !grab.isEmpty())
            QVERIFY(d.grab().save(QString::fromLocal8Bit(grab) + "/options_no_bold.png"));
    }

    // A stored size the reports cannot print in is named under the size, with the 10 points they
    // print in instead, as the start-up note and the print's status line name it; a size they print
    // in, or none, goes without a word, and a file that names none opens the chooser at 10.
    void storedFontSizeNote() {
        const QString told = " is not a font size from 4 to 14: the reports print in 10 points.";
        const struct {
            const char* stored;
            bool noted;
            const char* opensAt;
        } cases[] = {
            {"10abc", true, "10abc"}, {"1e1", true, "1e1"}, {"3", true, "3"},    {"99", true, "99"},
            {"", false, "10"},        {"0", false, "10"},   {"12", false, "12"},
        };
        for (const auto& c : cases) {
            test::UiProgram p;
            Open(p);
            WritePrivateProfileString("DATA", "FONT", "Liberation Serif", p.Ini());
            WritePrivateProfileString("DATA", "FONTSIZE", c.stored, p.Ini());
            Parms d(*p.gs, &p.profile);
            d.setPrinterFonts({"Liberation Serif"});
            const QString note = d.fontSizeNote()->text();
            const QString expected = QString("The settings file's FONTSIZE=") + c.stored + told;
            QVERIFY2(note.startsWith(expected) == c.noted, qPrintable(QString(c.stored) + ": " + note));
            if (!c.noted) QVERIFY2(!note.contains("FONTSIZE"), qPrintable(note));
            QCOMPARE(d.fontSizeLabel()->text(), QString(c.stored));
            QString opensAt;
            const auto inChooser = [&] {
                auto* chooser = qobject_cast<FontChooser*>(test::ShownPage());
                if (!chooser) return;
                opensAt = chooser->sizeBox()->text();
                chooser->reject();
            };
            d.ChooseFont();
            inChooser();
            QCOMPARE(opensAt, QString(c.opensAt));
            if (std::string(c.stored) == "99") {
                d.show();
                QVERIFY(QTest::qWaitForWindowExposed(&d));
                d.tabs()->setCurrentIndex(3);
                if (const QByteArray grab = qgetenv("TLX_GRAB_DIR"); !grab.isEmpty())
                    QVERIFY(d.grab().save(QString::fromLocal8Bit(grab) + "/options_font_size_note.png"));
            }
        }
    }

    // Escape typed twice on a chooser over the options window closes the chooser only: closing a
    // window is a step of its own, and the second Escape of a double tap must not close the options
    // behind it. Typed later, Escape closes them.
    void escapeTwiceOnAChooserClosesOnlyTheChooser() {
        test::UiProgram p;
        Open(p);
        Parms d(*p.gs, &p.profile);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        for (const bool font : {false, true}) {
            FontChooser fonts({"A", "B"}, "A", "", &d);
            PrinterChooser printers({"Laser", "Ink"}, "Ink", &d);
            QDialog& chooser = font ? static_cast<QDialog&>(fonts) : printers;
            chooser.setWindowModality(Qt::ApplicationModal);
            test::WaitPastDoubleClickInterval();
            chooser.show();
            QVERIFY(QTest::qWaitForWindowActive(&chooser));
            QTest::keyClick(chooser.windowHandle(), Qt::Key_Escape);
            QVERIFY(!chooser.isVisible());
            const test::LongDoubleClickInterval slowBuild;
            QTest::keyClick(d.windowHandle(), Qt::Key_Escape);
            QTest::qWait(50);
            QVERIFY2(d.isVisible(), font ? "font" : "printer");
        }
        test::WaitPastDoubleClickInterval();
        QTest::keyClick(d.windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!d.isVisible());
    }

    // The choosers are small pickers: Enter takes the pick (their OK is the default button), not
    // their Cancel.
    void choosersTakeThePickOnEnter() {
        FontChooser font({"A", "B"}, "A", "");
        font.show();
        QVERIFY(QTest::qWaitForWindowActive(&font));
        font.sizeBox()->setFocus();
        font.sizeBox()->selectAll();
        QTest::keyClicks(font.sizeBox(), "12");
        QTest::keyClick(font.sizeBox(), Qt::Key_Return);
        QCOMPARE(font.result(), int(QDialog::Accepted));
        QCOMPARE(font.size(), 12.0);
        PrinterChooser printer({"Laser", "Ink"}, "Ink");
        printer.show();
        QVERIFY(QTest::qWaitForWindowActive(&printer));
        printer.list()->setFocus();
        QTest::keyClick(printer.list(), Qt::Key_Up);
        QTest::keyClick(printer.list(), Qt::Key_Return);
        QCOMPARE(printer.result(), int(QDialog::Accepted));
        QCOMPARE(printer.chosen(), std::string("Laser"));
    }

    // The font chooser opens at the stored face and size, and OK keeps them. A size it cannot take
    // (typed below its range, or stored above it) is refused with a message and the chooser stays
    // open with the text as it was: nothing replaces it silently.
    void fontChooserOpensAtTheStoredSizeAndRefusesOthers() {
        const struct {
            const char* stored;
            const char* typed;  // typed before OK; nullptr: OK at once
            const char* kept;   // the size the form holds after the chooser, "" when it was refused
        } cases[] = {
            {"12", nullptr, "12"}, {"10.5", "13.5", "13.5"}, {"12", "3", ""},
            {"12", "12abc", ""},   {"20", nullptr, ""},
        };
        for (const auto& c : cases) {
            const QString trace = QString("stored %1, typed %2").arg(c.stored, c.typed ? c.typed : "nothing");
            test::UiProgram p;
            Open(p);
            WritePrivateProfileString("DATA", "FONT", "B", p.Ini());
            WritePrivateProfileString("DATA", "FONTSIZE", c.stored, p.Ini());
            Parms d(*p.gs, &p.profile);
            d.setPrinterFonts({"A", "B"});
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            test::MessageBoxAnswer refusal("font_size_refused.png");
            refusal.Next(QMessageBox::Ok);
            QString opensAt, face, afterRefusal;
            bool stillOpen = false;
            const auto inChooser = [&] {
                auto* chooser = qobject_cast<FontChooser*>(test::ShownPage());
                if (!chooser) return;
                face = QString::fromStdString(chooser->face());
                opensAt = chooser->sizeBox()->text();
                if (c.typed) {
                    chooser->sizeBox()->setFocus();
                    chooser->sizeBox()->selectAll();
                    QTest::keyClicks(chooser->sizeBox(), c.typed);
                    test::Settle();
                }
                QTest::keyClick(chooser->sizeBox(), Qt::Key_Return);
                test::Settle();
                stillOpen = chooser->isVisible();
                afterRefusal = chooser->sizeBox()->text();
                if (const QByteArray grab = qgetenv("TLX_GRAB_DIR"); !grab.isEmpty() && stillOpen)
                    chooser->grab().save(QString::fromLocal8Bit(grab) + "/font_chooser_refused.png");
                if (stillOpen) chooser->reject();
                test::Settle();
            };
            d.ChooseFont();
            inChooser();
            QVERIFY2(face == "B", qPrintable(trace));
            QVERIFY2(opensAt == c.stored, qPrintable(trace + ": opened at " + opensAt));
            const bool refused = std::string(c.kept).empty();
            QVERIFY2(stillOpen == refused, qPrintable(trace));
            QVERIFY2(refusal.asked == (refused ? 1 : 0), qPrintable(trace));
            if (refused) {
                QCOMPARE(refusal.text,
                         QString("Font Size must be a number from 4 to 14, such as 10 or 10.5."));
                QVERIFY2(afterRefusal == (c.typed ? c.typed : c.stored), qPrintable(trace));
                // Cancelled after the refusal: the stored size stands.
                QCOMPARE(d.form().Defaultfontsize, std::string(c.stored));
            } else {
                QCOMPARE(d.form().Defaultfontsize, std::string(c.kept));
                QCOMPARE(d.fontSizeLabel()->text(), QString(c.kept));
            }
        }
        // The sizes offered run from 4 to 14, and picking one puts it in the box.
        FontChooser chooser({"A", "B"}, "B", "");
        QCOMPARE(chooser.sizeBox()->text(), QString("10"));
        QCOMPARE(chooser.sizeList()->count(), 11);
        QCOMPARE(chooser.sizeList()->item(0)->text(), QString("4"));
        QCOMPARE(chooser.sizeList()->item(10)->text(), QString("14"));
        chooser.sizeList()->setCurrentRow(4);
        QCOMPARE(chooser.sizeBox()->text(), QString("8"));
        QCOMPARE(chooser.size(), 8.0);
        // Tab goes as the eye does: the faces, the size box above the sizes, the sizes, OK.
        chooser.show();
        QVERIFY(QTest::qWaitForWindowActive(&chooser));
        auto* faces = chooser.findChildren<QListWidget*>().front();
        QVERIFY(faces != chooser.sizeList());
        faces->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        test::Settle();
        QCOMPARE(QApplication::focusWidget(), chooser.sizeBox());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        test::Settle();
        QCOMPARE(QApplication::focusWidget(), chooser.sizeList());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        test::Settle();
        QVERIFY(qobject_cast<QPushButton*>(QApplication::focusWidget()));
        QCOMPARE(qobject_cast<QPushButton*>(QApplication::focusWidget())->text(), QString("OK"));
        chooser.hide();
        PrinterChooser pc({"Laser", "Ink"}, "Ink");
        QCOMPARE(pc.chosen(), std::string("Ink"));
    }

    // A game that stores no report font (every new game): the chooser opens with no face chosen,
    // and the keyboard passing through the list chooses none. A size picked and confirmed is
    // taken, and the reports keep printing in the face they did, not in the list's first font.
    void aSizeAloneKeepsTheFace() {
        test::UiProgram p;
        Open(p);
        WritePrivateProfileString("DATA", "FONTSIZE", "10", p.Ini());
        Parms d(*p.gs, &p.profile);
        d.setPrinterFonts({"A", "B"});
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QString face = "(not asked)";
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, [&] {
            auto* chooser = qobject_cast<FontChooser*>(test::ShownPage());
            if (!chooser || !chooser->isVisible()) return;
            poll.stop();
            // The list takes the focus first; Tab goes on over the size box to the sizes, Down
            // picks 11, Return is OK.
            chooser->list()->setFocus(Qt::TabFocusReason);
            QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(chooser->list(), &in);
            QTest::keyClick(chooser->list(), Qt::Key_Tab);
            QTest::keyClick(chooser->focusWidget(), Qt::Key_Tab);
            QTest::keyClick(chooser->focusWidget(), Qt::Key_Down);
            face = QString::fromStdString(chooser->face());
            QTest::keyClick(chooser->focusWidget(), Qt::Key_Return);
            if (chooser->isVisible()) chooser->reject();
        });
        poll.start();
        d.ChooseFont();
        QTRY_VERIFY(!poll.isActive() && !qobject_cast<FontChooser*>(test::ShownPage()));
        QCOMPARE(face, QString());
        QCOMPARE(d.form().DefaultFont, std::string());
        QCOMPARE(d.form().Defaultfontsize, std::string("11"));
        QCOMPARE(d.fontSizeLabel()->text(), QString("11"));
    }

    // A stored size the list of sizes does not hold (10.5): the keyboard passing through that
    // list leaves the size box as it is, and OK keeps 10.5, not the list's first size.
    void passingThroughTheSizesKeepsTheSize() {
        test::UiProgram p;
        Open(p);
        WritePrivateProfileString("DATA", "FONT", "B", p.Ini());
        WritePrivateProfileString("DATA", "FONTSIZE", "10.5", p.Ini());
        Parms d(*p.gs, &p.profile);
        d.setPrinterFonts({"A", "B"});
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QString box = "(not asked)";
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, [&] {
            auto* chooser = qobject_cast<FontChooser*>(test::ShownPage());
            if (!chooser || !chooser->isVisible()) return;
            poll.stop();
            chooser->list()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(chooser->list(), Qt::Key_Tab);         // the size box
            QTest::keyClick(chooser->focusWidget(), Qt::Key_Tab);  // into the sizes
            QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(chooser->focusWidget(), &in);
            QTest::keyClick(chooser->focusWidget(), Qt::Key_Tab);  // on to OK
            box = chooser->sizeBox()->text();
            QTest::keyClick(chooser->focusWidget(), Qt::Key_Return);
            if (chooser->isVisible()) chooser->reject();
        });
        poll.start();
        d.ChooseFont();
        QTRY_VERIFY(!poll.isActive() && !qobject_cast<FontChooser*>(test::ShownPage()));
        QCOMPARE(box, QString("10.5"));
        QCOMPARE(d.form().DefaultFont, std::string("B"));
        QCOMPARE(d.form().Defaultfontsize, std::string("10.5"));
    }
};

QTEST_MAIN(OptionsDialogTest)
#include "options_dialog_test.moc"
