// The decision form window driven offscreen: typing, Enter, saving, the quarter box, and a
// refused value that keeps the focus and swallows the click that would have moved it.
#include "ui/dec_form.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest/QtTest>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string_view>
#include <tuple>
#include <utility>

#include "commands/game_state.h"
#include "decisions/decision_numbers.h"
#include "double_press.h"
#include "gamefiles/decision_file.h"
#include "held_input.h"
#include "label_fit.h"
#include "message_box_answer.h"
#include "pages.h"
#include "platform/number_format.h"
#include "platform/tone.h"
#include "state/economy.h"
#include "state/period_tables.h"
#include "ui_test_game.h"

using namespace tlx;

class DecFormTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<GameState> gs;
    int tones = 0;
    std::unique_ptr<ScopedToneSink> sink;

    std::string FileBytes() {
        std::ifstream in(DecisionFilePath(gs->settings, gs->catalogue.ggamenumber), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::string ValueBytes(int year, int quarter, int bank, int k) {
        return FileBytes().substr(4 * (DecisionValueNumber(year, quarter, bank, k) - 1), 4);
    }
    void Show(ui::DecForm& f) {
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
    }
    // Clicks as the user does: through the window, where the window system hands out the focus.
    // A value box out of view is scrolled to first, as the user would.
    void Click(ui::DecForm& f, QWidget* w) {
        for (int r = 1; r <= 112; ++r) {
            if (f.valueBox(r) != w) continue;
            const int top = w->mapTo(&f, QPoint(0, 0)).y();
            if (top < 144 || top + 25 > 144 + 297) f.scrollBar()->setValue(std::max(1, r - 2));
        }
        QTest::mouseClick(f.windowHandle(), Qt::LeftButton, {}, w->mapTo(&f, w->rect().center()));
    }
    float FileValue(int year, int quarter, int bank, int k) {
        float v;
        std::memcpy(&v, ValueBytes(year, quarter, bank, k).data(), 4);
        return v;
    }
    // The highest value row r takes in the shown quarter, as its box shows it.
    QString Max(int r) {
        return QString::fromStdString(FormatNumber(gs->decisions.gdecrows(r).Maximum, "0.00"));
    }
    // The single a rate typed in percent becomes in the file.
    static float Stored(const QString& percent) {
        return Single(double(Single(percent.toDouble())) / 100).f();
    }
    void Grab(ui::DecForm& f, const char* name) {
        if (const QByteArray grab = qgetenv("TLX_GRAB_DIR"); !grab.isEmpty())
            QVERIFY(f.grab().save(QString::fromLocal8Bit(grab) + "/" + name));
    }
    void TypeInto(ui::DecForm& f, QLineEdit* box, const QString& text) {
        Click(f, box);
        box->selectAll();
        QTest::keyClicks(box, text);
    }

  private slots:
    void init() {
        test::ForgetEarlierPresses();
        gs = test::DecisionFormGame(dir);
        QVERIFY(CreateDecisionFile(gs->settings, gs->decisions, gs->decisionStatus, 3));
        tones = 0;
        sink = std::make_unique<ScopedToneSink>([this](int hz, int ms) {
            QCOMPARE(hz, 1000);
            QCOMPARE(ms, 100);
            ++tones;
        });
    }
    void cleanup() { sink.reset(); }

    void windowAsLaidOut() {
        ui::DecForm f(*gs);
        Show(f);
        QCOMPARE(f.windowTitle(), QString("Tellerix Bank Game XII - Decisions"));
        QCOMPARE(f.size(), QSize(760, 560));
        QVERIFY(f.isModal());
        QCOMPARE(f.quarterBox()->text(), QString("2.2"));
        QCOMPARE(QApplication::focusWidget(), f.quarterBox());
        QCOMPARE(f.labelBox(2)->text(), QString("    Prime Loans Interest Rate"));
        QVERIFY(f.bankLabel(1)->isVisible());
        QVERIFY(!f.bankLabel(2)->isVisible());
        QCOMPARE(f.valueBox(72)->text(), QString("999"));
        if (const QByteArray grab = qgetenv("TLX_GRAB_DIR"); !grab.isEmpty())
            QVERIFY(f.grab().save(QString::fromLocal8Bit(grab) + "/dec_form.png"));
    }

    // The quarter box has the focus first, and entering it before the first decided quarter jumps
    // to 2.2.
    void opensOnTheFirstDecidedQuarter() {
        gs->model.gcurrentcycle = 1;
        ui::DecForm f(*gs);
        Show(f);
        QTRY_COMPARE(f.quarterBox()->text(), QString("2.2"));
        QCOMPARE(gs->model.gcurrentcycle, int16_t(6));
    }

    void typeEnterAndSave() {
        ui::DecForm f(*gs);
        Show(f);
        TypeInto(f, f.valueBox(7), "9.85");
        QTest::keyClick(f.valueBox(7), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.valueBox(8));  // the next input row
        QCOMPARE(f.valueBox(8)->selectedText(), f.valueBox(8)->text());
        Click(f, f.saveButton());
        QCOMPARE(tones, 0);
        QCOMPARE(ValueBytes(2, 2, 1, 9), std::string("\x5F\xBA\xC9\x3D", 4));
        QVERIFY(f.isVisible());
        QVERIFY(f.statusLabel()->text().startsWith("Decisions saved to "));
        Grab(f, "dec_form_saved.png");
    }

    // A decision file that is there but cannot be read (a folder in its place): the value boxes
    // show no figure and take no typing, the status line says why, and once the file can be read
    // Revert to Saved shows its decisions in boxes that take typing again.
    void anUnreadableFileShowsEmptyBoxesThatTakeNoTyping() {
        const QString file =
            QString::fromStdString(DecisionFilePath(gs->settings, gs->catalogue.ggamenumber));
        const std::string bytes = FileBytes();
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir().mkdir(file));
        ui::DecForm f(*gs);
        Show(f);
        QVERIFY2(f.statusLabel()->text().contains("not shown"), qPrintable(f.statusLabel()->text()));
        for (int r : {2, 7, 72}) {
            QCOMPARE(f.valueBox(r)->text(), QString());
            QVERIFY(f.valueBox(r)->isReadOnly());
        }
        Click(f, f.valueBox(7));
        QTest::keyClicks(f.valueBox(7), "9.85");
        QCOMPARE(f.valueBox(7)->text(), QString());
        QTest::keyClick(f.valueBox(7), Qt::Key_Return);
        QCOMPARE(tones, 0);

        QVERIFY(QDir().rmdir(file));
        std::ofstream(file.toStdString(), std::ios::binary) << bytes;
        Click(f, f.revertButton());
        QCOMPARE(f.valueBox(72)->text(), QString("999"));
        QVERIFY(!f.valueBox(7)->isReadOnly());
        TypeInto(f, f.valueBox(7), "9.85");
        QCOMPARE(f.valueBox(7)->text(), QString("9.85"));
    }

    // The Save message names the decision file, whose path is never cut off at the window's
    // edge: a path wraps at its "/", a folder name wider than the line is shortened within,
    // keeping the file's own name at the end, and a text longer than the lines below the buttons
    // ends in an ellipsis. Whenever it is cut, the tooltip holds the whole text.
    void aLongSaveMessageIsNeverCutOffAtTheEdge() {
        QString spaced;
        for (int i = 0; i < 5; ++i) spaced += "Fall Term Section Two Tuesday and Thursday Mornings/";
        enum Shown { Whole, Within, AtTheEnd };
        const struct {
            QString folder;
            Shown shown;
            const char* picture;
        } cases[] = {
            {"Finance301_Fall_Section_Two/Tuesday_and_Thursday_Mornings/Bank_Game_Data_2024_2025/"
             "Reports_for_the_Board_and_the_Examiners/Finance301_Fall_Section",
             Whole, "dec_form_long_path_folders.png"},
            {"Tellerix_Finance301_Fall_Section_Two_Tuesday_and_Thursday_Mornings_Bank_Game_Data_2024_2025_"
             "Reports_for_the_Board_and_the_Examiners_Finance301_Fall_Section",
             Within, "dec_form_long_path_no_blanks.png"},
            // Longer than the lines below the buttons: the rows give up the lines it needs.
            {spaced + "Finance 301 Fall Section", Whole, "dec_form_long_path_blanks.png"},
        };
        for (const auto& c : cases) {
            QVERIFY(QDir(dir.path()).mkpath(c.folder));
            gs->settings.gdatadir = (dir.path() + "/" + c.folder + "/").toStdString();
            QVERIFY(CreateDecisionFile(gs->settings, gs->decisions, gs->decisionStatus, 3));
            ui::DecForm f(*gs);
            Show(f);
            TypeInto(f, f.valueBox(7), "9.85");
            QTest::keyClick(f.valueBox(7), Qt::Key_Return);
            Click(f, f.saveButton());
            const QString whole =
                "Decisions saved to " + QString::fromStdString(gs->decisions.gdecfile) + ".";
            QVERIFY(whole.size() > 179);
            QLabel* status = f.statusLabel();
            Grab(f, c.picture);
            QVERIFY2(test::TextFitsLabel(status), qPrintable(status->text()));
            QVERIFY(status->geometry().bottom() < f.height());
            QCOMPARE(status->toolTip(), c.shown == Whole ? QString() : whole);
            if (c.shown == Whole) {
                QCOMPARE(status->text(), whole);
            } else if (c.shown == Within) {
                QVERIFY2(status->text().contains(QChar(0x2026)), qPrintable(status->text()));
                QVERIFY2(status->text().endsWith("_Finance301_Fall_Section/DECIS03.TLX."),
                         qPrintable(status->text()));
                QVERIFY(status->text().startsWith("Decisions saved to " + dir.path() + "/Tellerix_"));
            } else {
                QVERIFY(status->text().endsWith(QChar(0x2026)));
                QVERIFY(whole.startsWith(status->text().chopped(1)));
            }
        }
    }

    // A refusal that ends with a command is shown whole, the command last, on a line that lies over
    // none of the four buttons, with the focus or without it: the rows' view gives up the lines the
    // text needs, and the buttons move up with it.
    void aRefusalWithItsCommandShowsWholeWithoutCoveringTheButtons() {
        const QString deep = "Finance 301 Fall Section Two/Tuesday and Thursday Mornings/Bank Game Data";
        QVERIFY(QDir(dir.path()).mkpath(deep));
        gs->settings.gdatadir = (dir.path() + "/" + deep + "/").toStdString();
        QVERIFY(CreateDecisionFile(gs->settings, gs->decisions, gs->decisionStatus, 3));
        const QString file =
            QString::fromStdString(DecisionFilePath(gs->settings, gs->catalogue.ggamenumber));
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir().mkdir(file));
        ui::DecForm f(*gs);
        Show(f);
        QLabel* status = f.statusLabel();
        const QString whole = status->property("tlxStatusText").toString();
        QVERIFY2(whole.contains(" with: rmdir "), qPrintable(whole));
        QVERIFY2(whole.size() > 300, qPrintable(whole));
        Grab(f, "dec_form_refusal_command.png");
        for (const bool focused : {false, true}) {
            if (focused) {
                status->setFocus();
                QTRY_VERIFY(status->hasFocus());
                Grab(f, "dec_form_refusal_command_focus.png");
            }
            const QString shown = status->text().remove(QChar(0x200B));
            QVERIFY2(shown == whole, qPrintable(QString(focused ? "focused: " : "") + shown));
            QVERIFY(status->toolTip().isEmpty());
            QVERIFY(status->height() >= status->heightForWidth(status->width()));
            QVERIFY(status->geometry().bottom() < f.height());
            for (QPushButton* b :
                 {f.discardButton(), f.revertButton(), f.saveButton(), f.saveAndReturnButton()}) {
                QVERIFY2(!status->geometry().intersects(b->geometry()), qPrintable(b->text()));
                QVERIFY(b->isVisible());
                QVERIFY(b->geometry().bottom() < status->geometry().top());
            }
        }
    }

    // A file cut short: the form says so and what it still holds; its first save writes what was
    // typed and the file whole, with a new file's values where the decisions were missing ("no
    // limit" in the maximum limits, never 0) and their loan rates marked lost, and says so. A quarter
    // it lost shows empty boxes that take typing, and what is typed there is saved.
    void aShortFileIsSavedWholeAndSaysSo() {
        const QString path = dir.path() + "/DECIS03.TLX";
        QVERIFY(QFile::resize(path, 40000));
        ui::DecForm f(*gs);
        Show(f);
        const auto told = [&] {
            return f.statusLabel()->toolTip().isEmpty() ? f.statusLabel()->text()
                                                        : f.statusLabel()->toolTip();
        };
        QVERIFY2(told().contains("is cut short (it has 40000 of its 76800 bytes): "), qPrintable(told()));
        TypeInto(f, f.valueBox(7), "9.85");
        QTest::keyClick(f.valueBox(7), Qt::Key_Return);
        Click(f, f.saveButton());
        const QString said =
            f.statusLabel()->toolTip().isEmpty() ? f.statusLabel()->text() : f.statusLabel()->toolTip();
        QVERIFY2(said.startsWith("Decisions saved to ") &&
                     said.contains("had been cut short (40000 of its 76800 bytes) and is whole now"),
                 qPrintable(said));
        QCOMPARE(FileBytes().size(), size_t(76800));
        QCOMPARE(FileValue(4, 4, 2, 38), 999.0f);
        QVERIFY(std::isnan(FileValue(2, 4, 1, 6)));
        Grab(f, "dec_form_short_file_saved.png");

        // 2.4 lies wholly after the cut.
        Click(f, f.quarterBox());
        QTest::keyClick(f.quarterBox(), Qt::Key_Plus);
        QTest::keyClick(f.quarterBox(), Qt::Key_Plus);
        QCOMPARE(f.quarterBox()->text(), QString("2.4"));
        const QString prime = Max(2);
        QVERIFY(!f.valueBox(2)->isReadOnly());
        QCOMPARE(f.valueBox(2)->text(), QString());
        TypeInto(f, f.valueBox(2), prime);
        QTest::keyClick(f.valueBox(2), Qt::Key_Return);
        Click(f, f.saveButton());
        QCOMPARE(FileValue(2, 4, 1, 6), Stored(prime));
        QCOMPARE(FileValue(2, 4, 1, 7), 0.0f);
        QCOMPARE(f.valueBox(2)->text(), prime);
    }

    // A value no entry could give (a medium loan rate of 1e30, 1e32 percent, written over the file) is the
    // file's damage: shown as the file holds it, marked in its row and told on the line with its bank,
    // quarter and row; the team's value typed over it takes the mark away and is saved.
    void aValueNoEntryCouldGiveIsMarkedInItsRow() {
        {
            std::fstream file(DecisionFilePath(gs->settings, gs->catalogue.ggamenumber),
                              std::ios::binary | std::ios::in | std::ios::out);
            file.seekp(4 * (DecisionValueNumber(2, 2, 1, 8) - 1));
            const float planted = 1e30f;
            file.write(reinterpret_cast<const char*>(&planted), 4);
        }
        ui::DecForm f(*gs);
        Show(f);
        const auto marked = [&f](int r) { return f.valueBox(r)->styleSheet().contains("255,214,214"); };
        QVERIFY(marked(4));
        QVERIFY(!marked(2));
        QVERIFY(!f.valueBox(4)->toolTip().isEmpty());
        QVERIFY(f.valueBox(4)->text().endsWith("000.00"));
        const QString told =
            f.statusLabel()->toolTip().isEmpty() ? f.statusLabel()->text() : f.statusLabel()->toolTip();
        QVERIFY2(
            told.contains("holds values no entry could give in the decisions of Bank 1 in 2.2 (Medium Loans "
                          "Interest Rate = 1e+32)"),
            qPrintable(told));
        Grab(f, "dec_form_marked_value.png");
        const QString medium = Max(4);
        TypeInto(f, f.valueBox(4), medium);
        QTest::keyClick(f.valueBox(4), Qt::Key_Return);
        QCOMPARE(tones, 0);
        QVERIFY(!marked(4));
        QVERIFY(f.valueBox(4)->toolTip().isEmpty());
        Click(f, f.saveButton());
        QCOMPARE(FileValue(2, 2, 1, 8), Stored(medium));
    }

    void refusedValueKeepsTheFocus() {
        const std::string before = FileBytes();
        ui::DecForm f(*gs);
        Show(f);
        TypeInto(f, f.valueBox(2), "25");  // far above the prime-rate maximum
        QTest::keyClick(f.valueBox(2), Qt::Key_Return);
        QCOMPARE(tones, 1);
        QCOMPARE(QApplication::focusWidget(), f.valueBox(2));
        // A click on another box or on a button is swallowed: the focus stays, nothing is saved.
        Click(f, f.valueBox(3));
        QCOMPARE(QApplication::focusWidget(), f.valueBox(2));
        Click(f, f.saveAndReturnButton());
        QCOMPARE(QApplication::focusWidget(), f.valueBox(2));
        QVERIFY(f.isVisible());
        QTest::keyClick(f.valueBox(2), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.valueBox(2));
        QCOMPARE(tones, 4);
        QVERIFY(FileBytes() == before);
        // An access key is checked too; it clicks its button a moment later, as the press shows.
        QTest::keyClick(f.valueBox(2), Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(tones, 5);
        QCOMPARE(QApplication::focusWidget(), f.valueBox(2));
        QVERIFY(FileBytes() == before);
        // A corrected value lets the focus go, and Save and Return closes the form.
        TypeInto(f, f.valueBox(2), "9");
        Click(f, f.saveAndReturnButton());
        QTRY_VERIFY(!f.isVisible());
        float prime;
        std::memcpy(&prime, ValueBytes(2, 2, 1, 6).data(), 4);
        QCOMPARE(prime, 0.09f);
    }

    // The tone is often silent: the status line says which limits the value broke, and clears
    // when a valid value is entered.
    void refusedValueIsExplainedOnTheStatusLine() {
        const std::string before = FileBytes();
        gs->model.gbankname(1) = "First National Bank and Trust Company of Greater Springfield, Illinois";
        ui::DecForm f(*gs);
        Show(f);
        const QString range =
            QString::fromStdString(FormatNumber(gs->decisions.gdecrows(2).Minimum, "0.00") + " and " +
                                   FormatNumber(gs->decisions.gdecrows(2).Maximum, "0.00"));
        TypeInto(f, f.valueBox(2), "25");
        Click(f, f.saveButton());
        QCOMPARE(f.statusLabel()->text(), "Prime Loans Interest Rate must lie within " + range);
        QVERIFY(f.statusLabel()->isVisible());
        QCOMPARE(QApplication::focusWidget(), f.valueBox(2));
        QVERIFY(FileBytes() == before);
        if (const QByteArray grab = qgetenv("TLX_GRAB_DIR"); !grab.isEmpty())
            QVERIFY(f.grab().save(QString::fromLocal8Bit(grab) + "/dec_form_refused.png"));
        QVERIFY(f.statusLabel()->styleSheet().contains("rgb(192,0,0)"));
        // A valid rate clears the line; the next rate row, still at 0.00 but never typed in, lets
        // the save go ahead, which is news, not a fault.
        TypeInto(f, f.valueBox(2),
                 QString::fromStdString(FormatNumber(gs->decisions.gdecrows(2).Maximum, "0.00")));
        QTest::keyClick(f.valueBox(2), Qt::Key_Return);
        QVERIFY(f.statusLabel()->text().isEmpty());
        Click(f, f.saveButton());
        QVERIFY(f.statusLabel()->text().startsWith("Decisions saved to "));
        QVERIFY(!f.statusLabel()->styleSheet().contains("rgb(192,0,0)"));
        QCOMPARE(FileValue(2, 2, 1, 6), Stored(Max(2)));
        // The next change takes the news away.
        QTest::keyClicks(f.valueBox(3), "1");
        QVERIFY(f.statusLabel()->text().isEmpty());
    }

    // A long game or bank name is shown whole, in a smaller type if need be; when even that is
    // too narrow, the label is cut with an ellipsis and its tooltip holds the whole name.
    void longNamesAreReadable() {
        const std::string longName = "First National Bank and Trust Company of Greater Springfield, Illinois";
        const std::string veryLong = longName + " and its Savings and Loan Subsidiaries, Incorporated";
        gs->model.gbankname(1) = gs->settings.gbankkey(1) = longName;
        gs->settings.gbankkey(2) = veryLong;
        ui::DecForm f(*gs);
        Show(f);
        QLabel* name = f.findChild<QLabel*>("Label3");
        QVERIFY(name);
        // The name is wider than the label in the form's own type.
        QVERIFY(QFontMetrics(f.font()).horizontalAdvance(QString::fromStdString(longName)) >
                name->contentsRect().width());
        QCOMPARE(name->text(), QString::fromStdString(longName));
        QVERIFY(QFontMetrics(name->font()).horizontalAdvance(name->text()) <= name->contentsRect().width());
        QVERIFY(name->font().pixelSize() < f.font().pixelSize());  // shown smaller, so whole
        QCOMPARE(name->toolTip(), QString::fromStdString(longName));
        Click(f, f.bankLabel(1));
        QCOMPARE(name->toolTip(), QString::fromStdString(veryLong));
        QVERIFY(name->text().endsWith(QChar(0x2026)));
        Click(f, f.bankLabel(0));
        QCOMPARE(name->text(), QString::fromStdString(longName));
        if (const QByteArray grab = qgetenv("TLX_GRAB_DIR"); !grab.isEmpty())
            QVERIFY(f.grab().save(QString::fromLocal8Bit(grab) + "/dec_form_long_name.png"));
    }

    void quarterBoxAndBankLabels() {
        ui::DecForm f(*gs);
        Show(f);
        QLineEdit* year = f.quarterBox();
        year->selectAll();
        QTest::keyClicks(year, "2.5");
        QCOMPARE(year->text(), QString("2.4"));
        QCOMPARE(gs->model.gcurrentcycle, int16_t(8));
        QTest::keyClick(year, Qt::Key_Plus);
        QCOMPARE(year->text(), QString("3.1"));
        // A bank label takes no focus: the value typed without Enter is checked and kept.
        const QString prime = Max(2);
        TypeInto(f, f.valueBox(2), prime);
        Click(f, f.bankLabel(1));
        QCOMPARE(gs->edit.gdecbank, int16_t(2));
        QCOMPARE(QApplication::focusWidget(), f.valueBox(2));
        Click(f, f.bankLabel(0));
        QCOMPARE(f.valueBox(2)->text(), prime);
    }

    // The bank labels follow the quarter shown: one bank plays before 2.2, the game's banks from 2.2.
    void bankLabelsFollowTheQuarter() {
        gs->model.glowd = 2.1;
        ui::DecForm f(*gs);
        Show(f);
        QVERIFY(f.bankLabel(1)->isVisible());
        Click(f, f.quarterBox());
        QTest::keyClick(f.quarterBox(), Qt::Key_Minus);
        QCOMPARE(f.quarterBox()->text(), QString("2.1"));
        QVERIFY(f.bankLabel(0)->isVisible());
        QVERIFY(!f.bankLabel(1)->isVisible());
        Grab(f, "dec_form_one_bank.png");
        QTest::keyClick(f.quarterBox(), Qt::Key_Plus);
        QCOMPARE(f.quarterBox()->text(), QString("2.2"));
        QVERIFY(f.bankLabel(1)->isVisible());
        Grab(f, "dec_form_two_banks.png");
    }

    // As a teacher types: a value without Enter, a bank label, a value left by a click into the
    // quarter box, "+" and "-", then Save: the file holds both values.
    void typedValuesSurviveSwitchesAndSave() {
        ui::DecForm f(*gs);
        Show(f);
        const QString prime = Max(2), high = Max(3);
        TypeInto(f, f.valueBox(2), prime);
        Click(f, f.bankLabel(1));
        Click(f, f.bankLabel(0));
        QCOMPARE(f.valueBox(2)->text(), prime);
        TypeInto(f, f.valueBox(3), high);
        Click(f, f.quarterBox());
        QTest::keyClick(f.quarterBox(), Qt::Key_Plus);
        QCOMPARE(f.quarterBox()->text(), QString("2.3"));
        QTest::keyClick(f.quarterBox(), Qt::Key_Minus);
        QCOMPARE(f.quarterBox()->text(), QString("2.2"));
        QCOMPARE(f.valueBox(2)->text(), prime);
        QCOMPARE(f.valueBox(3)->text(), high);
        Click(f, f.saveButton());
        QCOMPARE(FileValue(2, 2, 1, 6), Stored(prime));
        QCOMPARE(FileValue(2, 2, 1, 7), Stored(high));
        QCOMPARE(tones, 0);
    }

    // An out-of-range value typed without Enter: the bank label refuses the switch and says why,
    // Save refuses too, and the file never holds the value.
    void refusedValueNeverReachesTheFile() {
        const std::string before = FileBytes();
        ui::DecForm f(*gs);
        Show(f);
        TypeInto(f, f.valueBox(2), "20");
        Click(f, f.bankLabel(1));
        QCOMPARE(gs->edit.gdecbank, int16_t(1));
        QCOMPARE(tones, 1);
        QVERIFY(f.statusLabel()->text().startsWith("Prime Loans Interest Rate must lie within "));
        QCOMPARE(f.valueBox(2)->text(), QString("20"));
        Grab(f, "dec_form_bank_refused.png");
        Click(f, f.saveButton());
        QVERIFY(FileBytes() == before);
        // Discarding it lets the bank switch and the save go ahead, without the value.
        test::MessageBoxAnswer answer("dec_form_discard_refused.png");
        answer.Next(QMessageBox::Discard);
        Click(f, f.discardButton());
        QCOMPARE(answer.asked, 1);
        QCOMPARE(f.valueBox(2)->text(), QString("0.00"));
        QVERIFY(f.statusLabel()->text().isEmpty());
        Click(f, f.bankLabel(1));
        QCOMPARE(gs->edit.gdecbank, int16_t(2));
        Click(f, f.saveButton());
        QCOMPARE(FileValue(2, 2, 1, 6), 0.0f);
    }

    // Closing through the frame asks only when something would be lost.
    void closeAsksOnlyAfterAChange() {
        const std::string before = FileBytes();
        test::MessageBoxAnswer answer("dec_form_close_question.png");
        {
            ui::DecForm f(*gs);
            Show(f);
            answer.Next(QMessageBox::Cancel);
            Click(f, f.bankLabel(1));  // looking around changes nothing
            Click(f, f.bankLabel(0));
            test::Settle();
            f.close();
            test::Settle();
            QVERIFY(!f.isVisible());
            QCOMPARE(answer.asked, 0);
        }
        ui::DecForm f(*gs);
        Show(f);
        TypeInto(f, f.valueBox(2), Max(2));  // typed, not even entered
        answer.Next(QMessageBox::Cancel);
        f.close();
        test::Settle();
        QCOMPARE(answer.asked, 1);
        QVERIFY(answer.text.contains("Bank 1 in 2.2"));
        QVERIFY(f.isVisible());
        answer.Next(QMessageBox::Discard);
        f.close();
        test::Settle();
        QCOMPARE(answer.asked, 2);
        QVERIFY(!f.isVisible());
        QVERIFY(FileBytes() == before);

        // Save saves and closes; with a refused value it stays open and says why.
        ui::DecForm g(*gs);
        Show(g);
        TypeInto(g, g.valueBox(3), "50");
        answer.Next(QMessageBox::Save);
        g.close();
        test::Settle();
        QCOMPARE(answer.asked, 3);
        QVERIFY(g.isVisible());
        QVERIFY(g.statusLabel()->text().startsWith("High Loans Interest Rate must lie within "));
        QVERIFY(FileBytes() == before);
        TypeInto(g, g.valueBox(3), Max(3));
        answer.Next(QMessageBox::Save);
        g.close();
        test::Settle();
        QCOMPARE(answer.asked, 4);
        QVERIFY(!g.isVisible());
        QCOMPARE(FileValue(2, 2, 1, 7), Stored(Max(3)));
    }

    // An Alt+letter with no command behind it types nothing, in a value box or the quarter box;
    // one with a command does that alone.
    void altLettersTypeNothing() {
        ui::DecForm f(*gs);
        Show(f);
        TypeInto(f, f.valueBox(7), "9.85");
        for (Qt::Key key : {Qt::Key_P, Qt::Key_Q, Qt::Key_S})
            QTest::keyClick(f.valueBox(7), key, Qt::AltModifier);
        QCOMPARE(f.valueBox(7)->text(), QString("9.85"));
        QTRY_VERIFY2(f.statusLabel()->text().startsWith("Decisions saved to "),
                     qPrintable(f.statusLabel()->text() + "|" + f.saveButton()->text()));
        f.quarterBox()->setFocus();
        const QString quarter = f.quarterBox()->text();
        QTest::keyClick(f.quarterBox(), Qt::Key_P, Qt::AltModifier);
        QCOMPARE(f.quarterBox()->text(), quarter);
    }

    // Every button of the form has its access key, each its own; Alt+D discards as a click does.
    void everyButtonHasItsOwnAccessKey() {
        ui::DecForm f(*gs);
        Show(f);
        QList<QKeySequence> keys;
        for (QPushButton* b : f.findChildren<QPushButton*>()) {
            if (!b->isVisible()) continue;
            const QKeySequence key = QKeySequence::mnemonic(b->text());
            QVERIFY2(!key.isEmpty(), qPrintable(b->text() + " has no access key"));
            QVERIFY2(!keys.contains(key), qPrintable(b->text() + " shares its access key"));
            keys.append(key);
        }
        QVERIFY(keys.size() >= 4);
        QSignalSpy clicked(f.discardButton(), &QPushButton::clicked);
        test::MessageBoxAnswer answer;
        answer.Next(QMessageBox::Cancel);
        QTest::keyClick(f.valueBox(2), Qt::Key_D, Qt::AltModifier);
        QTRY_COMPARE(clicked.size(), 1);
    }

    // The Return that answers the form's question is the question's alone: as it comes up over
    // the form it moves no focus. Escape asks the same question as the close box.
    void returnThatAnsweredAQuestionMovesNothing() {
        ui::DecForm f(*gs);
        Show(f);
        TypeInto(f, f.valueBox(7), "9.85");
        int asked = 0;
        QString text;
        QTimer poll;
        poll.setInterval(5);
        const auto answer = [&](QMessageBox* box) {
            if (!box || !poll.isActive()) return;
            poll.stop();
            ++asked;
            text = box->text();
            QAbstractButton* cancel = box->button(QMessageBox::Cancel);
            cancel->setFocus();
            QTest::keyPress(cancel, Qt::Key_Return);  // the key goes down on the question
        };
        connect(&poll, &QTimer::timeout, [&] { answer(test::ShownQuestion()); });
        const test::OnPanel watch([&](QMessageBox& box) { answer(&box); });
        for (const char* route : {"close box", "Escape"}) {
            poll.start();
            if (std::string(route) == "Escape")
                QTest::keyClick(f.valueBox(7), Qt::Key_Escape);
            else
                f.close();
            test::Settle();
            QCOMPARE(asked, std::string(route) == "Escape" ? 2 : 1);
            QVERIFY2(text.startsWith("Changes not saved: Bank 1 in 2.2"), qPrintable(text));
            QVERIFY(f.isVisible());
            QTest::keyRelease(f.valueBox(7), Qt::Key_Return);  // and comes up over the form
            QCOMPARE(f.focusWidget(), f.valueBox(7));
            QCOMPARE(f.valueBox(7)->text(), QString("9.85"));
        }
    }

    // A question answered (by key or click, whatever the answer that keeps the form) hands the
    // keyboard straight back to the value it was asked from: no other box takes it on the way. The
    // quarter box would select its text as the focus arrived and keep showing that selection, so
    // that the teacher sees two boxes ready for typing and types a quarter into the value.
    void aQuestionAnsweredHandsTheFocusStraightBack() {
        const struct {
            int key;
            Qt::KeyboardModifiers modifiers;
        } answers[] = {{Qt::Key_C, Qt::AltModifier}, {0, Qt::NoModifier}};
        for (const auto& a : answers) {
            ui::DecForm f(*gs);
            Show(f);
            TypeInto(f, f.valueBox(7), "9.85");
            test::WaitPastDoubleClickInterval();
            QList<QWidget*> arrivals;
            const QMetaObject::Connection seen = connect(
                qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* now) { arrivals.push_back(now); });
            test::MessageBoxAnswer answer;
            if (a.key)
                answer.NextKey(a.key, a.modifiers);
            else
                answer.Next(QMessageBox::Cancel);
            QTest::keyClick(f.windowHandle(), Qt::Key_Escape);
            test::Settle();
            disconnect(seen);
            QCOMPARE(answer.asked, 1);
            QVERIFY(f.isVisible());
            QVERIFY2(!arrivals.contains(f.quarterBox()), a.key ? "Alt+C" : "a click on Cancel");
            QVERIFY(!f.quarterBox()->hasSelectedText());
            QCOMPARE(f.focusWidget(), f.valueBox(7));
            QCOMPARE(f.valueBox(7)->text(), QString("9.85"));
        }
    }

    // Return, Enter and the arrows move to the next value as they go down, through the window as
    // the window system delivers keys and however the presses overlap: a digit pressed before the
    // Return came up (a fast typist's rollover) lands in the value the Return led to, and both
    // values reach the file as typed.
    void aRowKeyMovesAsItGoesDown() {
        const struct {
            const char* what;
            QList<test::KeyStep> steps;
            const char* sellOld;
            const char* sellCurrent;
        } cases[] = {
            {"5, Return rolled over into 1, then 0, Return",
             {{Qt::Key_5, true},
              {Qt::Key_5, false, 30},
              {Qt::Key_Return, true, 30},
              {Qt::Key_1, true, 30},
              {Qt::Key_Return, false, 30},
              {Qt::Key_1, false, 10},
              {Qt::Key_0, true, 30},
              {Qt::Key_0, false, 30},
              {Qt::Key_Return, true, 30},
              {Qt::Key_Return, false, 30}},
             "5",
             "10"},
            {"7, Down rolled over into 2",
             {{Qt::Key_7, true},
              {Qt::Key_Down, true, 30},
              {Qt::Key_7, false, 10},
              {Qt::Key_2, true, 30},
              {Qt::Key_Down, false, 20},
              {Qt::Key_2, false, 20},
              {Qt::Key_Up, true, 30},
              {Qt::Key_Up, false, 30}},
             "7",
             "2"},
            {"Enter on the keypad", {{Qt::Key_3, true}, {Qt::Key_Enter, true}, {Qt::Key_4, true}}, "3", "4"},
        };
        for (const auto& c : cases) {
            QVERIFY(CreateDecisionFile(gs->settings, gs->decisions, gs->decisionStatus, 3));
            ui::DecForm f(*gs);
            Show(f);
            Click(f, f.valueBox(8));
            test::Typed(f.windowHandle(), c.steps);
            QVERIFY2(f.valueBox(8)->text() == c.sellOld, qPrintable(c.what + (": " + f.valueBox(8)->text())));
            QVERIFY2(f.valueBox(9)->text() == c.sellCurrent,
                     qPrintable(c.what + (": " + f.valueBox(9)->text())));
            Click(f, f.saveButton());
            QCOMPARE(tones, 0);
            QCOMPARE(FileValue(2, 2, 1, gs->decisions.gdecrows(8).DecisionNumber),
                     QString(c.sellOld).toFloat());
            QCOMPARE(FileValue(2, 2, 1, gs->decisions.gdecrows(9).DecisionNumber),
                     QString(c.sellCurrent).toFloat());
        }
    }

    // An arrow held down moves a value per repeat, down and back up; the repeats of a Return
    // whose press went down on a question over the form move nothing.
    void aHeldArrowMovesAValuePerRepeat() {
        ui::DecForm f(*gs);
        Show(f);
        Click(f, f.valueBox(7));
        QWindow* window = f.windowHandle();
        test::PressOn(window, Qt::Key_Down);
        for (int i = 0; i < 3; ++i) {
            test::KeyOn(window, QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, true);
            test::KeyOn(window, QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, true);
        }
        test::ReleaseOn(window, Qt::Key_Down);
        // Rows 7, 8, 9, then past the heading of row 10 to 11 and 12.
        QCOMPARE(QApplication::focusWidget(), f.valueBox(12));
        test::PressOn(window, Qt::Key_Up);
        test::KeyOn(window, QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier, true);
        test::KeyOn(window, QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, true);
        test::ReleaseOn(window, Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), f.valueBox(9));
        QCOMPARE(f.valueBox(9)->selectedText(), f.valueBox(9)->text());
        // Held on a question, the Return's repeats arrive over the form once it closed.
        test::KeyOn(window, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, true);
        test::KeyOn(window, QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, true);
        test::KeyOn(window, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, true);
        test::ReleaseOn(window, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.valueBox(9));
    }

    // A value refused as Return goes down keeps the focus, and the keys typed after the Return,
    // meant for the next value, are not added to it (each sounds the tone); the next value is left
    // as it was. A key that edits the refused value takes the typing up again.
    void keysTypedAfterARefusedValueAreNotAddedToIt() {
        ui::DecForm f(*gs);
        Show(f);
        const QString next = f.valueBox(3)->text();
        Click(f, f.valueBox(2));
        test::Typed(f.windowHandle(), {{Qt::Key_2, true},
                                       {Qt::Key_2, false, 10},
                                       {Qt::Key_5, true, 30},
                                       {Qt::Key_5, false, 10},
                                       {Qt::Key_Return, true, 30},
                                       {Qt::Key_1, true, 30},
                                       {Qt::Key_Return, false, 30},
                                       {Qt::Key_1, false, 10},
                                       {Qt::Key_0, true, 30},
                                       {Qt::Key_0, false, 30},
                                       {Qt::Key_Return, true, 30},
                                       {Qt::Key_Return, false, 30}});
        QCOMPARE(QApplication::focusWidget(), f.valueBox(2));
        QCOMPARE(f.valueBox(2)->text(), QString("25"));
        QCOMPARE(f.valueBox(3)->text(), next);
        QCOMPARE(tones, 4);  // two refusals, two digits held out
        QVERIFY2(f.statusLabel()->text().startsWith("Prime Loans Interest Rate must lie within"),
                 qPrintable(f.statusLabel()->text()));
        for (const Qt::Key k : {Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_9, Qt::Key_Return})
            test::TypeOn(f.windowHandle(), k);
        QCOMPARE(QApplication::focusWidget(), f.valueBox(3));
        QCOMPARE(f.valueBox(2)->text(), QString("9.00"));
    }

    // Where no tone is heard, the status line tells of the characters held out after a refusal:
    // 99 refused as Tab leaves it, 1 and 0 rolled at once after it. The note stays as long as the
    // refusal does, and goes with it.
    void keysHeldOutAfterARefusalAreToldOnTheStatusLine() {
        ui::DecForm f(*gs);
        Show(f);
        TypeInto(f, f.valueBox(2), "99");
        test::Typed(f.windowHandle(), {{Qt::Key_Tab, true},
                                       {Qt::Key_Tab, false, 10},
                                       {Qt::Key_1, true, 20},
                                       {Qt::Key_0, true, 10},
                                       {Qt::Key_1, false, 10},
                                       {Qt::Key_0, false, 10}});
        QCOMPARE(QApplication::focusWidget(), f.valueBox(2));
        QCOMPARE(f.valueBox(2)->text(), QString("99"));
        QCOMPARE(tones, 3);  // the refusal, two digits held out
        const QString status = f.statusLabel()->text();
        QVERIFY2(status.startsWith("Prime Loans Interest Rate must lie within") &&
                     status.endsWith(" and 10.60; \"10\", typed at once after it, were not taken"),
                 qPrintable(status));
        if (const QByteArray grab = qgetenv("TLX_GRAB_DIR"); !grab.isEmpty())
            QVERIFY(f.grab().save(QString::fromLocal8Bit(grab) + "/dec_form_held_out.png"));
        // Mended, the value is taken and the line clears, the note with it.
        for (const Qt::Key k : {Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_9, Qt::Key_Tab})
            test::TypeOn(f.windowHandle(), k);
        QCOMPARE(f.valueBox(2)->text(), QString("9.00"));
        QVERIFY2(!f.statusLabel()->text().contains("typed at once"), qPrintable(f.statusLabel()->text()));
    }

    // Revert to Saved is the way out of a refused value.
    void revertWorksWithARefusedValue() {
        ui::DecForm f(*gs);
        Show(f);
        TypeInto(f, f.valueBox(2), "25");
        QTest::keyClick(f.valueBox(2), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.valueBox(2));
        test::MessageBoxAnswer answer("dec_form_close_question.png");
        answer.Next(QMessageBox::Discard);
        Click(f, f.revertButton());
        QCOMPARE(answer.asked, 1);
        QCOMPARE(f.valueBox(2)->text(), QString("0.00"));
        QVERIFY(f.statusLabel()->text().isEmpty());
        // The window system gives the form back its activation once the question has gone.
        f.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&f));
        Click(f, f.valueBox(3));
        QCOMPARE(QApplication::focusWidget(), f.valueBox(3));
    }

    // "Discard Changes" shows the shown bank and quarter as the file holds them: what was typed
    // since the last switch goes, and what a switch stored of them unsaved goes too. It asks
    // first, naming the bank and quarter; the other bank keeps its change.
    void discardShowsTheValuesTheFileHolds() {
        ui::DecForm f(*gs);
        Show(f);
        QVERIFY(f.discardButton()->isEnabled());
        QCOMPARE(f.discardButton()->text(), QString("&Discard Changes"));
        TypeInto(f, f.valueBox(2), Max(2));  // not entered
        Click(f, f.bankLabel(1));            // stored
        TypeInto(f, f.valueBox(2), Max(2));
        QTest::keyClick(f.valueBox(2), Qt::Key_Return);
        test::Settle();
        Click(f, f.bankLabel(0));
        test::Settle();
        QCOMPARE(f.valueBox(2)->text(), Max(2));
        // Nothing typed since the switch: it asks all the same, for the switch stored the value.
        test::MessageBoxAnswer answer("dec_form_discard_question.png");
        answer.Next(QMessageBox::Cancel);
        Click(f, f.discardButton());
        test::Settle();
        QCOMPARE(answer.asked, 1);
        QVERIFY2(answer.text.contains("Discard Changes drops the unsaved changes to Bank 1 in 2.2"),
                 qPrintable(answer.text));
        QCOMPARE(f.valueBox(2)->text(), Max(2));
        TypeInto(f, f.valueBox(3), Max(3));
        QTest::keyClick(f.valueBox(3), Qt::Key_Return);
        test::Settle();
        TypeInto(f, f.valueBox(4), Max(4));
        f.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&f));
        answer.Next(QMessageBox::Discard);
        Click(f, f.discardButton());
        test::Settle();
        QCOMPARE(answer.asked, 2);
        for (int r : {2, 3, 4}) QCOMPARE(f.valueBox(r)->text(), QString("0.00"));
        // With nothing left to drop, nothing is asked; closing asks only for bank 2, and saving
        // saves bank 2's value alone.
        f.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&f));
        Click(f, f.discardButton());
        test::Settle();
        QCOMPARE(answer.asked, 2);
        QCOMPARE(f.valueBox(2)->text(), QString("0.00"));
        QCOMPARE(f.logic().UnsavedText(), std::string("Bank 2 in 2.2"));
        answer.Next(QMessageBox::Save);
        f.close();
        test::Settle();
        QCOMPARE(answer.asked, 3);
        QVERIFY(answer.text.contains("Changes not saved: Bank 2 in 2.2."));
        QTRY_VERIFY(!f.isVisible());
        QCOMPARE(FileValue(2, 2, 1, 6), 0.0f);
        QCOMPARE(FileValue(2, 2, 2, 6), Stored(Max(2)));
    }

    // A quarter the quarter box does not take: the box goes back to the quarter shown and the
    // status line says why, naming the quarters the form edits, as the period box names its own.
    void quarterBoxSaysWhyItRefusesAQuarter() {
        gs->model.gcurrentcycle = 7;
        ui::DecForm f(*gs);
        Show(f);
        QLineEdit* year = f.quarterBox();
        for (const char* typed : {"2.1", "1.3"}) {
            Click(f, year);
            year->selectAll();
            QTest::keyClicks(year, typed);
            QCOMPARE(year->text(), QString("2.3"));
            QCOMPARE(gs->model.gcurrentcycle, int16_t(7));
            QCOMPARE(f.statusLabel()->text(),
                     QString("Quarter %1 lies outside 2.2 to 4.4; the quarter stays 2.3").arg(typed));
            QVERIFY(f.statusLabel()->styleSheet().contains("rgb(192,0,0)"));
        }
        Grab(f, "dec_form_quarter_refused.png");
        year->selectAll();
        QTest::keyClicks(year, "5.1");
        QCOMPARE(year->text(), QString("2.3"));
        QCOMPARE(f.statusLabel()->text(),
                 QString("Quarter 5.1 lies outside 2.2 to 4.4; the quarter stays 2.3"));
        year->selectAll();
        QTest::keyClicks(year, "3.1");
        QCOMPARE(gs->model.gcurrentcycle, int16_t(9));
        QVERIFY(f.statusLabel()->text().isEmpty());
    }

    // A quarter typed short of one ("2.", "22", ".2") is taken nowhere as it is typed; as the focus
    // leaves the box (Tab, a click on Revert to Saved) or Revert to Saved reads it (Alt+V), the box
    // shows the quarter of the rows again and the status line says why; an emptied box goes back
    // without a word. The rows stay those of 2.3 throughout: a revert never reads ".2" as 0.2.
    void aQuarterLeftShortGoesBackAsTheFocusLeaves() {
        ReadDecisionFile(gs->settings, gs->decisions, gs->decisionStatus, 3);
        gs->decisions.gdecbuf(DecisionValueNumber(2, 3, 1, 6) - 1) = 0.0825;
        QVERIFY(WriteDecisionFile(gs->settings, gs->decisions, gs->decisionStatus, 3));
        gs->model.gcurrentcycle = 7;
        const QString outside = "Quarter %1 lies outside 2.2 to 4.4; the quarter stays 2.3";
        const struct {
            const char* typed;
            const char* route;
            QString said;
        } cases[] = {
            {"2.", "Tab", outside.arg("2.")},
            {"22", "Tab", outside.arg("22")},
            {".2", "Tab", outside.arg(".2")},
            {"3", "Tab", "There is no Quarter 3; the quarter stays 2.3"},
            {"", "Tab", ""},
            {"9.9", "Tab", outside.arg("9.9")},
            {"0.2", "Tab", outside.arg("0.2")},
            {".2", "click on Revert to Saved", outside.arg(".2")},
            {".2", "Alt+V", outside.arg(".2")},
            {"2.", "Alt+V", outside.arg("2.")},
        };
        for (const auto& c : cases) {
            const QString what = QString("%1 then %2").arg(c.typed, c.route);
            ui::DecForm f(*gs);
            Show(f);
            QWindow* window = f.windowHandle();
            Click(f, f.quarterBox());
            test::WaitPastDoubleClickInterval();
            QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
            if (std::string(c.typed).empty()) QTest::keyClick(window, Qt::Key_Backspace);
            for (const char* k = c.typed; *k; ++k) QTest::keyClick(window, *k);
            QCOMPARE(gs->model.gcurrentcycle, int16_t(7));
            const std::string route = c.route;
            if (route == "Tab") {
                QTest::keyClick(window, Qt::Key_Tab);
                QVERIFY2(QApplication::focusWidget() == f.revertButton(), qPrintable(what));
            } else if (route == "Alt+V") {
                QTest::keyClick(window, Qt::Key_V, Qt::AltModifier);
                QTest::qWait(100);  // an access key clicks a moment later
                QVERIFY2(QApplication::focusWidget() == f.quarterBox(), qPrintable(what));
            } else {
                Click(f, f.revertButton());
            }
            QVERIFY2(f.quarterBox()->text() == "2.3", qPrintable(what + ": " + f.quarterBox()->text()));
            QVERIFY2(f.statusLabel()->text() == c.said, qPrintable(what + ": " + f.statusLabel()->text()));
            QVERIFY2(f.statusLabel()->styleSheet().contains("rgb(192,0,0)") == !c.said.isEmpty(),
                     qPrintable(what));
            QCOMPARE(gs->model.gcurrentcycle, int16_t(7));
            QCOMPARE(gs->decisions.gdecyear, int16_t(2));
            QCOMPARE(gs->decisions.gdecquarter, int16_t(3));
            QVERIFY2(f.valueBox(2)->text() == "8.25", qPrintable(what + ": " + f.valueBox(2)->text()));
            if (route == "Alt+V" && std::string(c.typed) == "2.") Grab(f, "dec_form_quarter_left_short.png");
        }
    }

    // Discard Changes at a bank and quarter with nothing unsaved asks nothing, drops nothing and
    // says where the unsaved changes are, and that Revert to Saved drops them all.
    void discardWithNothingHereSaysWhereTheChangesAre() {
        gs->model.gcurrentcycle = 16;
        test::MessageBoxAnswer answer("dec_form_discard_question.png");
        ui::DecForm f(*gs);
        Show(f);
        TypeInto(f, f.valueBox(2), Max(2));
        QTest::keyClick(f.valueBox(2), Qt::Key_Return);
        Click(f, f.quarterBox());
        QTest::keyClick(f.quarterBox(), Qt::Key_Minus);
        QCOMPARE(f.quarterBox()->text(), QString("4.3"));
        answer.Next(QMessageBox::Discard);
        Click(f, f.discardButton());
        QCOMPARE(answer.asked, 0);
        QCOMPARE(f.statusLabel()->text(),
                 QString("Bank 1 in 4.3 has no unsaved changes. Unsaved changes: Bank 1 in 4.4; Revert to "
                         "Saved drops them all, Save to Disk saves them."));
        QVERIFY(!f.statusLabel()->styleSheet().contains("rgb(192,0,0)"));
        Grab(f, "dec_form_discard_nothing_here.png");
        QCOMPARE(f.logic().UnsavedText(), std::string("Bank 1 in 4.4"));
        Click(f, f.quarterBox());
        QTest::keyClick(f.quarterBox(), Qt::Key_Plus);
        QCOMPARE(f.valueBox(2)->text(), Max(2));
    }

    // A value pasted from elsewhere with a tab and a line break around it shows after Enter as it
    // is stored, in the row's format.
    void aPastedValueShowsAsStoredAfterEnter() {
        ui::DecForm f(*gs);
        Show(f);
        for (auto [row, pasted, shown] :
             {std::tuple{14, "1.5\t\n", "1.50"}, {22, " 250\t", "250"}, {7, "\t9.85 \r\n", "9.85"}}) {
            QApplication::clipboard()->setText(pasted);
            Click(f, f.valueBox(row));
            f.valueBox(row)->selectAll();
            QTest::keyClick(f.valueBox(row), Qt::Key_V, Qt::ControlModifier);
            QVERIFY(f.valueBox(row)->text() != QString(shown));
            QTest::keyClick(f.valueBox(row), Qt::Key_Return);
            QVERIFY(QApplication::focusWidget() != f.valueBox(row));
            QCOMPARE(f.valueBox(row)->text(), QString(shown));
        }
        Grab(f, "dec_form_pasted_values.png");
        Click(f, f.saveButton());
        QCOMPARE(FileValue(2, 2, 1, 12), Stored("1.5"));
        QCOMPARE(FileValue(2, 2, 1, 49), 250.0f);
        QCOMPARE(f.valueBox(14)->text(), QString("1.50"));
    }

    // The bank labels show the decisions of the quarter on screen, after a quarter switch and a
    // revert too.
    void bankColoursFollowTheQuarter() {
        ReadDecisionFile(gs->settings, gs->decisions, gs->decisionStatus, 3);
        for (int k = 6; k <= 10; ++k) gs->decisions.gdecbuf(DecisionValueNumber(2, 3, 2, k) - 1) = 0.1;
        QVERIFY(WriteDecisionFile(gs->settings, gs->decisions, gs->decisionStatus, 3));
        ui::DecForm f(*gs);
        Show(f);
        auto green = [&](int i) { return f.bankLabel(i)->styleSheet().contains("color: rgb(0,128,0)"); };
        QVERIFY(!green(1));
        QTest::keyClick(f.quarterBox(), Qt::Key_Plus);
        QVERIFY(green(1));
        Grab(f, "dec_form_quarter_colours.png");
        QTest::keyClick(f.quarterBox(), Qt::Key_Minus);
        QVERIFY(!green(1));
        for (int r : {2, 3, 4, 5, 7}) {
            TypeInto(f, f.valueBox(r), Max(r));
            QTest::keyClick(f.valueBox(r), Qt::Key_Return);
        }
        QVERIFY(green(0));  // as the fifth rate is entered
        Click(f, f.bankLabel(1));
        QVERIFY(green(0));
        test::MessageBoxAnswer answer("dec_form_close_question.png");
        answer.Next(QMessageBox::Discard);
        Click(f, f.revertButton());
        QVERIFY(!green(0));
    }

    // Up and Down keep the row with the focus in view, whatever the scroll bar did meanwhile.
    void focusedRowStaysInView() {
        ui::DecForm f(*gs);
        Show(f);
        auto inView = [&](int row) {
            const int top = f.valueBox(row)->mapTo(&f, QPoint(0, 0)).y();
            return top >= 144 && top + 25 <= 144 + 297;
        };
        Click(f, f.valueBox(8));
        f.scrollBar()->setValue(60);
        QVERIFY(!inView(8));
        QTest::keyClick(f.valueBox(8), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), f.valueBox(9));
        QVERIFY(inView(9));
        Grab(f, "dec_form_row_in_view.png");
        f.valueBox(101)->setFocus(Qt::TabFocusReason);  // as Tab reaches it
        QVERIFY(inView(101));
        f.scrollBar()->setValue(1);
        QTest::keyClick(f.valueBox(101), Qt::Key_Up);  // over the heading of sale 6
        QCOMPARE(QApplication::focusWidget(), f.valueBox(99));
        QVERIFY(inView(99));
    }

    // A click into a value box selects its text, so that typing replaces the value.
    void clickSelectsTheValue() {
        ui::DecForm f(*gs);
        Show(f);
        QLineEdit* box = f.valueBox(22);  // 90-day CDs, shown as "0"
        box->setText("1,200");
        Click(f, f.valueBox(8));
        f.valueBox(8)->deselect();
        Click(f, f.valueBox(7));
        QTRY_COMPARE(f.valueBox(7)->selectedText(), QString("0.00"));
        Grab(f, "dec_form_click_selects.png");
        QTest::keyClicks(f.valueBox(7), "15");
        QCOMPARE(f.valueBox(7)->text(), QString("15"));
        QVERIFY(f.labelBox(7)->isReadOnly());
        QVERIFY(f.remarkBox(7)->isReadOnly());
    }

    // Another copy of the program saved another value for the same decision meanwhile: the save
    // says so by bank and quarter, and the value typed here stays on screen.
    void aConflictingSaveSaysSo() {
        auto other = MakeGameState();
        *other = *gs;
        ui::DecForm f(*gs);
        Show(f);
        TypeInto(f, f.valueBox(2), Max(2));
        DecisionForm copy(DecisionFormModelOf(other->model), other->decisions, other->edit,
                          other->decisionStatus, GameDecisionFileAccess(other->settings, other->catalogue),
                          DecisionFormNamesOf(other->settings));
        copy.InitDecisionForm();
        // The other copy sets the same rate to another value, and a second rate this form leaves alone.
        const QString theirs =
            QString::fromStdString(FormatNumber(gs->decisions.gdecrows(2).Minimum, "0.00"));
        copy.boxes.DecBox(2) = theirs.toStdString();
        copy.boxes.DecBox(3) = Max(3).toStdString();
        QVERIFY(copy.SaveToDisk());
        Click(f, f.saveAndReturnButton());
        QVERIFY(f.isVisible());
        QVERIFY(f.statusLabel()->text().contains("Bank 1 in 2.2"));
        QCOMPARE(f.valueBox(2)->text(), Max(2));
        QCOMPARE(f.valueBox(3)->text(), Max(3));  // the other copy's change is shown beside it
        QCOMPARE(FileValue(2, 2, 1, 7), Stored(Max(3)));
        QCOMPARE(FileValue(2, 2, 1, 6), Stored(theirs));
        Grab(f, "dec_form_conflict.png");
    }

    // Text that is not wholly a number is refused through the real boxes, as a value out of
    // range is: the focus stays, the line says why, and the file never holds it.
    void textThatIsNoNumberIsRefused() {
        const std::string before = FileBytes();
        ui::DecForm f(*gs);
        Show(f);
        TypeInto(f, f.valueBox(2), "9,75");
        QTest::keyClick(f.valueBox(2), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.valueBox(2));
        QCOMPARE(f.statusLabel()->text(),
                 QString("Prime Loans Interest Rate: \"9,75\" is not a number; use a point for decimals"));
        QCOMPARE(tones, 1);
        Grab(f, "dec_form_refused_comma.png");
        Click(f, f.saveButton());
        QVERIFY(FileBytes() == before);
        for (const char* text : {"10.5abc", "10.60.5", "abc"}) {
            TypeInto(f, f.valueBox(2), text);
            QTest::keyClick(f.valueBox(2), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), f.valueBox(2));
            QCOMPARE(f.statusLabel()->text(),
                     QString("Prime Loans Interest Rate: \"%1\" is not a number").arg(text));
        }
        // The remark pasted into the box.
        QApplication::clipboard()->setText("Range 11.41<->13.31");
        f.valueBox(2)->selectAll();
        QTest::keyClick(f.valueBox(2), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.valueBox(2)->text(), QString("Range 11.41<->13.31"));
        Click(f, f.valueBox(3));
        QCOMPARE(QApplication::focusWidget(), f.valueBox(2));
        QCOMPARE(f.statusLabel()->text(),
                 QString("Prime Loans Interest Rate: \"Range 11.41<->13.31\" is not a number"));
        Click(f, f.saveButton());
        QVERIFY(FileBytes() == before);
        // Blanks around a number are no harm.
        TypeInto(f, f.valueBox(2), " " + Max(2) + " ");
        QTest::keyClick(f.valueBox(2), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.valueBox(3));
        Click(f, f.saveButton());
        QCOMPARE(FileValue(2, 2, 1, 6), Stored(Max(2)));
    }

    // A figure the box shows with its thousands grouped is edited in place: the last digit of
    // "99,999" changed is 99,998, saved as such. A comma that groups nothing stays refused.
    void aFigureWithThousandsIsEditedInPlace() {
        ui::DecForm f(*gs);
        Show(f);
        QLineEdit* cds = f.valueBox(22);  // 90 Day CD's
        TypeInto(f, cds, "99999");
        QTest::keyClick(cds, Qt::Key_Return);
        QCOMPARE(cds->text(), QString("99,999"));
        Click(f, cds);
        QTRY_COMPARE(cds->selectedText(), QString("99,999"));
        QTest::keyClick(cds, Qt::Key_End);
        QTest::keyClick(cds, Qt::Key_Backspace);
        QTest::keyClick(cds, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), cds);
        QCOMPARE(f.statusLabel()->text(),
                 QString("90 Day CD's: \"99,99\" is not a number; use a point for decimals"));
        // Once the refusal is read: a digit typed at once would be one meant for the next value.
        test::WaitPastDoubleClickInterval();
        QTest::keyClicks(cds, "8");
        QCOMPARE(cds->text(), QString("99,998"));
        QTest::keyClick(cds, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.valueBox(23));
        QCOMPARE(cds->text(), QString("99,998"));
        QVERIFY(f.statusLabel()->text().isEmpty());
        Click(f, f.saveButton());
        QVERIFY(f.statusLabel()->text().startsWith("Decisions saved to "));
        QCOMPARE(FileValue(2, 2, 1, 49), 99998.0f);
        QCOMPARE(tones, 1);
    }

    // An emptied box is 0, checked as a typed 0 whichever way the teacher leaves it: a rate whose
    // limits exclude 0 is refused with them, the focus stays and the file keeps the saved rate; a
    // row that takes 0 stores 0 and shows it.
    void anEmptiedBoxIsZeroByEveryRoute() {
        ui::DecForm f(*gs);
        Show(f);
        QLineEdit* medium = f.valueBox(4);  // Medium Loans Interest Rate
        TypeInto(f, medium, Max(4));
        QTest::keyClick(medium, Qt::Key_Return);
        TypeInto(f, f.valueBox(22), "500");
        QTest::keyClick(f.valueBox(22), Qt::Key_Return);
        Click(f, f.saveButton());
        QCOMPARE(FileValue(2, 2, 1, MediumLoanRate), Stored(Max(4)));
        const DecisionRow& row = gs->decisions.gdecrows(4);
        const QString refusal = QString::fromStdString("Medium Loans Interest Rate must lie within " +
                                                       FormatNumber(row.Minimum, "0.00") + " and " +
                                                       FormatNumber(row.Maximum, "0.00"));
        const std::pair<const char*, std::function<void()>> routes[] = {
            {"Tab", [&] { QTest::keyClick(medium, Qt::Key_Tab); }},
            {"Enter", [&] { QTest::keyClick(medium, Qt::Key_Return); }},
            {"Down", [&] { QTest::keyClick(medium, Qt::Key_Down); }},
            {"click into another box", [&] { Click(f, f.valueBox(5)); }},
            {"click on Bank 2", [&] { Click(f, f.bankLabel(1)); }},
            {"click into the quarter box", [&] { Click(f, f.quarterBox()); }},
            {"Save to Disk", [&] { Click(f, f.saveButton()); }},
            {"Alt+S",
             [&] {
                 // An access key clicks the button as its press shows, a moment later.
                 QTest::keyClick(medium, Qt::Key_S, Qt::AltModifier);
                 QTest::qWait(300);
             }},
            {"Ctrl+Page Down", [&] { QTest::keyClick(medium, Qt::Key_PageDown, Qt::ControlModifier); }},
        };
        for (const auto& [name, leave] : routes) {
            TypeInto(f, medium, Max(4));  // as saved
            medium->selectAll();
            QTest::keyClick(medium, Qt::Key_Delete);
            QCOMPARE(medium->text(), QString());
            const int before = tones;
            leave();
            QVERIFY2(QApplication::focusWidget() == medium, name);
            QVERIFY2(tones == before + 1, qPrintable(QString("%1: %2 tones").arg(name).arg(tones - before)));
            QVERIFY2(f.statusLabel()->text() == refusal, qPrintable(f.statusLabel()->text()));
            QVERIFY(f.statusLabel()->styleSheet().contains("rgb(192,0,0)"));
            QCOMPARE(medium->text(), QString());
            QCOMPARE(gs->edit.gdecbank, int16_t(1));
            QCOMPARE(gs->model.gcurrentcycle, int16_t(6));
            QVERIFY(f.isVisible());
            QCOMPARE(FileValue(2, 2, 1, MediumLoanRate), Stored(Max(4)));
            if (std::string_view(name) == "Tab") Grab(f, "dec_form_emptied_refused.png");
        }
        // A row that takes 0: the emptied box is 0, shown and saved.
        TypeInto(f, medium, Max(4));
        TypeInto(f, f.valueBox(22), "");
        QTest::keyClick(f.valueBox(22), Qt::Key_Delete);
        QTest::keyClick(f.valueBox(22), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.valueBox(23));
        QCOMPARE(f.valueBox(22)->text(), QString("0"));
        Click(f, f.saveButton());
        QVERIFY(f.statusLabel()->text().startsWith("Decisions saved to "));
        QCOMPARE(FileValue(2, 2, 1, 49), 0.0f);
        QCOMPARE(FileValue(2, 2, 1, MediumLoanRate), Stored(Max(4)));
    }

    // Every way into a value box selects its text, so typing replaces the value: a click, Enter,
    // Down, Up, Right, Left, Tab and Shift+Tab. A click into the box that has the focus places the
    // cursor.
    void everyArrivalSelectsTheText() {
        ui::DecForm f(*gs);
        Show(f);
        auto Arrive = [&](int row, const char* typed) {
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.valueBox(row)));
            QTRY_COMPARE(f.valueBox(row)->selectedText(), f.valueBox(row)->text());
            QTest::keyClicks(f.valueBox(row), typed);
            QCOMPARE(f.valueBox(row)->text(), QString(typed));
        };
        // Securities purchases, 0 to 999 each: rows 64, 65, 66, heading 67, 68.
        Click(f, f.valueBox(64));
        Arrive(64, "1");
        QTest::keyClick(f.valueBox(64), Qt::Key_Return);
        Arrive(65, "2");
        QTest::keyClick(f.valueBox(65), Qt::Key_Down);
        Arrive(66, "3");
        QTest::keyClick(f.valueBox(66), Qt::Key_Up);
        Arrive(65, "4");
        QTest::keyClick(f.valueBox(65), Qt::Key_Right);
        Arrive(66, "5");
        QTest::keyClick(f.valueBox(66), Qt::Key_Left);
        Arrive(65, "6");
        QTest::keyClick(f.valueBox(65), Qt::Key_Tab);
        Arrive(66, "7");
        QTest::keyClick(f.valueBox(66), Qt::Key_Backtab, Qt::ShiftModifier);
        Arrive(65, "8");
        QTest::keyClick(f.valueBox(65), Qt::Key_Tab);
        QTest::keyClick(f.valueBox(66), Qt::Key_Tab);  // over the heading
        Arrive(68, "9");
        // A later click, not the second half of a double click (which selects a word).
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        Click(f, f.valueBox(68));
        QVERIFY(!f.valueBox(68)->hasSelectedText());
        Click(f, f.saveButton());
        QCOMPARE(tones, 0);
        QCOMPARE(FileValue(2, 2, 1, BuyTreasuryBills), 1.0f);
        QCOMPARE(FileValue(2, 2, 1, BuyOneYearNotes), 8.0f);
        QCOMPARE(FileValue(2, 2, 1, BuyFiveYearNotes), 7.0f);
        QCOMPARE(FileValue(2, 2, 1, BuyMuniA), 9.0f);
    }

    // Moving through boxes that were not typed in is never refused: the empty rates of a new
    // quarter, the money-market rate at 0.00 below its minimum, a value the file holds that no entry
    // could give (told as the file's damage). Nothing is asked, nothing sounds, and the file keeps
    // its bytes.
    void leavingUntouchedBoxesIsNeverRefused() {
        ReadDecisionFile(gs->settings, gs->decisions, gs->decisionStatus, 3);
        gs->decisions.gdecbuf(DecisionValueNumber(2, 2, 1, SalaryPolicy) - 1) = 7;
        QVERIFY(WriteDecisionFile(gs->settings, gs->decisions, gs->decisionStatus, 3));
        const std::string before = FileBytes();
        ui::DecForm f(*gs);
        Show(f);
        Click(f, f.valueBox(2));
        for (int r : {3, 4, 5}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QCOMPARE(QApplication::focusWidget(), f.valueBox(r));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.valueBox(7));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), f.valueBox(5));
        Click(f, f.valueBox(26));  // money market, 0.00
        QCOMPARE(QApplication::focusWidget(), f.valueBox(26));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.valueBox(27));
        Click(f, f.valueBox(31));  // salary policy 7
        QCOMPARE(f.valueBox(31)->text(), QString("7"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.valueBox(32));
        QCOMPARE(tones, 0);
        // The salary policy no entry could give is the file's damage: told, never refused.
        const QString told =
            f.statusLabel()->toolTip().isEmpty() ? f.statusLabel()->text() : f.statusLabel()->toolTip();
        QVERIFY2(told.contains("(Expenses and Allocations, Salary Policy = 7)") && !told.contains("must be"),
                 qPrintable(told));
        Click(f, f.saveButton());
        QVERIFY(FileBytes() == before);
        f.close();
        QVERIFY(!f.isVisible());  // nothing to ask about
    }

    // A heading has no box to type in: Tab from "Sell Current Loans" goes on to the next input
    // row, and typing never reaches a heading.
    void headingsTakeNoTyping() {
        ui::DecForm f(*gs);
        Show(f);
        for (int r : {1, 6, 10, 13, 33, 112}) {
            QVERIFY(!f.valueBox(r)->isVisible());
            QCOMPARE(f.valueBox(r)->focusPolicy(), Qt::NoFocus);
            QVERIFY(f.labelBox(r)->isVisible());
        }
        Click(f, f.valueBox(9));
        QTest::keyClick(f.valueBox(9), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.valueBox(11));
        QTest::keyClick(f.valueBox(11), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), f.valueBox(9));
        QTest::keyClick(f.valueBox(9), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), f.valueBox(11));
        QTest::keyClicks(QApplication::focusWidget(), "2");
        QVERIFY(f.valueBox(10)->text().isEmpty());
        f.scrollBar()->setValue(28);
        QCOMPARE(f.remarkBox(33)->text(), QString("Total of 100"));
        Grab(f, "dec_form_headings.png");
    }

    // Officer effort rows say what they total as each is left; nothing is stopped.
    void officerEffortTotalIsTold() {
        ui::DecForm f(*gs);
        Show(f);
        TypeInto(f, f.valueBox(34), "96");
        QTest::keyClick(f.valueBox(34), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.valueBox(35));
        QCOMPARE(f.statusLabel()->text(), QString("Allocation of Officer Effort now totals 96, not 100"));
        QVERIFY(!f.statusLabel()->styleSheet().contains("rgb(192,0,0)"));
        TypeInto(f, f.valueBox(35), "4");
        Click(f, f.valueBox(50));
        QCOMPARE(QApplication::focusWidget(), f.valueBox(50));
        QCOMPARE(f.statusLabel()->text(), QString("Allocation of Officer Effort now totals 100"));
    }

    // The officer-effort rows show 0 as an empty box; the focus in one shows all the same, by
    // every way in, as a selected value does in a box that holds one: the box is framed in the
    // highlight colour, and only the box with the focus is.
    void aFocusedEmptyBoxShows() {
        ui::DecForm f(*gs);
        Show(f);
        auto highlighted = [&](int row) {
            QLineEdit* box = f.valueBox(row);
            const QColor mark = box->palette().color(QPalette::Highlight);
            const QImage image = box->grab().toImage();
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == mark;
            return n;
        };
        QCOMPARE(f.valueBox(34)->text(), QString());
        Click(f, f.valueBox(34));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.valueBox(34)));
        Grab(f, "dec_form_effort_focus.png");
        // A frame round the box: at least its two sides.
        QVERIFY2(highlighted(34) >= 2 * f.valueBox(34)->height(), "the focused empty box shows no highlight");
        QTest::keyClick(f.valueBox(34), Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.valueBox(35)));
        QVERIFY(highlighted(35) >= 2 * f.valueBox(35)->height());
        QCOMPARE(highlighted(34), 0);
        QCOMPARE(highlighted(36), 0);
        QTest::keyClick(f.valueBox(35), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.valueBox(36)));
        QVERIFY(highlighted(36) >= 2 * f.valueBox(36)->height());
        QCOMPARE(highlighted(35), 0);
    }

    // Banks switch from the keyboard with the checks of a click: Alt+1 .. Alt+8 for banks in play,
    // Ctrl+Page Down and Ctrl+Page Up round them; the labels' tooltips say so.
    void banksSwitchFromTheKeyboard() {
        gs->model.ggamebanks = gs->model.gnumberofbanks = 3;
        ui::DecForm f(*gs);
        Show(f);
        QVERIFY(f.bankLabel(1)->toolTip().contains("Alt+2"));
        QVERIFY(f.bankLabel(1)->toolTip().contains("Ctrl+Page Down"));
        Click(f, f.valueBox(64));
        QTest::keyClicks(f.valueBox(64), "12");
        QTest::keyClick(f.valueBox(64), Qt::Key_2, Qt::AltModifier);
        QCOMPARE(gs->edit.gdecbank, int16_t(2));
        QCOMPARE(QApplication::focusWidget(), f.valueBox(64));
        QCOMPARE(f.valueBox(64)->selectedText(), QString("0"));
        QTest::keyClick(f.valueBox(64), Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(gs->edit.gdecbank, int16_t(3));
        QTest::keyClick(f.valueBox(64), Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(gs->edit.gdecbank, int16_t(1));
        QCOMPARE(f.valueBox(64)->text(), QString("12"));  // kept with bank 1
        QTest::keyClick(f.valueBox(64), Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(gs->edit.gdecbank, int16_t(3));
        QTest::keyClick(f.valueBox(64), Qt::Key_5, Qt::AltModifier);  // not in play
        QCOMPARE(gs->edit.gdecbank, int16_t(3));
        // A refused value stops the switch, as on a click.
        QTest::keyClicks(f.valueBox(64), "1000");
        QTest::keyClick(f.valueBox(64), Qt::Key_1, Qt::AltModifier);
        QCOMPARE(gs->edit.gdecbank, int16_t(3));
        QCOMPARE(tones, 1);
        QVERIFY(f.statusLabel()->text().contains("must lie within 0 and 999"));
    }

    // Revert to Saved asks first when something would be lost, naming the banks and quarters.
    // Typed by keys: a value with more decimals than its row shows, or a maturity that is no
    // quarter, keeps the focus, says what the row takes and never reaches the file; the values the
    // rows take reach it as the boxes show them.
    void typedValuesReachTheFileAsShown() {
        const std::string before = FileBytes();
        ui::DecForm f(*gs);
        Show(f);
        struct Case {
            int row;
            QString text, message;
        };
        const Case refused[] = {
            {34, "12.5", "Allocation of Officer Effort, Trust takes whole numbers"},
            {14, "1.555", "Credit Card Fee takes at most 2 decimals"},
            {34, "100", "Allocation of Officer Effort, Trust must lie within 0 and 99"},
            {81, "2.25",
             "Sale 1, Maturity Year and Quarter must be a quarter from 2.1 to 5.4 (year.quarter, quarter 1 "
             "to "
             "4), or 0 for no sale"},
            {81, "6", ""},
        };
        for (const Case& c : refused) {
            TypeInto(f, f.valueBox(c.row), c.text);
            QTest::keyClick(f.valueBox(c.row), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), f.valueBox(c.row));
            if (!c.message.isEmpty()) QCOMPARE(f.statusLabel()->text(), c.message);
            QVERIFY(f.statusLabel()->height() >= f.statusLabel()->heightForWidth(f.statusLabel()->width()));
            if (c.text == "12.5") Grab(f, "dec_form_trust_refused.png");
            Click(f, f.saveButton());
            QVERIFY(FileBytes() == before);
            f.valueBox(c.row)->selectAll();
            QTest::keyClick(f.valueBox(c.row), Qt::Key_Backspace);
        }
        QCOMPARE(tones, 2 * int(std::size(refused)));
        for (auto [row, text] : {std::pair{34, "12"}, {14, "1.55"}, {81, "3.4"}}) {
            TypeInto(f, f.valueBox(row), text);
            QTest::keyClick(f.valueBox(row), Qt::Key_Return);
            QVERIFY(QApplication::focusWidget() != f.valueBox(row));
        }
        // A cell pasted from a spreadsheet brings its line break.
        QApplication::clipboard()->setText("250\n");
        Click(f, f.valueBox(22));
        f.valueBox(22)->selectAll();
        QTest::keyClick(f.valueBox(22), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(f.valueBox(22), Qt::Key_Return);
        QVERIFY(QApplication::focusWidget() != f.valueBox(22));
        Click(f, f.saveButton());
        QCOMPARE(FileValue(2, 2, 1, 113), Stored("12"));
        QCOMPARE(FileValue(2, 2, 1, 12), Stored("1.55"));
        QCOMPARE(FileValue(2, 2, 1, 52), Single(3.4).f());
        QCOMPARE(FileValue(2, 2, 1, 49), 250.0f);
        QCOMPARE(f.valueBox(34)->text(), QString("12"));
        QCOMPARE(f.valueBox(14)->text(), QString("1.55"));
        QCOMPARE(f.valueBox(81)->text(), QString("3.4"));
        QCOMPARE(f.valueBox(22)->text(), QString("250"));
        QCOMPARE(f.remarkBox(81)->text(), QString("2.1 to 5.4, 0 for no sale"));
    }

    // A refusal of a long text is never cut through a line: the status line grows into the room
    // below the buttons, and what still does not fit ends in an ellipsis with the whole text in
    // its tooltip.
    void longRefusalIsNeverClipped() {
        ui::DecForm f(*gs);
        Show(f);
        QLabel* status = f.statusLabel();
        const QString sixty = "ten digits 1234567890 and ten more abcdefghij and yet more x";
        QCOMPARE(sixty.size(), 60);
        TypeInto(f, f.valueBox(86), sixty);
        QTest::keyClick(f.valueBox(86), Qt::Key_Return);
        const QString whole = "Sale 2, Amount: \"" + sixty + "\" is not a number";
        QCOMPARE(status->text(), whole);
        QVERIFY(status->height() >= status->heightForWidth(status->width()));
        QVERIFY(status->geometry().bottom() < f.height());
        Grab(f, "dec_form_long_refusal.png");

        QString longer = sixty;
        for (int i = 0; i < 30; ++i) longer += " " + sixty;
        TypeInto(f, f.valueBox(86), longer);
        QTest::keyClick(f.valueBox(86), Qt::Key_Return);
        const QString all = "Sale 2, Amount: \"" + longer + "\" is not a number";
        QVERIFY2(status->text().endsWith(QChar(0x2026)), qPrintable(status->text()));
        QVERIFY(all.startsWith(status->text().chopped(1)));
        QVERIFY(status->toolTip().contains(longer));
        QVERIFY(status->height() >= status->heightForWidth(status->width()));
        QVERIFY(status->geometry().bottom() < f.height());
        Grab(f, "dec_form_longer_refusal.png");

        // A short message takes the line's own height again, without a tooltip.
        TypeInto(f, f.valueBox(86), "abc");
        QTest::keyClick(f.valueBox(86), Qt::Key_Return);
        QCOMPARE(status->text(), QString("Sale 2, Amount: \"abc\" is not a number"));
        QCOMPARE(status->height(), 34);
        QVERIFY(status->toolTip().isEmpty());
    }

    void revertAsksBeforeDiscarding() {
        test::MessageBoxAnswer answer("dec_form_close_question.png");
        ui::DecForm f(*gs);
        Show(f);
        Click(f, f.revertButton());  // nothing to lose: no question
        QCOMPARE(answer.asked, 0);
        TypeInto(f, f.valueBox(64), "12");
        QTest::keyClick(f.valueBox(64), Qt::Key_Return);
        Click(f, f.bankLabel(1));
        TypeInto(f, f.valueBox(65), "7");
        answer.Next(QMessageBox::Cancel);
        Click(f, f.revertButton());
        QCOMPARE(answer.asked, 1);
        QVERIFY(answer.text.contains("Bank 1 in 2.2, Bank 2 in 2.2"));
        QCOMPARE(f.valueBox(65)->text(), QString("7"));
        answer.Next(QMessageBox::Discard);
        Click(f, f.revertButton());
        QCOMPARE(answer.asked, 2);
        QCOMPARE(f.valueBox(65)->text(), QString("0"));
        Click(f, f.bankLabel(0));
        QCOMPARE(f.valueBox(64)->text(), QString("0"));
    }

    // The close question and Revert to Saved's question answer by key: each answer's access key,
    // with Alt or alone, Return the default (Save to close, Cancel to revert), Escape Cancel.
    void questionsAnswerByKey() {
        const struct {
            bool revert;
            int key;
            Qt::KeyboardModifiers modifiers;
            QMessageBox::StandardButton answer;
        } cases[] = {
            {false, Qt::Key_D, Qt::AltModifier, QMessageBox::Discard},
            {false, Qt::Key_D, Qt::NoModifier, QMessageBox::Discard},
            {false, Qt::Key_C, Qt::AltModifier, QMessageBox::Cancel},
            {false, Qt::Key_Escape, Qt::NoModifier, QMessageBox::Cancel},
            {false, Qt::Key_S, Qt::AltModifier, QMessageBox::Save},
            {false, Qt::Key_Return, Qt::NoModifier, QMessageBox::Save},
            {true, Qt::Key_D, Qt::AltModifier, QMessageBox::Discard},
            {true, Qt::Key_D, Qt::NoModifier, QMessageBox::Discard},
            {true, Qt::Key_C, Qt::AltModifier, QMessageBox::Cancel},
            {true, Qt::Key_Return, Qt::NoModifier, QMessageBox::Cancel},
            {true, Qt::Key_Escape, Qt::NoModifier, QMessageBox::Cancel},
        };
        for (const auto& c : cases) {
            const QString what =
                QString(c.revert ? "revert " : "close ") + QKeySequence(c.key | c.modifiers).toString();
            const std::string before = FileBytes();
            ui::DecForm f(*gs);
            Show(f);
            TypeInto(f, f.valueBox(64), "12");
            QTest::keyClick(f.valueBox(64), Qt::Key_Return);
            test::MessageBoxAnswer answer;
            // Escape at once after the Escape that asked would be its repeat, held back.
            answer.NextKey(
                c.key, c.modifiers,
                !c.revert && c.key == Qt::Key_Escape ? QApplication::doubleClickInterval() + 50 : 0);
            if (c.revert)
                Click(f, f.revertButton());
            else
                QTest::keyClick(f.windowHandle(), Qt::Key_Escape);
            QCOMPARE(answer.asked, 1);
            QVERIFY2(answer.chosen == c.answer, qPrintable(what));
            if (c.revert) {
                QCOMPARE(f.valueBox(64)->text(), QString(c.answer == QMessageBox::Discard ? "0" : "12"));
            } else {
                QVERIFY2(f.isVisible() == (c.answer == QMessageBox::Cancel), qPrintable(what));
                QVERIFY2((FileBytes() != before) == (c.answer == QMessageBox::Save), qPrintable(what));
            }
            QVERIFY(CreateDecisionFile(gs->settings, gs->decisions, gs->decisionStatus, 3));
        }
    }

    // Escape typed twice with changes not saved asks once: the second Escape of the double tap,
    // 60 or 250 milliseconds after the first, is its repeat and does not answer the question with
    // Cancel; typed later, it does, and the form stays open with its changes.
    void escapeTwiceKeepsTheCloseQuestionOpen() {
        for (const int gap : {60, 250}) {
            const std::string before = FileBytes();
            ui::DecForm f(*gs);
            Show(f);
            TypeInto(f, f.valueBox(64), "12");
            QTest::keyClick(f.valueBox(64), Qt::Key_Return);
            test::WaitPastDoubleClickInterval();
            test::KeyRepeatedOnQuestion twice(Qt::Key_Escape, gap);
            QTest::keyClick(f.windowHandle(), Qt::Key_Escape);
            QVERIFY(twice.asked);
            QVERIFY2(twice.text.startsWith("Changes not saved: Bank 1 in 2.2"), qPrintable(twice.text));
            QVERIFY2(twice.stayedOpen, qPrintable(QString("Escape %1 ms later").arg(gap)));
            QVERIFY(twice.answeredLater);
            QVERIFY(f.isVisible());
            QCOMPARE(f.valueBox(64)->text(), QString("12"));
            QVERIFY(FileBytes() == before);
        }
    }

    // A value being typed when Discard Changes or Revert to Saved drops it shows the file's value,
    // selected in the box that keeps the focus: the next digit typed is a value of its own, not
    // added to the old one.
    void aValueDroppedWhileTypedIsReplacedByTheNextKey() {
        for (const bool revert : {false, true}) {
            ui::DecForm f(*gs);
            Show(f);
            TypeInto(f, f.valueBox(64), "5");
            test::MessageBoxAnswer answer;
            answer.Next(QMessageBox::Discard);
            QTest::keyClick(f.windowHandle(), revert ? Qt::Key_V : Qt::Key_D, Qt::AltModifier);
            QCOMPARE(answer.asked, 1);
            QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.valueBox(64)));
            QCOMPARE(f.valueBox(64)->text(), QString("0"));
            test::WaitPastDoubleClickInterval();
            QTest::keyClick(f.windowHandle(), Qt::Key_7);
            QVERIFY2(f.valueBox(64)->text() == "7", revert ? "revert" : "discard");
        }
    }

    // Keys typed at a fast typist's pace right after an access key act in the order typed, each
    // once: Alt+S saves, and the Returns and values typed after it move on and fill the next rows.
    // Only the repeat of Alt+S itself would be held back, not a Return typed after it, typed again.
    void keysTypedAfterAnAccessKeyActInOrder() {
        const struct {
            const char* what;
            QList<std::pair<int, int>> keys;  // (key, milliseconds after the key before)
            int focusRow;
            const char* sellCurrent;
            const char* creditPolicy;
        } cases[] = {
            {"Alt+S, Return, 4, Return, 3",
             {{Qt::Key_Return, 20}, {Qt::Key_4, 120}, {Qt::Key_Return, 30}, {Qt::Key_3, 120}},
             11,
             "4",
             "3"},
            {"Alt+S, Return, Return", {{Qt::Key_Return, 20}, {Qt::Key_Return, 120}}, 11, "0", "0"},
        };
        for (const auto& c : cases) {
            QVERIFY(CreateDecisionFile(gs->settings, gs->decisions, gs->decisionStatus, 3));
            ui::DecForm f(*gs);
            Show(f);
            Click(f, f.valueBox(8));
            test::WaitPastDoubleClickInterval();
            QTest::keyClick(f.windowHandle(), Qt::Key_S, Qt::AltModifier);
            const test::LongDoubleClickInterval slowBuild;
            for (const auto& [key, after] : c.keys) {
                QTest::qWait(after);
                QTest::keyClick(f.windowHandle(), Qt::Key(key));
            }
            QVERIFY2(QApplication::focusWidget() == f.valueBox(c.focusRow), c.what);
            QVERIFY2(f.valueBox(9)->text() == c.sellCurrent,
                     qPrintable(c.what + (": " + f.valueBox(9)->text())));
            QVERIFY2(f.valueBox(11)->text() == c.creditPolicy, c.what);
        }
    }

    // Return and Enter press the button that has the focus, as Space does: Save to Disk saves and
    // Save and Return closes the form. A value box keeps Return for the next value.
    void returnPressesTheFocusedButton() {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            const Qt::KeyboardModifiers modifiers =
                key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
            QVERIFY(CreateDecisionFile(gs->settings, gs->decisions, gs->decisionStatus, 3));
            const std::string before = FileBytes();
            ui::DecForm f(*gs);
            Show(f);
            TypeInto(f, f.valueBox(64), "12");
            test::WaitPastDoubleClickInterval();
            QTest::keyClick(f.windowHandle(), key, modifiers);
            QCOMPARE(QApplication::focusWidget(), f.valueBox(65));
            f.saveButton()->setFocus(Qt::TabFocusReason);
            test::WaitPastDoubleClickInterval();
            QTest::keyClick(f.windowHandle(), key, modifiers);
            QVERIFY(FileBytes() != before);
            QVERIFY(f.isVisible());
            f.saveAndReturnButton()->setFocus(Qt::TabFocusReason);
            test::WaitPastDoubleClickInterval();
            QTest::keyClick(f.windowHandle(), key, modifiers);
            QTRY_VERIFY(!f.isVisible());
        }
    }

    // A name with "<" or "&" shows as typed in every label of the form.
    void namesShowAsTyped() {
        gs->settings.ggamename1 = "\"A\" & <B>";
        gs->model.gbankname(1) = "<b>Bold</b> & Co";
        gs->settings.gbankkey(2) = "Smith & <Sons>";
        ui::DecForm f(*gs);
        Show(f);
        QLabel* game = f.findChild<QLabel*>("Label1");
        QLabel* bank = f.findChild<QLabel*>("Label3");
        QCOMPARE(game->text(), QString("\"A\" & <B>"));
        QCOMPARE(game->textFormat(), Qt::PlainText);
        QCOMPARE(bank->text(), QString("<b>Bold</b> & Co"));
        QCOMPARE(bank->textFormat(), Qt::PlainText);
        Click(f, f.bankLabel(1));
        QCOMPARE(bank->text(), QString("Smith & <Sons>"));
        Grab(f, "dec_form_names.png");
    }

    void failedSaveIsShown() {
        ui::DecForm f(*gs);
        Show(f);
        TypeInto(f, f.valueBox(2), "9.5");
        gs->settings.gdatadir = dir.path().toStdString() + "/missing/";
        Click(f, f.saveAndReturnButton());
        QVERIFY(f.isVisible());
        QVERIFY(f.statusLabel()->text().contains("could not be saved"));
        // The typed value stays, shown as it is stored.
        QCOMPARE(f.valueBox(2)->text(), QString("9.50"));
    }

    // A save that failed in a folder of 200 characters keeps what to do about it on the line: the
    // rows give up the lines it needs, and where they cannot the folder gives way within, keeping
    // its start and its end, with the whole text under the pointer.
    void aFailedSaveInALongFolderKeepsItsAdvice() {
        QString folder = dir.path();
        for (int part = 1; folder.size() < 200; ++part)
            folder += QString("/Finance301_Fall_Section_%1_Tuesday_Thursday").arg(part);
        folder = folder.left(200);
        QCOMPARE(folder.size(), 200);
        ui::DecForm f(*gs);
        Show(f);
        TypeInto(f, f.valueBox(2), "9.5");
        gs->settings.gdatadir = folder.toStdString() + "/";
        Click(f, f.saveButton());
        const QString advice = "check that the folder exists, can be written and has room on its disk";
        QLabel* status = f.statusLabel();
        // The reason names the lock file in the folder too: a second long path.
        const QString whole = status->property("tlxStatusText").toString();
        QVERIFY2(whole.startsWith("DECIS03.TLX could not be saved in " + folder + " (" +
                                  QString::fromLocal8Bit(std::strerror(ENOENT))),
                 qPrintable(whole));
        QVERIFY2(whole.endsWith("); " + advice), qPrintable(whole));
        QVERIFY2(status->text().endsWith(advice), qPrintable(status->text()));
        QVERIFY2(status->text().startsWith("DECIS03.TLX could not be saved in " + folder.left(20)),
                 qPrintable(status->text()));
        // The folder's end, where its own name is, stays.
        QVERIFY2(status->text().contains(folder.right(10) + " ("), qPrintable(status->text()));
        QVERIFY2(test::TextFitsLabel(status), qPrintable(status->text()));
        QVERIFY(status->geometry().bottom() < f.height());
        Grab(f, "dec_form_failed_save_long_folder.png");
    }
};

QTEST_MAIN(DecFormTest)
#include "dec_form_test.moc"
