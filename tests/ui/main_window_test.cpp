// The main window offscreen: first start, runs, the period box, the commands' windows and the
// rule that a button and its menu item are one command.
#include "ui/main_window.h"

#include <sys/resource.h>

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>
#include <QtTest/QtTest>
#include <csignal>
#include <fstream>
#include <memory>
#include <tuple>

#include "commands/game_state.h"
#include "commands/main_commands.h"
#include "double_press.h"
#include "gamefiles/new_game.h"
#include "held_input.h"
#include "label_fit.h"
#include "pages.h"
#include "printing/pdf_naming.h"
#include "support/quiet_window.h"
#include "ui/about_form.h"
#include "ui/dec_form.h"
#include "ui/options_dialog.h"
#include "ui/printer_font_choice.h"
#include "ui/report_dialog.h"
#include "ui_test_game.h"

using namespace tlx;
using namespace tlx::ui;

// Why Print Reports is off before any run since the program started, at quarter %1.
constexpr const char* kNoRunYet =
    "Print Reports waits for a run: the next Run replays to Quarter %1, no run was made since the program "
    "started";

// The contrast of two colours, 1 (none) to 21 (black on white), as accessibility guides measure it.
double Contrast(const QColor& a, const QColor& b) {
    auto luminance = [](const QColor& c) {
        auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
    };
    const double la = luminance(a) + 0.05, lb = luminance(b) + 0.05;
    return std::max(la, lb) / std::min(la, lb);
}

// How much the edges of a list's entry stand out both from the entry's own fill and from the list
// around it (the entry below, not chosen): the strongest such contrast along its upper and lower
// edges, on its right half, where no text is. An edge that stands out from the fill alone merely
// makes the entry look a pixel smaller.
double EdgeContrast(QListWidget* list, int row) {
    const QRect r = list->visualItemRect(list->item(row));
    const QImage image = list->viewport()->grab().toImage();
    const QColor fill = image.pixelColor(r.right() - 20, r.center().y());
    const QColor around = image.pixelColor(r.right() - 20, r.bottom() + r.height() / 2);
    double most = 1;
    for (int x = r.center().x(); x < r.right() - 2; ++x)
        for (const int y : {r.top(), r.bottom()}) {
            const QColor edge = image.pixelColor(x, y);
            most = std::max(most, std::min(Contrast(edge, fill), Contrast(edge, around)));
        }
    return most;
}

class MainWindowTest : public QObject {
    Q_OBJECT

    // Clicks a button as a user does: the button takes the focus first.
    static void Click(QPushButton* b) {
        QTest::mouseClick(b, Qt::LeftButton);
        test::Settle();
    }

  private slots:
    void firstStartCreatesAGameAndOpensItsOptions() {
        test::UiProgram p;
        TlxMain w(*p.gs, &p.profile);
        int dialogs = 0;
        QString tab, note;
        bool mainVisible = true, noteShown = false;
        const test::OnPage onPage([&](QDialog& d) {
            auto* parms = qobject_cast<Parms*>(&d);
            if (parms) {
                ++dialogs;
                tab = parms->tabs()->tabText(parms->tabs()->currentIndex());
                mainVisible = w.mainPage()->isVisible();
                // The dialog says what it opened for: a new game to set up.
                parms->show();
                (void)QTest::qWaitForWindowExposed(parms);
                if (QLabel* line = parms->loadNote()) {
                    note = line->text();
                    noteShown =
                        line->isVisible() && !line->geometry().intersects(parms->cancelButton()->geometry());
                }
                if (const QString dir = qEnvironmentVariable("TLX_GRAB_DIR"); !dir.isEmpty())
                    parms->grab().save(dir + "/first_start_options.png");
            }
        });
        w.main(test::QuickStart());
        test::Settle();
        QCOMPARE(dialogs, 1);
        QCOMPARE(tab, QString("Game Options"));
        QCOMPARE(note,
                 QString("The settings file lists no game yet, so a new game, New Game 01, was made. Set "
                         "its name (Course Identification), its banks and their players (Bank Names) and "
                         "its options, then Save and Return."));
        QVERIFY(noteShown);
        QVERIFY(!mainVisible);
        QVERIFY(w.isVisible());
        QCOMPARE(w.size(), QSize(760, 560));
        QCOMPARE(w.windowTitle(), QString("Tellerix Bank Game XII"));
        QCOMPARE(w.gameList()->count(), 1);
        QCOMPARE(w.gameList()->item(0)->text(), QString("New Game 01"));
        QCOMPARE(w.gameList()->currentRow(), 0);
        QCOMPARE(w.periodBox()->text(), QString("2.2"));
        QVERIFY(!w.printButton()->isEnabled());
        QVERIFY(!w.reportsAction()->isEnabled());
        QVERIFY(w.runButton()->isEnabled());
        QVERIFY(w.decisionButton()->isEnabled());
        // The status line says why Print Reports is off.
        QCOMPARE(w.statusLine()->text(), QString(kNoRunYet).arg("2.2"));
        QCOMPARE(p.Key("DATA01", "Name"), std::string("New Game 01"));
    }

    // The check of printed reports is worked out beside the window: its note joins the start's
    // line once the check is done, while the window goes on.
    void stalePrintNoteShownWhenTheCheckIsDone() {
        test::UiProgram p;
        test::WriteGame(p, 8, 8);
        // A CSV file of bank 1's 2.3 that no print of the quarter writes now.
        {
            std::ofstream csv(BankCsvFileName({"New Game 01", Single(2.3f)}, 1), std::ios::binary);
            csv << "a,b\r\n";
        }
        TlxMain w(*p.gs, &p.profile);
        w.main(test::QuickStart());
        QTRY_VERIFY2_WITH_TIMEOUT(
            w.commands().View().status.find("printed report of 2.3 no longer shows") != std::string::npos,
            w.commands().View().status.c_str(), 30000);
        QVERIFY(w.runButton()->isEnabled());
    }

    void successfulRunAtTwoPointThree() {
        test::UiProgram p;
        test::WriteGame(p, 7, 7);
        TlxMain w(*p.gs, &p.profile);
        w.main(test::QuickStart());
        test::Settle();
        QCOMPARE(w.periodBox()->text(), QString("2.3"));
        QSignalSpy spy(&w, &TlxMain::statusShown);
        bool disabledDuringRun = false;
        connect(&w, &TlxMain::statusShown, this, [&](const QString& s) {
            if (s.startsWith("Running Cycle"))
                disabledDuringRun = !w.runButton()->isEnabled() && !w.optionsButton()->isEnabled() &&
                                    !w.decisionButton()->isEnabled() && !w.printButton()->isEnabled() &&
                                    !w.newGameButton()->isEnabled() && !w.gameList()->isEnabled() &&
                                    !w.periodBox()->isEnabled();
        });
        Click(w.runButton());
        QVERIFY(spy.count() >= 2);
        QCOMPARE(spy.first().at(0).toString(), QString("Running Cycle 2.3"));
        QVERIFY(disabledDuringRun);
        QCOMPARE(w.statusLine()->text(), QString("Finished Running Cycle 2.3"));
        QCOMPARE(w.periodBox()->text(), QString("2.4"));
        QCOMPARE(p.Key("DATA01", "CurrentCycle"), std::string("8"));
        QVERIFY(w.printButton()->isEnabled());
        QVERIFY(w.reportsAction()->isEnabled());
        QVERIFY(w.runButton()->isEnabled());
        // The idle wait starts afresh at the end of the run: no move of the mouse yet.
        QVERIFY(w.timer1()->isActive());
        QCOMPARE(w.mouseMoved().gmousemoved, int16_t(0));
        QVERIFY(w.newGameButton()->isEnabled() && w.gameList()->isEnabled() && w.periodBox()->isEnabled());

        // Print Reports without a report dialog says so, and the window stays usable.
        Click(w.printButton());
        QCOMPARE(w.statusLine()->text(),
                 QString("Reports cannot be printed: this version has no report dialog"));
        bool opened = false;
        w.setReportOpener([&](GameState&, QWidget*, std::function<void()> closed) {
            opened = true;
            closed();
        });
        w.reportsAction()->trigger();
        test::Settle();
        QVERIFY(opened);
        // Closed without a Print, the page printed nothing and says so.
        QCOMPARE(
            w.statusLine()->text(),
            QString(
                "Nothing was printed and no file was written: the Reports page was closed without a Print"));

        // A quarter typed into the period box after the run turns printing off until the next
        // run, and the status line says why. (The box takes a typed quarter when it loses the
        // focus to another control of the window.)
        w.periodBox()->setText("2.2");
        w.periodBox()->setModified(true);
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w.periodBox(), &leave);
        QCOMPARE(w.periodBox()->text(), QString("2.2"));
        QVERIFY(!w.printButton()->isEnabled());
        QVERIFY(!w.reportsAction()->isEnabled());
        QVERIFY(w.runButton()->isEnabled());
        QCOMPARE(w.statusLine()->text(), QString("Print Reports waits for a run: the next Run replays to "
                                                 "Quarter 2.2, the last run ended with 2.3"));
        if (const QString dir = qEnvironmentVariable("TLX_GRAB_DIR"); !dir.isEmpty())
            w.grab().save(dir + "/main_print_waits_for_a_run.png");

        // Back on the run's quarter, Print is on again and the line no longer says it waits.
        w.periodBox()->setText("2.4");
        w.periodBox()->setModified(true);
        QApplication::sendEvent(w.periodBox(), &leave);
        QVERIFY(w.printButton()->isEnabled());
        QCOMPARE(w.statusLine()->text(), QString("          "));
        // The same by "+" and "-".
        QTest::keyClick(w.periodBox(), Qt::Key_Plus);
        QVERIFY(!w.printButton()->isEnabled());
        QVERIFY(w.statusLine()->text().startsWith("Print Reports waits for a run"));
        QTest::keyClick(w.periodBox(), Qt::Key_Minus);
        QVERIFY(w.printButton()->isEnabled());
        QCOMPARE(w.statusLine()->text(), QString("          "));
    }

    // A quarter the decision form moved to says why Print waits; once the period box is back on
    // the run's quarter the reason goes and what it followed stays.
    void printReasonGoesWhenTheFormsQuarterIsLeft() {
        test::UiProgram p;
        test::WriteGame(p, 7, 7);
        TlxMain w(*p.gs, &p.profile);
        int moveTo = -1;
        const test::OnPage onPage([&](QDialog& d) {
            if (auto* form = qobject_cast<DecForm*>(&d); form && moveTo >= 0)
                form->logic().SwitchQuarter(moveTo);
        });
        w.main(test::QuickStart());
        test::Settle();
        Click(w.runButton());
        QCOMPARE(w.statusLine()->text(), QString("Finished Running Cycle 2.3"));
        moveTo = 9;  // 3.1
        Click(w.decisionButton());
        QCOMPARE(w.periodBox()->text(), QString("3.1"));
        QVERIFY(!w.printButton()->isEnabled());
        QCOMPARE(
            w.statusLine()->text(),
            QString("Finished Entering Decisions 3.1; Print Reports waits for a run: the next Run replays "
                    "to Quarter 3.1, the last run ended with 2.3"));
        w.periodBox()->setFocus();
        QTest::keyClick(w.periodBox(), Qt::Key_Minus);
        QCOMPARE(w.periodBox()->text(), QString("2.4"));
        QVERIFY(w.printButton()->isEnabled());
        QCOMPARE(w.statusLine()->text(), QString("Finished Entering Decisions 3.1"));

        // Moved there and back by the form: nothing to say.
        moveTo = 9;
        Click(w.decisionButton());
        moveTo = 8;
        Click(w.decisionButton());
        QVERIFY(w.printButton()->isEnabled());
        QCOMPARE(w.statusLine()->text(), QString("Finished Entering Decisions 2.4"));
    }

    // A status longer than the room below the buttons ends in an ellipsis, never cut through a
    // line, with the whole text in its tooltip.
    void aStatusLongerThanItsRoomIsElided() {
        test::UiProgram p;
        test::WriteGame(p, 6, 0);
        TlxMain w(*p.gs, &p.profile);
        w.main(test::QuickStart());
        test::Settle();
        QSignalSpy spy(&w, &TlxMain::statusShown);
        QString typed = "Fall Term";
        for (int i = 0; i < 40; ++i) typed += " Section Two, Tuesday and Thursday";
        w.periodBox()->setText(typed);
        w.periodBox()->setModified(true);
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w.periodBox(), &leave);
        const QString whole = spy.last().at(0).toString();
        QVERIFY2(whole.endsWith("is not a quarter; the quarter stays 2.2"), qPrintable(whole));
        QLabel* line = w.statusLine();
        QVERIFY2(line->text().endsWith(QChar(0x2026)), qPrintable(line->text()));
        QVERIFY(whole.startsWith(line->text().chopped(1)));
        QVERIFY(line->toolTip().contains("the quarter stays 2.2"));
        QVERIFY(line->height() >= line->heightForWidth(line->width()));
        QVERIFY(test::TextFitsLabel(line));
        QVERIFY(line->geometry().bottom() < w.mainPage()->height());
        if (const QString dir = qEnvironmentVariable("TLX_GRAB_DIR"); !dir.isEmpty())
            w.grab().save(dir + "/main_elided_status.png");
    }

    // A status too long for its lines reads whole without a mouse: Tab stops on the line (after
    // Enter Decisions), which then shows the whole text over the window, a piece wider than the
    // line wrapped rather than shortened; the next Tab leaves it as it was. A click shows it too.
    void aLongStatusReadsWholeFromTheKeyboard() {
        test::UiProgram p;
        test::WriteGame(p, 6, 0);
        TlxMain w(*p.gs, &p.profile);
        w.main(test::QuickStart());
        test::Settle();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QSignalSpy spy(&w, &TlxMain::statusShown);
        QString typed = "Fall Term " + QString(160, 'x');
        for (int i = 0; i < 24; ++i) typed += " Section Two, Tuesday and Thursday";
        w.periodBox()->setText(typed);
        w.periodBox()->setModified(true);
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w.periodBox(), &leave);
        const QString whole = spy.last().at(0).toString();
        QLabel* line = w.statusLine();
        const QRect home = line->geometry();
        QVERIFY2(line->text().endsWith(QChar(0x2026)), qPrintable(line->text()));
        w.decisionButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.windowHandle(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(line));
        // Grown up from the line's lower edge as it was laid out.
        auto readWhole = [&](int bottom) {
            QString shown = line->text();
            shown.remove(QChar(0x200B));  // the places a long piece may break
            QCOMPARE(shown, whole);
            QVERIFY(test::TextFitsLabel(line));
            QVERIFY(w.mainPage()->rect().contains(line->geometry()));
            QCOMPARE(line->geometry().bottom(), bottom);
            QCOMPARE(w.mainPage()->children().last(), static_cast<QObject*>(line));  // drawn on top
        };
        readWhole(home.bottom());
        if (const QString dir = qEnvironmentVariable("TLX_GRAB_DIR"); !dir.isEmpty())
            w.grab().save(dir + "/main_status_whole.png");
        QTest::keyClick(w.windowHandle(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.newGameButton()));
        QCOMPARE(line->geometry().topLeft(), home.topLeft());
        QVERIFY(line->geometry().bottom() < w.mainPage()->height());
        QVERIFY(line->text().endsWith(QChar(0x2026)));
        const int bottom = line->geometry().bottom();
        QTest::mouseClick(line, Qt::LeftButton);
        readWhole(bottom);
        // A line shown whole is no stop of Tab.
        QTest::keyClick(w.windowHandle(), Qt::Key_Tab);
        w.periodBox()->setText("2.3");
        w.periodBox()->setModified(true);
        QApplication::sendEvent(w.periodBox(), &leave);
        w.decisionButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.windowHandle(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.newGameButton()));
    }

    // The folder the reports went to is never cut off at the window's edge: a path wraps at its
    // "/" and its blanks onto the lines it needs, and a folder name wider than the line is
    // shortened within, keeping its end, with the whole text in the tooltip. (A status longer
    // than all the lines is cut after a word: aStatusLongerThanItsRoomIsElided.)
    void aLongReportFolderIsNeverCutOffAtTheEdge() {
        QString spaced;
        for (int i = 0; i < 6; ++i) spaced += "Fall Term Section Two Tuesday and Thursday Mornings/";
        const struct {
            QString subfolder;
            bool whole;
            const char* picture;
        } cases[] = {
            {"Finance301_Fall_Section_Two/Tuesday_and_Thursday_Mornings/Bank_Game_Data_2024_2025/"
             "Reports_for_the_Board_and_the_Examiners/Finance301_Fall_Section",
             true, "main_long_folder_folders.png"},
            {"Tellerix_Finance301_Fall_Section_Two_Tuesday_and_Thursday_Mornings_Bank_Game_Data_2024_2025_"
             "Reports_for_the_Board_and_the_Examiners_Finance301_Fall_Section",
             false, "main_long_folder_no_blanks.png"},
            {spaced + "Finance 301 Fall Section", true, "main_long_folder_blanks.png"},
        };
        for (const auto& c : cases) {
            test::UiProgram p(c.subfolder);
            test::WriteGame(p, 7, 7);
            WritePrivateProfileString("DATA", "PRINTER", "PDF File", p.Ini());
            TlxMain w(*p.gs, &p.profile);
            RegistryStore registry;
            w.setReportOpener([&](GameState& gs, QWidget* parent, std::function<void()> closed) {
                ShowReportDialogAndPrint(parent, gs, &p.profile, &registry, nullptr, closed);
                if (auto* d = qobject_cast<ReportDialog*>(test::ShownPage())) {
                    d->Print();
                    d->Exit();
                }
            });
            w.main(test::QuickStart());
            test::Settle();
            Click(w.runButton());
            QSignalSpy spy(&w, &TlxMain::statusShown);
            Click(w.printButton());
            QVERIFY2(!spy.isEmpty(), qPrintable(w.statusLine()->text()));
            const QString whole = spy.last().at(0).toString();
            QCOMPARE(whole, "Finished Running Reports 2.3; the PDF and CSV files are in " +
                                QString::fromStdString(p.Folder()));
            QVERIFY(whole.size() > 179);
            QLabel* line = w.statusLine();
            QVERIFY2(test::TextFitsLabel(line), qPrintable(line->text()));
            QVERIFY(line->geometry().bottom() < w.mainPage()->height());
            QVERIFY(line->height() > 25);
            if (c.whole) {
                QCOMPARE(line->text(), whole);
                QVERIFY(line->toolTip().isEmpty());
            } else {
                QVERIFY2(line->text().contains(QChar(0x2026)), qPrintable(line->text()));
                QVERIFY2(line->text().endsWith("_Finance301_Fall_Section"), qPrintable(line->text()));
                QVERIFY(
                    line->text().startsWith("Finished Running Reports 2.3; the PDF and CSV files are in " +
                                            p.dir.path() + "/Tellerix_"));
                QCOMPARE(line->toolTip(), whole);
            }
            if (const QString dir = qEnvironmentVariable("TLX_GRAB_DIR"); !dir.isEmpty())
                w.grab().save(dir + "/" + c.picture);
        }
    }

    // A Run whose quarter could not be saved (here a file-size limit, which stops the write as a
    // full disk does) says so first, and the period box shows the quarter the file still holds,
    // which the next Run replays.
    void aRunWhoseQuarterWasNotSavedLeadsWithIt() {
        test::UiProgram p;
        test::WriteGame(p, 7, 7);
        TlxMain w(*p.gs, &p.profile);
        w.main(test::QuickStart());
        test::Settle();
        rlimit old{};
        ::getrlimit(RLIMIT_FSIZE, &old);
        const auto handler = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old;
        limit.rlim_cur = 16;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        Click(w.runButton());
        ::setrlimit(RLIMIT_FSIZE, &old);
        ::signal(SIGXFSZ, handler);
        const QString line = w.statusLine()->text();
        QVERIFY2(line.startsWith("The game's quarter was not saved: could not write the settings file "),
                 qPrintable(line));
        // The whole text is on the line, or under the pointer when it does not fit.
        const QString whole = w.statusLine()->toolTip().isEmpty() ? line : w.statusLine()->toolTip();
        QVERIFY2(whole.contains("the game stays at Quarter 2.3, which the next Run replays; Finished Running "
                                "Cycle 2.3"),
                 qPrintable(whole));
        QCOMPARE(w.periodBox()->text(), QString("2.3"));
        QCOMPARE(p.Key("DATA01", "CurrentCycle"), std::string("7"));
        QVERIFY(w.printButton()->isEnabled());
        if (const QString dir = qEnvironmentVariable("TLX_GRAB_DIR"); !dir.isEmpty())
            w.grab().save(dir + "/main_quarter_not_saved.png");
    }

    void failedRunNamesBankAndQuarter() {
        test::UiProgram p;
        test::WriteGame(p, 7, 0);
        TlxMain w(*p.gs, &p.profile);
        w.main(test::QuickStart());
        test::Settle();
        w.fullCycleAction()->trigger();
        test::Settle();
        QCOMPARE(
            w.statusLine()->text(),
            QString("Run Failed, incomplete decisions for Bank 1 Quarter 2.2: the five loan rates are 0, so "
                    "Bank 1's decisions of 2.2 are not entered: enter them with Enter Decisions"));
        QVERIFY(!w.printButton()->isEnabled());
        QVERIFY(!w.reportsAction()->isEnabled());
        QCOMPARE(w.periodBox()->text(), QString("2.3"));
        QVERIFY(w.runButton()->isEnabled());
    }

    // A run that found no decision file says so after its outcome, in full: the status line takes
    // the lines a long folder name needs.
    void runWithoutADecisionFileIsToldInFull() {
        test::UiProgram p;
        test::WriteGame(p, 4, 0);
        const std::string data =
            p.Folder() + "/Fall Term Section Two, Tuesday and Thursday Mornings/Bank Game Data/";
        WritePrivateProfileString("Data01", "DataDirectory", data, p.Ini());
        TlxMain w(*p.gs, &p.profile);
        w.main(test::QuickStart());
        test::Settle();
        w.fullCycleAction()->trigger();
        test::Settle();
        const QString status = w.statusLine()->text();
        QVERIFY2(status.startsWith("Finished Running Cycle 1.4; DECIS01.TLX not found in "),
                 qPrintable(status));
        QVERIFY(status.endsWith("; the decisions start empty"));
        QVERIFY(w.statusLine()->height() > 25);
        QVERIFY(w.statusLine()->height() >= w.statusLine()->heightForWidth(w.statusLine()->width()));
        const QString dir = qEnvironmentVariable("TLX_GRAB_DIR");
        if (!dir.isEmpty()) w.grab().save(dir + "/main_long_status.png");
    }

    void periodBoxSteps() {
        test::UiProgram p;
        test::WriteGame(p, 8, 0);
        TlxMain w(*p.gs, &p.profile);
        w.main(test::QuickStart());
        test::Settle();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        PeriodBox* box = w.periodBox();
        QCOMPARE(box->text(), QString("2.4"));
        box->setFocus();
        QTest::keyClick(box, '+');
        QCOMPARE(box->text(), QString("3.1"));
        QCOMPARE(p.gs->model.gcurrentcycle, int16_t(9));

        // A typed label is taken when the focus leaves the box.
        auto type = [&](const QString& text) {
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, text);
            w.gameList()->setFocus();
        };
        type("5.1");
        QCOMPARE(box->text(), QString("5.1"));
        box->setFocus();
        QTest::keyClick(box, '+');
        QCOMPARE(box->text(), QString("5.1"));
        type("1.4");
        QCOMPARE(box->text(), QString("1.4"));
        box->setFocus();
        QTest::keyClick(box, '-');
        QCOMPARE(box->text(), QString("1.4"));
        type("6");
        QCOMPARE(box->text(), QString("1.4"));
        type("2.25");
        QCOMPARE(box->text(), QString("2.2"));
        // A text that is not wholly a quarter keeps the last one and says why: "2,3" is not 2.
        type("2,3");
        QCOMPARE(box->text(), QString("2.2"));
        QCOMPARE(w.statusLine()->text(),
                 QString("\"2,3\" is not a quarter (use a point for decimals); the quarter stays 2.2"));
        if (const QString dir = qEnvironmentVariable("TLX_GRAB_DIR"); !dir.isEmpty())
            w.grab().save(dir + "/main_period_refused.png");
        type("2.3x");
        QCOMPARE(box->text(), QString("2.2"));
        QVERIFY(w.statusLine()->text().startsWith("\"2.3x\" is not a quarter"));
        // A good label taken, the refusal goes.
        type("2.3");
        QCOMPARE(box->text(), QString("2.3"));
        QVERIFY2(!w.statusLine()->text().contains("is not a quarter"), qPrintable(w.statusLine()->text()));
        // "+" and "-" step from a label typed into the box, through the window's key path.
        for (const auto& [typed, key, shown] :
             {std::tuple{"3.1", Qt::Key_Plus, "3.2"}, std::tuple{"3.1", Qt::Key_Minus, "2.4"},
              std::tuple{"2.5", Qt::Key_Plus, "3.1"}}) {
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, typed);
            test::TypeOn(w.windowHandle(), key);
            QVERIFY2(box->text() == shown,
                     qPrintable(QString(typed) + " then " + QChar(key) + ": " + box->text()));
        }
        // A value that is no quarter's label says which quarter it took.
        type("3.0");
        QCOMPARE(box->text(), QString("2.4"));
        QVERIFY2(w.statusLine()->text().startsWith("There is no Quarter 3.0; Quarter 2.4 was taken"),
                 qPrintable(w.statusLine()->text()));
        // Nothing of it reaches the settings file.
        QCOMPARE(p.Key("DATA01", "CurrentCycle"), std::string("8"));
    }

    // A quarter typed into the period box is the one every command uses, whatever route starts it:
    // Enter takes it at once, and an access key or a menu item takes a label still being typed
    // before it acts, as a click on a button does.
    void aTypedQuarterIsTakenByEveryRoute() {
        const struct {
            const char* route;
            bool enter;
        } cases[] = {{"Enter, then Alt+C", true},
                     {"Alt+C at once", false},
                     {"Run menu by keys", false},
                     {"Run menu by mouse", false},
                     {"Run button", false}};
        for (const auto& c : cases) {
            test::UiProgram p;
            test::WriteGame(p, 8, 8);
            TlxMain w(*p.gs, &p.profile);
            w.main(test::QuickStart());
            test::Settle();
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            PeriodBox* box = w.periodBox();
            QCOMPARE(box->text(), QString("2.4"));
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, "2.2");
            if (c.enter) {
                QTest::keyClick(box, Qt::Key_Return);
                QCOMPARE(p.gs->model.gcurrentcycle, int16_t(6));
                QCOMPARE(box->text(), QString("2.2"));
                QVERIFY(box->hasFocus());
                if (const QString dir = qEnvironmentVariable("TLX_GRAB_DIR"); !dir.isEmpty())
                    w.grab().save(dir + "/main_period_enter.png");
            }
            const QString route = c.route;
            if (route.startsWith("Run menu")) {
                // The menu opens over the box; the label is still being typed when the item is chosen.
                QAction* runMenu = nullptr;
                for (QAction* a : w.menuBar()->actions())
                    if (a->text() == "&Run") runMenu = a;
                QVERIFY(runMenu);
                QMenu* run = runMenu->menu();
                if (route.endsWith("keys")) {
                    QTest::keyClick(w.windowHandle(), Qt::Key_R, Qt::AltModifier);
                    QTRY_VERIFY(run->isVisible());
                    QTest::keyClick(run->windowHandle(), Qt::Key_F);
                } else {
                    QTest::mouseClick(w.menuBar(), Qt::LeftButton, {},
                                      w.menuBar()->actionGeometry(runMenu).center());
                    QTRY_VERIFY(run->isVisible());
                    QTest::mouseClick(run, Qt::LeftButton, {},
                                      run->actionGeometry(w.fullCycleAction()).center());
                }
            } else if (route == "Run button") {
                Click(w.runButton());
            } else {
                QTest::keyClick(w.windowHandle(), Qt::Key_C, Qt::AltModifier);
            }
            QTRY_COMPARE(w.statusLine()->text(), QString("Finished Running Cycle 2.2"));
            QVERIFY2(p.Key("DATA01", "CurrentCycle") == "7", c.route);
            QCOMPARE(box->text(), QString("2.3"));
            QVERIFY(w.printButton()->isEnabled());
        }
    }

    // The other commands take the typed quarter too: Enter Decisions opens the form at it, and
    // Print Reports after a run says why it waits, naming the quarter taken. A label the box
    // refuses holds the command back, whatever its route, and says why.
    void theOtherCommandsTakeTheTypedQuarterAndARefusedOneHoldsThemBack() {
        test::UiProgram p;
        test::WriteGame(p, 8, 8);
        TlxMain w(*p.gs, &p.profile);
        QString formQuarter;
        int reports = 0;
        const test::OnPage onPage([&](QDialog& d) {
            if (qobject_cast<DecForm*>(&d)) formQuarter = w.statusLine()->text();
        });
        w.setReportOpener([&](GameState&, QWidget*, std::function<void()> closed) {
            ++reports;
            closed();
        });
        w.main(test::QuickStart());
        test::Settle();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        PeriodBox* box = w.periodBox();
        auto type = [&](const QString& text) {
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, text);
        };
        type("3.1");
        QTest::keyClick(w.windowHandle(), Qt::Key_D, Qt::AltModifier);
        QTRY_COMPARE(formQuarter, QString("Entering Decisions 3.1"));
        QCOMPARE(w.periodBox()->text(), QString("3.1"));

        // A run of 2.3 makes printing possible at 2.4; a typed 2.2 then keeps it off.
        type("2.3");
        w.fullCycleAction()->trigger();
        test::Settle();
        QCOMPARE(w.statusLine()->text(), QString("Finished Running Cycle 2.3"));
        type("2.2");
        QTest::keyClick(w.windowHandle(), Qt::Key_P, Qt::AltModifier);
        QTest::qWait(300);
        QCOMPARE(reports, 0);
        QVERIFY(!w.printButton()->isEnabled());
        QCOMPARE(w.statusLine()->text(), QString("Print Reports waits for a run: the next Run replays to "
                                                 "Quarter 2.2, the last run ended with 2.3"));

        // Refused, by access key, menu item and mouse alike: nothing runs and nothing is written.
        const QString refused = "Quarter 6 lies outside 1.4 to 5.1; the quarter stays 2.2";
        type("6");
        QTest::keyClick(w.windowHandle(), Qt::Key_C, Qt::AltModifier);
        QTest::qWait(300);
        QCOMPARE(w.statusLine()->text(), refused);
        type("6");
        w.fullCycleAction()->trigger();
        test::Settle();
        QCOMPARE(w.statusLine()->text(), refused);
        type("6");
        Click(w.runButton());
        QCOMPARE(w.statusLine()->text(), refused);
        type("6");
        Click(w.decisionButton());
        QCOMPARE(w.statusLine()->text(), refused);
        QCOMPARE(box->text(), QString("2.2"));
        QCOMPARE(p.Key("DATA01", "CurrentCycle"), std::string("8"));
        QCOMPARE(formQuarter, QString("Entering Decisions 3.1"));  // the form did not open again
        // The box shows the quarter kept, and the next command acts on it.
        Click(w.runButton());
        QCOMPARE(
            w.statusLine()->text(),
            QString("Finished Running Cycle 2.2; the game has been run to 2.3: type 2.4 in the period box "
                    "to go on"));
        QCOMPARE(p.Key("DATA01", "CurrentCycle"), std::string("7"));
    }

    void enterDecisionsHidesTheWindowWhileTheFormIsOpen() {
        test::UiProgram p;
        test::WriteGame(p, 6, 0);
        TlxMain w(*p.gs, &p.profile);
        bool hidden = false, sawForm = false;
        QString during;
        const test::OnPage onPage([&](QDialog& d) {
            if (qobject_cast<DecForm*>(&d)) {
                sawForm = true;
                hidden = !w.mainPage()->isVisible();
                during = w.statusLine()->text();
            }
        });
        w.main(test::QuickStart());
        test::Settle();
        Click(w.decisionButton());
        QVERIFY(sawForm);
        QVERIFY(hidden);
        QCOMPARE(during, QString("Entering Decisions 2.2"));
        QVERIFY(w.isVisible());
        QCOMPARE(w.statusLine()->text(), "Finished Entering Decisions 2.2; " + QString(kNoRunYet).arg("2.2"));
    }

    // Without the test hook the decision form runs its own modal loop; closing it returns to the
    // main window.
    // The form shows in the main window's page's place and Enter Decisions goes on as it closes,
    // within the handler that closed it: the line tells the end at once, and the form goes after.
    void decisionFormRunsModally() {
        test::UiProgram p;
        test::WriteGame(p, 6, 0);
        TlxMain w(*p.gs, &p.profile);
        w.main(test::QuickStart());
        test::Settle();
        w.decisionsAction()->trigger();
        test::Settle();
        QPointer<DecForm> form = qobject_cast<DecForm*>(test::ShownPage());
        QVERIFY(form);
        QCOMPARE(w.statusLine()->text(), QString("Entering Decisions 2.2"));
        QVERIFY(!w.mainPage()->isVisible());
        QVERIFY(!w.menuBar()->isVisible() && !w.menuBar()->isEnabled());
        QCOMPARE(w.windowTitle(), form->windowTitle());
        form->reject();
        QCOMPARE(w.statusLine()->text(), "Finished Entering Decisions 2.2; " + QString(kNoRunYet).arg("2.2"));
        QCOMPARE(w.pages()->currentWidget(), w.mainPage());
        QVERIFY(w.menuBar()->isVisible() && w.menuBar()->isEnabled());
        QCOMPARE(w.windowTitle(), QString("Tellerix Bank Game XII"));
        QTRY_VERIFY(!form);
    }

    // A window made an icon and shown again keeps its page open: the form's changes are still
    // there to save, and the command has not gone on.
    void aPageStaysOpenWhenTheWindowIsMadeAnIcon() {
        test::UiProgram p;
        test::WriteGame(p, 6, 0);
        TlxMain w(*p.gs, &p.profile);
        w.main(test::QuickStart());
        test::Settle();
        w.decisionsAction()->trigger();
        test::Settle();
        auto* form = qobject_cast<DecForm*>(test::ShownPage());
        QVERIFY(form);
        w.showMinimized();
        w.showNormal();
        QCOMPARE(test::ShownPage(), form);
        QCOMPARE(w.statusLine()->text(), QString("Entering Decisions 2.2"));
        form->reject();
        QCOMPARE(w.pages()->currentWidget(), w.mainPage());
    }

    void optionsOpenFromButtonMenuAndRightClick() {
        test::UiProgram p;
        test::WriteGame(p, 6, 0);
        TlxMain w(*p.gs, &p.profile);
        int opened = 0;
        const test::OnPage onPage([&](QDialog& d) {
            if (auto* parms = qobject_cast<Parms*>(&d)) {
                ++opened;
                parms->profBox()->setText("Dr Who");
                parms->SaveAndReturn();
            }
        });
        w.main(test::QuickStart());
        test::Settle();
        Click(w.optionsButton());
        QCOMPARE(opened, 1);
        QCOMPARE(w.profLabel()->text(), QString("Dr Who"));
        w.optionsAction()->trigger();
        test::Settle();
        QCOMPARE(opened, 2);
        const QRect r = w.gameList()->visualItemRect(w.gameList()->item(0));
        QTest::mouseClick(w.gameList()->viewport(), Qt::RightButton, {}, r.center());
        test::Settle();
        QCOMPARE(opened, 3);
        QCOMPARE(p.Key("DATA01", "Instructor"), std::string("Dr Who"));
    }

    // Another copy makes a game while New Game's options are up: after Save and Return the list
    // holds it, the game just made still chosen, with no activation of the window between.
    void theListAfterTheOptionsHoldsAGameAnotherCopyMade() {
        test::UiProgram p;
        test::WriteGame(p, 6, 0);
        TlxMain w(*p.gs, &p.profile);
        const test::OnPage onPage([&](QDialog& d) {
            if (auto* parms = qobject_cast<Parms*>(&d)) {
                for (const auto& [key, value] : NewGameKeys("Their Game"))
                    WritePrivateProfileString("DATA03", key, value, p.Ini());
                parms->gameNameBox()->setText("Spring");
                parms->SaveAndReturn();
            }
        });
        w.main(test::QuickStart());
        test::Settle();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        Click(w.newGameButton());
        test::Settle();
        QCOMPARE(w.pages()->currentWidget(), w.mainPage());
        QCOMPARE(w.gameList()->count(), 3);
        QCOMPARE(w.gameList()->item(1)->text(), QString("Spring"));
        QCOMPARE(w.gameList()->item(2)->text(), QString("Their Game"));
        QCOMPARE(w.gameList()->currentRow(), 1);
        QCOMPARE(p.Key("DATA02", "Name"), std::string("Spring"));
    }

    // The window going away with a page still shown (the program ended with the form open) takes
    // the page with it; the command that opened it does not go on in a window half gone.
    void aWindowGoesWithAPageStillShown() {
        test::UiProgram p;
        test::WriteGame(p, 7, 7);
        auto w = std::make_unique<TlxMain>(*p.gs, &p.profile);
        w->main(test::QuickStart());
        Click(w->decisionButton());
        QVERIFY(qobject_cast<DecForm*>(w->pages()->currentWidget()));
        const QPointer<QWidget> form = w->pages()->currentWidget();
        w.reset();
        QVERIFY(!form);
    }

    // A right click on a game chooses that game first: its options open, and a save goes to it.
    void rightClickChoosesTheGameUnderTheMouse() {
        test::UiProgram p;
        test::WriteGame(p, 6, 0);
        WritePrivateProfileString("DATA02", "Name", "Spring Section", p.Ini());
        WritePrivateProfileString("DATA02", "CurrentCycle", "8", p.Ini());
        TlxMain w(*p.gs, &p.profile);
        QStringList seen;
        const test::OnPage onPage([&](QDialog& d) {
            if (auto* parms = qobject_cast<Parms*>(&d)) {
                seen << parms->gameNameBox()->text();
                parms->profBox()->setText("Dr Spring");
                parms->SaveAndReturn();
            }
        });
        w.main(test::QuickStart());
        test::Settle();
        QCOMPARE(w.gameList()->count(), 2);
        QCOMPARE(w.gameList()->currentRow(), 0);
        const QRect second = w.gameList()->visualItemRect(w.gameList()->item(1));
        QTest::mouseClick(w.gameList()->viewport(), Qt::RightButton, {}, second.center());
        test::Settle();
        QCOMPARE(seen, QStringList{"Spring Section"});
        QCOMPARE(w.gameList()->currentRow(), 1);
        QCOMPARE(w.periodBox()->text(), QString("2.4"));
        QCOMPARE(w.profLabel()->text(), QString("Dr Spring"));
        QCOMPARE(p.Key("DATA02", "Instructor"), std::string("Dr Spring"));
        QVERIFY(p.Key("DATA01", "Instructor") != "Dr Spring");
        // Beside the entries the options of the game now chosen open.
        QTest::mouseClick(w.gameList()->viewport(), Qt::RightButton, {},
                          QPoint(second.center().x(), w.gameList()->viewport()->height() - 3));
        test::Settle();
        QCOMPARE(seen, (QStringList{"Spring Section", "Spring Section"}));
        QCOMPARE(w.gameList()->currentRow(), 1);
    }

    // Switching games clears what the status line said of the game before.
    void switchingGamesClearsTheStatusLine() {
        test::UiProgram p;
        test::WriteGame(p, 6, 0);
        for (const auto& [key, value] : NewGameKeys("Spring Section"))
            WritePrivateProfileString("DATA02", key, value, p.Ini());
        TlxMain w(*p.gs, &p.profile);
        const test::OnPage closePages([](QDialog&) {});
        w.main(test::QuickStart());
        test::Settle();
        Click(w.decisionButton());
        QCOMPARE(w.statusLine()->text(), "Finished Entering Decisions 2.2; " + QString(kNoRunYet).arg("2.2"));
        const QRect second = w.gameList()->visualItemRect(w.gameList()->item(1));
        QTest::mouseClick(w.gameList()->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(w.gameList()->currentRow(), 1);
        // The other game's line says only why Print Reports is off for it.
        QCOMPARE(w.statusLine()->text(), QString(kNoRunYet).arg("2.2"));
    }

    // The game list follows the settings file, as another copy of the program or the teacher's
    // text editor changes it: an entry chosen from a list another copy has since added to is the
    // game it showed; the window, activated, lists what the file holds, in number order, keeping
    // the game chosen; and a command lists the games again before it acts. The chosen game removed
    // by hand leaves no game chosen, and the line says so.
    void theGameListFollowsTheSettingsFile() {
        test::UiProgram p;
        test::WriteGame(p, 6, 0);
        WritePrivateProfileString("DATA03", "Name", "Spring Section", p.Ini());
        WritePrivateProfileString("DATA03", "Instructor", "Dr Spring", p.Ini());
        TlxMain w(*p.gs, &p.profile);
        const test::OnPage closePages([](QDialog&) {});
        w.main(test::QuickStart());
        test::Settle();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto listed = [&] {
            QStringList names;
            for (int i = 0; i < w.gameList()->count(); ++i) names << w.gameList()->item(i)->text();
            return names;
        };
        auto activate = [&] {
            QWidget other;
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
        };
        auto removeSection = [&](const std::string& section) {
            std::ifstream in(p.Ini(), std::ios::binary);
            std::string text, line;
            bool inside = false;
            while (std::getline(in, line)) {
                // Section names are matched without regard to case, as the program matches them.
                if (!line.empty() && line[0] == '[')
                    inside = QString::fromStdString(line).startsWith(
                        QString::fromStdString("[" + section + "]"), Qt::CaseInsensitive);
                if (!inside) text += line + "\n";
            }
            in.close();
            std::ofstream(p.Ini(), std::ios::binary | std::ios::trunc) << text;
        };
        QCOMPARE(listed(), (QStringList{"New Game 01", "Spring Section"}));
        QCOMPARE(w.gameList()->currentRow(), 0);

        // Another copy makes game 02 while this one still lists 01 and 03.
        auto other = MakeGameState();
        test::QuietWindow otherHost;
        MainCommands b(*other, otherHost);
        b.Startup();
        b.NewGame();
        QCOMPARE(p.Key("DATA02", "Name"), std::string("New Game 02"));
        QCOMPARE(listed(), (QStringList{"New Game 01", "Spring Section"}));
        // The entry clicked is the game it showed, now third.
        const QRect spring = w.gameList()->visualItemRect(w.gameList()->item(1));
        QTest::mouseClick(w.gameList()->viewport(), Qt::LeftButton, {}, spring.center());
        QCOMPARE(listed(), (QStringList{"New Game 01", "New Game 02", "Spring Section"}));
        QCOMPARE(w.gameList()->currentRow(), 2);
        QCOMPARE(w.profLabel()->text(), QString("Dr Spring"));

        // Game 01 removed by hand: the window, activated, no longer lists it; Spring stays chosen.
        removeSection("DATA01");
        activate();
        QCOMPARE(listed(), (QStringList{"New Game 02", "Spring Section"}));
        QCOMPARE(w.gameList()->currentRow(), 1);
        QCOMPARE(w.profLabel()->text(), QString("Dr Spring"));
        QVERIFY(w.runButton()->isEnabled());

        // Another copy's game 04 and game 02 removed: Enter Decisions lists the games first.
        WritePrivateProfileString("DATA04", "Name", "Summer Section", p.Ini());
        removeSection("DATA02");
        Click(w.decisionButton());
        QCOMPARE(listed(), (QStringList{"Spring Section", "Summer Section"}));
        QCOMPARE(w.gameList()->currentRow(), 0);
        QVERIFY2(w.statusLine()->text().startsWith("Finished Entering Decisions 2.2"),
                 qPrintable(w.statusLine()->text()));

        // The chosen game removed: Run finds it gone before it runs anything.
        removeSection("DATA03");
        Click(w.runButton());
        QCOMPARE(listed(), QStringList{"Summer Section"});
        QCOMPARE(w.gameList()->currentRow(), -1);
        QCOMPARE(w.statusLine()->text(),
                 "Game 03 (Spring Section) is no longer listed: the settings file " +
                     QString::fromStdString(p.Ini()) +
                     " no longer names it; the list shows the games the file holds now");
        QCOMPARE(w.profLabel()->text(), QString());
        QVERIFY(!w.runButton()->isEnabled() && !w.decisionButton()->isEnabled());
        QVERIFY(!w.periodBox()->isEnabled());
        QCOMPARE(p.Key("DATA03", "CurrentCycle"), std::string("(missing)"));
        if (const QString dir = qEnvironmentVariable("TLX_GRAB_DIR"); !dir.isEmpty())
            w.grab().save(dir + "/main_chosen_game_removed.png");
        // Another game can be chosen.
        QTest::mouseClick(w.gameList()->viewport(), Qt::LeftButton, {},
                          w.gameList()->visualItemRect(w.gameList()->item(0)).center());
        QCOMPARE(w.gameList()->currentRow(), 0);
        QVERIFY(w.runButton()->isEnabled());
    }

    // Another copy runs the game on while this one stands where both read it: activated, this
    // window's period box follows the file, and says so, so that decisions typed next go to the
    // quarter the game stands at, not into one already run. A quarter the teacher chose here (typed
    // into the box, or left by the decision form) stays.
    void thePeriodBoxFollowsAnotherCopysRun() {
        test::UiProgram p;
        test::WriteGame(p, 7, 9);
        TlxMain w(*p.gs, &p.profile);
        int formsAt = 0;
        const test::OnPage onPage([&](QDialog& d) {
            if (auto* form = qobject_cast<DecForm*>(&d)) formsAt = form->logic().ShownCycle();
        });
        w.main(test::QuickStart());
        test::Settle();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto activate = [&] {
            QWidget other;
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
        };
        auto otherCopyRuns = [&] {
            auto gs = MakeGameState();
            test::QuietWindow host;
            MainCommands other(*gs, host);
            other.Startup();
            other.RunButton();
            QVERIFY(other.View().status.starts_with("Finished Running Cycle"));
        };
        QCOMPARE(w.periodBox()->text(), QString("2.3"));
        otherCopyRuns();  // 2.3, so the file holds 2.4
        activate();
        QCOMPARE(w.periodBox()->text(), QString("2.4"));
        QCOMPARE(w.statusLine()->text(),
                 QString("Another copy of the program moved the game to Quarter 2.4, which "
                         "the period box now shows; ") +
                     QString(kNoRunYet).arg("2.4"));
        Click(w.decisionButton());
        QCOMPARE(formsAt, 8);

        // The teacher typed 2.2 here to run it again: another copy's run leaves it.
        w.periodBox()->setFocus(Qt::TabFocusReason);
        w.periodBox()->selectAll();
        QTest::keyClicks(w.periodBox(), "2.2");
        QTest::keyClick(w.periodBox(), Qt::Key_Return);
        QCOMPARE(w.periodBox()->text(), QString("2.2"));
        otherCopyRuns();  // 2.4, so the file holds 3.1
        activate();
        QCOMPARE(w.periodBox()->text(), QString("2.2"));
        QCOMPARE(p.Key("DATA01", "CurrentCycle"), std::string("9"));

        // The run of 2.2 here keeps the other copy's 3.1; the other copy runs that on to 3.2, and
        // the run made here can still be printed once the box follows.
        Click(w.runButton());
        QCOMPARE(w.periodBox()->text(), QString("3.1"));
        QVERIFY(w.printButton()->isEnabled());
        otherCopyRuns();
        activate();
        QCOMPARE(w.periodBox()->text(), QString("3.2"));
        QCOMPARE(
            w.statusLine()->text(),
            QString(
                "Another copy of the program moved the game to Quarter 3.2, which the period box now shows"));
        QVERIFY(w.printButton()->isEnabled());
    }

    // Menu items with nothing behind them are shown with their captions but cannot be chosen;
    // the Utilities items keep their message.
    void itemsWithoutAnActionAreDisabled() {
        test::UiProgram p;
        test::WriteGame(p, 7, 7);
        TlxMain w(*p.gs, &p.profile);
        w.main(test::QuickStart());
        test::Settle();
        QCOMPARE(w.closeAction()->text(), QString("&Close"));
        QCOMPARE(w.helpContentsAction()->text(), QString("&Contents"));
        QCOMPARE(w.helpSearchAction()->text(), QString("&Search for Help on..."));
        for (QAction* a : {w.closeAction(), w.helpContentsAction(), w.helpSearchAction()})
            QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
        // After a run they stay so.
        w.fullCycleAction()->trigger();
        test::Settle();
        QVERIFY(!w.closeAction()->isEnabled() && !w.helpContentsAction()->isEnabled());
        QVERIFY(w.aboutAction()->isEnabled());
        for (const char* item : {"Archive", "Backup", "Import", "Export", "Remove"})
            QVERIFY2(w.utilityAction(item)->isEnabled(), item);
        // After a successful run, those three are the only items that cannot be chosen.
        QStringList disabled;
        for (QAction* menu : w.menuBar()->actions()) {
            QVERIFY(menu->isEnabled());
            for (QAction* a : menu->menu()->actions())
                if (!a->isEnabled()) disabled << a->text();
        }
        QCOMPARE(disabled, (QStringList{"&Close", "&Contents", "&Search for Help on..."}));
    }

    // Printing to the "PDF File" printer: the status line names the folder the PDF and CSV files
    // went to.
    void printingToThePdfPrinterNamesTheFolder() {
        test::UiProgram p;
        test::WriteGame(p, 7, 7);
        WritePrivateProfileString("DATA", "PRINTER", "PDF File", p.Ini());
        TlxMain w(*p.gs, &p.profile);
        RegistryStore registry;
        bool printed = false;
        w.setReportOpener([&](GameState& gs, QWidget* parent, std::function<void()> closed) {
            ShowReportDialogAndPrint(parent, gs, &p.profile, &registry, nullptr, closed);
            if (auto* d = qobject_cast<ReportDialog*>(test::ShownPage())) {
                d->Print();
                printed = true;
                d->Exit();
            }
        });
        w.main(test::QuickStart());
        test::Settle();
        Click(w.runButton());
        QCOMPARE(w.statusLine()->text(), QString("Finished Running Cycle 2.3"));
        Click(w.printButton());
        QVERIFY(printed);
        QVERIFY(w.isVisible());
        const QString folder = p.dir.path();
        QCOMPARE(w.statusLine()->text(),
                 "Finished Running Reports 2.3; the PDF and CSV files are in " + folder);
        QVERIFY(QFileInfo::exists(folder + "/New Game 01 Bank 1 Quarter 2-3.pdf"));
        QVERIFY(QFileInfo::exists(folder + "/New Game 01 Bank 1 Quarter 2-3.csv"));
        const QString dir = qEnvironmentVariable("TLX_GRAB_DIR");
        if (!dir.isEmpty()) w.grab().save(dir + "/main_after_pdf_print.png");
    }

    void utilitiesAndAbout() {
        test::UiProgram p;
        test::WriteGame(p, 7, 0);
        TlxMain w(*p.gs, &p.profile);
        std::vector<std::string> messages;
        const auto read = test::ReadNotices(
            [&](const QString& t, const QString& m) { messages.push_back((t + "|" + m).toStdString()); });
        w.main(test::QuickStart());
        test::Settle();
        w.utilityAction("Import")->trigger();
        test::Settle();
        QCOMPARE(messages.size(), size_t(1));
        QVERIFY(QString::fromStdString(messages[0])
                    .startsWith("Tellerix Bank Game XII|Import inactive in this version"));

        w.aboutAction()->trigger();
        test::Settle();
        QPointer<AboutForm> first = w.aboutForm();
        QVERIFY(first);
        QVERIFY(first->isVisible());
        QVERIFY(!first->isModal());
        QCOMPARE(first->windowTitle(), QString("The Tellerix Bank Game XII"));
        QCOMPARE(first->size(), QSize(760, 560));
        QCOMPARE(first->aboutText()->lines().size(), size_t(20));
        w.aboutAction()->trigger();
        test::Settle();
        QVERIFY(!first);  // the earlier box was unloaded
        AboutForm* about = w.aboutForm();
        QTest::mouseClick(about->icon(), Qt::LeftButton);
        const auto& lines = about->aboutText()->lines();
        QCOMPARE(lines.size(), size_t(27));
        QVERIFY(QString::fromStdString(lines[24]).endsWith("Current Quarter='2.3'"));
        QVERIFY(
            QString::fromStdString(lines[25]).endsWith("Settings File='" + p.dir.path() + "/GAMEINI.TLX'"));
        QVERIFY(QString::fromStdString(lines[26]).endsWith("Reports (PDF, CSV)='" + p.dir.path() + "'"));
        QVERIFY(QString::fromStdString(lines[23]).endsWith("Printer='Ink'"));
        QVERIFY(w.isVisible());
        Click(about->okButton());
        QTRY_VERIFY(!w.aboutForm());
    }

    // The About box by keyboard alone: Tab reaches the icon, whose Space or Return prints the
    // diagnostic block as its click does; Return on OK and Escape close the box.
    void aboutByKeyboard() {
        test::UiProgram p;
        test::WriteGame(p, 7, 0);
        TlxMain w(*p.gs, &p.profile);
        w.main(test::QuickStart());
        test::Settle();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
            w.aboutAction()->trigger();
            test::Settle();
            QPointer<AboutForm> about = w.aboutForm();
            QVERIFY(QTest::qWaitForWindowActive(about));
            QTRY_COMPARE(about->focusWidget(), about->okButton());
            QTest::keyClick(about->focusWidget(), Qt::Key_Tab);
            QCOMPARE(about->focusWidget(), static_cast<QWidget*>(about->icon()));
            QTest::keyClick(about->focusWidget(), key);
            QCOMPARE(about->aboutText()->lines().size(), size_t(27));
            QVERIFY(
                QString::fromStdString(about->aboutText()->lines()[24]).endsWith("Current Quarter='2.3'"));
            QTest::keyClick(about->focusWidget(), Qt::Key_Tab);
            QCOMPARE(about->focusWidget(), about->okButton());
        }
        // Return on OK closes the box; so does Escape.
        QTest::keyClick(w.aboutForm()->focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!w.aboutForm());
        w.aboutAction()->trigger();
        test::Settle();
        QVERIFY(QTest::qWaitForWindowActive(w.aboutForm()));
        QTRY_VERIFY(w.aboutForm()->focusWidget());
        QTest::keyClick(w.aboutForm()->focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!w.aboutForm());
        // OK has its access key, Alt+O, wherever the box's focus is.
        w.aboutAction()->trigger();
        test::Settle();
        QVERIFY(QTest::qWaitForWindowActive(w.aboutForm()));
        w.aboutForm()->icon()->setFocus(Qt::TabFocusReason);
        test::WaitPastDoubleClickInterval();
        QTest::keyClick(w.aboutForm()->windowHandle(), Qt::Key_O, Qt::AltModifier);
        QTRY_VERIFY(!w.aboutForm());
    }

    void exitEndsTheProgram() {
        test::UiProgram p;
        test::WriteGame(p, 7, 0);
        TlxMain w(*p.gs, &p.profile);
        int exits = 0;
        w.setExitHandler([&] { ++exits; });
        w.main(test::QuickStart());
        test::Settle();
        Click(w.exitButton());
        QCOMPARE(exits, 1);
    }

    // Tab through the period box past what the program wrote there leaves the status line (the
    // start-up notes) as it stands; a label typed there is checked as the focus leaves. Alt+I
    // brings the keyboard to the box.
    void tabThroughThePeriodBoxKeepsTheStatusLine() {
        test::UiProgram p;
        test::WriteGame(p, 0, 0);
        TlxMain w(*p.gs, &p.profile);
        w.main(test::QuickStart());
        test::Settle();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.newGameButton()));
        const QString period = w.periodBox()->text();
        const QString notes =
            w.statusLine()->toolTip().isEmpty() ? w.statusLine()->text() : w.statusLine()->toolTip();
        QSignalSpy spy(&w, &TlxMain::statusShown);
        QTest::keyClick(w.windowHandle(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.periodBox()));
        QTest::keyClick(w.windowHandle(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.gameList()));
        QVERIFY2(spy.isEmpty(), qPrintable(spy.isEmpty() ? QString() : spy.last().at(0).toString()));
        QCOMPARE(w.periodBox()->text(), period);
        const QString shown =
            w.statusLine()->toolTip().isEmpty() ? w.statusLine()->text() : w.statusLine()->toolTip();
        QCOMPARE(shown, notes);
        // Alt+I, the period label's access key, brings the keyboard to the box; the same label
        // typed anew is checked as the focus leaves.
        QTest::keyClick(w.windowHandle(), Qt::Key_I, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.periodBox()));
        QTest::keyClicks(w.periodBox(), period);
        QTest::keyClick(w.windowHandle(), Qt::Key_Tab);
        QVERIFY(!spy.isEmpty());
        QVERIFY2(spy.last().at(0).toString().contains(period), qPrintable(spy.last().at(0).toString()));
    }

    // Tab goes in the program's own order: New Game, the period box, the game list, Run, Print,
    // Exit, Set Options, Decisions, and round again.
    void tabFollowsTheProgramsOrder() {
        test::UiProgram p;
        test::WriteGame(p, 7, 7);
        TlxMain w(*p.gs, &p.profile);
        w.main(test::QuickStart());
        test::Settle();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.newGameButton()));
        Click(w.runButton());  // Print Reports takes part once a run was made
        w.newGameButton()->setFocus();
        const QList<QWidget*> order = {w.periodBox(),      w.gameList(),     w.runButton(),
                                       w.printButton(),    w.exitButton(),   w.optionsButton(),
                                       w.decisionButton(), w.newGameButton()};
        for (QWidget* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    // A command started by a key leaves the focus where it was: a run by Alt+C from the period
    // box or by the Run menu; a run by Space on the Run button moves it on to Print Reports. A
    // Space typed next never reaches Exit.
    void aKeyboardRunLeavesTheFocusWhereItWas() {
        test::UiProgram p;
        test::WriteGame(p, 7, 10);
        TlxMain w(*p.gs, &p.profile);
        int exits = 0;
        w.setExitHandler([&] { ++exits; });
        w.main(test::QuickStart());
        test::Settle();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const struct {
            const char* route;
            QWidget* from;
            std::function<void()> run;
        } routes[] = {
            {"Alt+C", w.periodBox(), [&] { QTest::keyClick(w.windowHandle(), Qt::Key_C, Qt::AltModifier); }},
            {"Run menu", w.periodBox(),
             [&] {
                 QTest::keyClick(w.windowHandle(), Qt::Key_R, Qt::AltModifier);
                 QTRY_VERIFY(QApplication::activePopupWidget());
                 QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_F);
             }},
            {"Space on Run", w.runButton(), [&] { QTest::keyClick(w.windowHandle(), Qt::Key_Space); }},
            {"Return on Run", w.runButton(), [&] { QTest::keyClick(w.windowHandle(), Qt::Key_Return); }},
        };
        // A run started on its own button moves the focus on to Print Reports, the next step.
        auto after = [&](const QWidget* from) -> QWidget* {
            return from == w.runButton() ? static_cast<QWidget*>(w.printButton())
                                         : const_cast<QWidget*>(from);
        };
        QString shown = w.periodBox()->text();
        for (const auto& r : routes) {
            test::WaitPastDoubleClickInterval();  // each route's key is a press of its own
            r.from->setFocus(Qt::TabFocusReason);
            r.run();
            QTRY_VERIFY2(w.statusLine()->text().startsWith("Finished Running Cycle " + shown), r.route);
            QVERIFY2(w.periodBox()->text() != shown, r.route);
            shown = w.periodBox()->text();
            // The window's focus (the offscreen platform gives the window back its activation
            // after a menu only with the next event).
            QCOMPARE(w.focusWidget(), after(r.from));
            test::WaitPastDoubleClickInterval();
            QTest::keyClick(w.windowHandle(), Qt::Key_Space);
            QCOMPARE(exits, 0);
        }
    }

    // Keys typed while a run works wait, and act after it in the order typed, save the repeat of
    // the Space that started the run: a second Space typed on Run while it runs does not run again,
    // while Alt+P or Return typed meanwhile opens the report dialog once the run ended (Return on
    // Print Reports, where the run moved the focus). A Space after the run runs again.
    void keysTypedDuringARunActAfterIt() {
        const struct {
            const char* what;
            QList<std::pair<Qt::Key, Qt::KeyboardModifiers>> typed;
            int opened;
        } cases[] = {
            {"Space", {{Qt::Key_Space, Qt::NoModifier}}, 0},
            {"Alt+P", {{Qt::Key_P, Qt::AltModifier}}, 1},
            {"Space, Alt+P", {{Qt::Key_Space, Qt::NoModifier}, {Qt::Key_P, Qt::AltModifier}}, 1},
            {"Return", {{Qt::Key_Return, Qt::NoModifier}}, 1},
        };
        for (const auto& c : cases) {
            test::UiProgram p;
            test::WriteGame(p, 7, 9);
            TlxMain w(*p.gs, &p.profile);
            int opened = 0;
            w.setReportOpener([&](GameState&, QWidget*, std::function<void()> closed) {
                ++opened;
                closed();
            });
            w.main(test::QuickStart());
            test::Settle();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            // The input waits while the run works.
            auto working = [&] { return w.commands().Running(); };
            test::HeldInput held(working);
            bool typedDuringRun = false;
            QTimer during;
            during.setInterval(0);
            QObject::connect(&during, &QTimer::timeout, [&] {
                if (!working()) return;
                during.stop();
                // Typed late in a run that outlasts the double-click interval, as on a loaded
                // machine: what holds the repeat back is that it was typed before the run ended.
                QThread::msleep(static_cast<unsigned long>(QApplication::doubleClickInterval()) + 100);
                for (const auto& [key, modifiers] : c.typed) test::TypeOn(w.windowHandle(), key, modifiers);
                typedDuringRun = true;
            });
            w.runButton()->setFocus(Qt::TabFocusReason);
            test::WaitPastDoubleClickInterval();  // the Space is a press of its own
            during.start();
            QTest::keyClick(w.windowHandle(), Qt::Key_Space);
            QVERIFY2(typedDuringRun, c.what);
            QVERIFY2(held.WaitUntilHandedOn(), c.what);
            // One quarter ran.
            QVERIFY2(!w.statusLine()->text().startsWith("Run Failed"), c.what);
            QCOMPARE(w.periodBox()->text(), QString("2.4"));
            QCOMPARE(p.Key("DATA01", "CurrentCycle"), std::string("8"));
            QVERIFY2(opened == c.opened, c.what);
        }
        test::UiProgram p;
        test::WriteGame(p, 7, 9);
        TlxMain w(*p.gs, &p.profile);
        w.main(test::QuickStart());
        test::Settle();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.runButton()->setFocus(Qt::TabFocusReason);
        test::WaitPastDoubleClickInterval();
        QTest::keyClick(w.windowHandle(), Qt::Key_Space);
        QCOMPARE(w.periodBox()->text(), QString("2.4"));
        test::WaitPastDoubleClickInterval();
        w.runButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.windowHandle(), Qt::Key_Space);
        QCOMPARE(w.periodBox()->text(), QString("3.1"));
    }

    // Space typed twice on Run A Cycle, through the window as the window system delivers keys,
    // the second after the quick run ended, runs one quarter: the run moved the focus on to Print
    // Reports, where the second Space, the other half of the double tap, does nothing. A failed
    // run leaves the focus on Run.
    void aDoubleTapOnRunRunsOneQuarter() {
        test::UiProgram p;
        test::WriteGame(p, 7, 8);  // 2.3 and 2.4 could both run
        TlxMain w(*p.gs, &p.profile);
        int opened = 0;
        w.setReportOpener([&](GameState&, QWidget*, std::function<void()> closed) {
            ++opened;
            closed();
        });
        w.main(test::QuickStart());
        test::Settle();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.runButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.windowHandle(), Qt::Key_Space);
        QCOMPARE(w.statusLine()->text(), QString("Finished Running Cycle 2.3"));
        {
            const test::LongDoubleClickInterval slowBuild;
            QTest::keyClick(w.windowHandle(), Qt::Key_Space, Qt::NoModifier, 30);
        }
        QCOMPARE(w.periodBox()->text(), QString("2.4"));
        QCOMPARE(p.Key("DATA01", "CurrentCycle"), std::string("8"));
        QCOMPARE(opened, 0);
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(w.printButton()));
        // Run again from the button, a Space at a time: 2.4 runs; 3.1 has no decisions, so its
        // run fails and the focus stays on Run, with Print Reports off.
        test::WaitPastDoubleClickInterval();
        w.runButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.windowHandle(), Qt::Key_Space);
        QCOMPARE(w.periodBox()->text(), QString("3.1"));
        test::WaitPastDoubleClickInterval();
        w.runButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.windowHandle(), Qt::Key_Space);
        QVERIFY2(w.statusLine()->text().startsWith("Run Failed"), qPrintable(w.statusLine()->text()));
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(w.runButton()));
    }

    // A double-click on Run A Cycle, or its access key typed twice, runs one quarter: the second
    // press is the other half of one gesture (a second run, of a quarter whose decisions are not
    // in yet, would fail, say so over the good run and turn Print Reports off). The same press
    // made after the double-click interval runs the next quarter.
    void aDoubleClickOrDoubleTapOnRunRunsOneQuarter() {
        for (const bool mouse : {true, false}) {
            const char* route = mouse ? "double-click" : "Alt+C twice";
            test::UiProgram p;
            test::WriteGame(p, 7, 8);  // 2.3 and 2.4 could both run
            TlxMain w(*p.gs, &p.profile);
            w.main(test::QuickStart());
            test::Settle();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            if (mouse) {
                test::DoubleClick(w.runButton());
            } else {
                QTest::keyClick(w.windowHandle(), Qt::Key_C, Qt::AltModifier);
                // An access key clicks a moment later.
                QTRY_COMPARE(w.statusLine()->text(), QString("Finished Running Cycle 2.3"));
                const test::LongDoubleClickInterval slowBuild;
                QTest::keyClick(w.windowHandle(), Qt::Key_C, Qt::AltModifier);
                QTest::qWait(300);
            }
            QVERIFY2(w.statusLine()->text() == "Finished Running Cycle 2.3", route);
            QCOMPARE(w.periodBox()->text(), QString("2.4"));
            QCOMPARE(p.Key("DATA01", "CurrentCycle"), std::string("8"));
            QVERIFY(w.printButton()->isEnabled());
            if (mouse) {
                test::ClickOnWindow(w.runButton());
            } else {
                test::WaitPastDoubleClickInterval();
                QTest::keyClick(w.windowHandle(), Qt::Key_C, Qt::AltModifier);
            }
            QTRY_COMPARE(w.statusLine()->text(), QString("Finished Running Cycle 2.4"));
            QCOMPARE(w.periodBox()->text(), QString("3.1"));
        }
    }

    // A key typed twice at once, the second on the page the first one led to, is that page's
    // command there: Alt+P typed twice opens the report dialog and prints (its Print takes Alt+P
    // too); Alt+C typed twice in the report dialog closes it and runs the next quarter on the main
    // window (its Run takes Alt+C too), which has no decisions and fails.
    void aSecondPressOnAnotherPageIsThatPagesCommand() {
        test::UiProgram p;
        test::WriteGame(p, 7, 7);
        WritePrivateProfileString("DATA", "PRINTER", "PDF File", p.Ini());
        TlxMain w(*p.gs, &p.profile);
        RegistryStore registry;
        std::function<void(ReportDialog&)> inDialog;
        int opened = 0;
        w.setReportOpener([&](GameState& gs, QWidget* parent, std::function<void()> closed) {
            ++opened;
            auto* poll = new QTimer;
            poll->setInterval(10);
            QObject::connect(poll, &QTimer::timeout, [&, poll] {
                auto* d = qobject_cast<ReportDialog*>(test::ShownPage());
                if (!d || !d->isActiveWindow()) return;
                poll->stop();
                poll->deleteLater();
                inDialog(*d);
            });
            poll->start();
            ShowReportDialogAndPrint(parent, gs, &p.profile, &registry, nullptr, closed);
        });
        w.main(test::QuickStart());
        test::Settle();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        Click(w.runButton());
        QCOMPARE(w.statusLine()->text(), QString("Finished Running Cycle 2.3"));
        const QString pdf = p.dir.path() + "/New Game 01 Bank 1 Quarter 2-3.pdf";

        bool asked = false;
        inDialog = [&](ReportDialog& d) {
            QTest::keyClick(d.windowHandle(), Qt::Key_P, Qt::AltModifier);
            QTest::qWait(300);
            asked = true;
            d.Exit();
        };
        {
            const test::LongDoubleClickInterval slowBuild;
            QTest::keyClick(w.windowHandle(), Qt::Key_P, Qt::AltModifier);
            QTRY_VERIFY(asked);
        }
        QCOMPARE(opened, 1);
        QVERIFY2(QFileInfo::exists(pdf), "the second Alt+P printed nothing");

        test::WaitPastDoubleClickInterval();
        asked = false;
        inDialog = [&](ReportDialog& d) {
            QTest::keyClick(d.windowHandle(), Qt::Key_C, Qt::AltModifier);
            asked = true;
        };
        {
            const test::LongDoubleClickInterval slowBuild;
            Click(w.printButton());
            QTRY_VERIFY(asked && w.isVisible());
            QTest::keyClick(w.windowHandle(), Qt::Key_C, Qt::AltModifier);
            QTest::qWait(300);
        }
        QCOMPARE(opened, 2);
        QVERIFY2(w.statusLine()->text().startsWith("Run Failed, incomplete decisions"),
                 qPrintable(w.statusLine()->text()));
        QCOMPARE(w.periodBox()->text(), QString("2.4"));
        QCOMPARE(p.Key("DATA01", "CurrentCycle"), std::string("8"));
    }

    // Space typed twice on the About box's OK closes the box and does nothing in the main window
    // behind it, where Run A Cycle holds the focus. Typed later, it runs.
    void aDoubleTapOnTheAboutBoxOnlyClosesIt() {
        test::UiProgram p;
        test::WriteGame(p, 7, 8);
        TlxMain w(*p.gs, &p.profile);
        w.main(test::QuickStart());
        test::Settle();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.runButton()->setFocus(Qt::TabFocusReason);
        const QString status = w.statusLine()->text();
        w.aboutAction()->trigger();
        test::Settle();
        QPointer<AboutForm> about = w.aboutForm();
        QVERIFY(QTest::qWaitForWindowActive(about));
        QTest::keyClick(about->windowHandle(), Qt::Key_Space);
        QTRY_VERIFY(!about || !about->isVisible());
        {
            const test::LongDoubleClickInterval slowBuild;
            QTest::keyClick(w.windowHandle(), Qt::Key_Space);
            QTest::qWait(50);
        }
        QCOMPARE(w.statusLine()->text(), status);
        QCOMPARE(w.periodBox()->text(), QString("2.3"));
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(w.runButton()));
        test::WaitPastDoubleClickInterval();
        QTest::keyClick(w.windowHandle(), Qt::Key_Space);
        QCOMPARE(w.statusLine()->text(), QString("Finished Running Cycle 2.3"));
    }

    // Space typed twice on the decision form's Save and Return saves and closes the form once: the
    // second Space, on the main window's page where Enter Decisions holds the focus again, is the
    // teacher's finger and does not open the form anew.
    void aDoubleTapOnSaveAndReturnClosesTheFormOnce() {
        test::UiProgram p;
        test::WriteGame(p, 7, 7);
        TlxMain w(*p.gs, &p.profile);
        int forms = 0;
        bool closed = false;
        const test::OnPage onPage([&](QDialog& d) {
            if (!qobject_cast<DecForm*>(&d) || ++forms > 1) return;
            d.show();
            if (!QTest::qWaitForWindowActive(&d)) return;
            for (QPushButton* b : d.findChildren<QPushButton*>())
                if (b->text() == "Save and &Return") b->setFocus(Qt::TabFocusReason);
            // The program deletes the form once it has closed, which a wait may carry out.
            const QPointer<QDialog> form(&d);
            QTest::keyClick(d.windowHandle(), Qt::Key_Space);
            for (int i = 0; i < 100 && form && form->isVisible(); ++i) QTest::qWait(10);
            closed = !form || !form->isVisible();
        });
        w.main(test::QuickStart());
        test::Settle();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.decisionButton()->setFocus(Qt::TabFocusReason);
        test::WaitPastDoubleClickInterval();  // the form's Space is a press of its own
        w.decisionsAction()->trigger();
        test::Settle();
        QVERIFY(closed);
        {
            const test::LongDoubleClickInterval slowBuild;
            QTest::keyClick(w.windowHandle(), Qt::Key_Space);
            QTest::qWait(50);
        }
        QCOMPARE(forms, 1);
        QVERIFY(test::Settle());
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(w.decisionButton()));
    }

    // Space typed twice on Enter Decisions opens the form once, and the second Space, the other
    // half of the double tap, types nothing there: the form's Cycle box, which has the focus with
    // its quarter selected, keeps the quarter.
    void aDoubleTapOnEnterDecisionsTypesNothingIntoTheForm() {
        test::UiProgram p;
        test::WriteGame(p, 7, 7);
        TlxMain w(*p.gs, &p.profile);
        int forms = 0;
        QString focus;
        bool typed = true;
        const test::OnPage onPage([&](QDialog& d) {
            auto* form = qobject_cast<DecForm*>(&d);
            if (!form || ++forms > 1) return;
            {
                const test::LongDoubleClickInterval slowBuild;
                QTest::keyClick(d.windowHandle(), Qt::Key_Space);
            }
            auto* box = qobject_cast<QLineEdit*>(d.focusWidget());
            focus = box ? box->text() : QString("(the focus is on no box)");
            typed = box && box->isModified();
        });
        w.main(test::QuickStart());
        test::Settle();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.decisionButton()->setFocus(Qt::TabFocusReason);
        test::WaitPastDoubleClickInterval();  // the first Space is a press of its own
        QTest::keyClick(w.windowHandle(), Qt::Key_Space);
        QVERIFY(test::Settle());
        QCOMPARE(forms, 1);
        QCOMPARE(focus, QString("2.3"));
        QVERIFY(!typed);
    }

    // A page that a key puts into the window has the keyboard before that key's handling ends: a
    // key typed right behind it, already waiting as the page comes, goes to the page, not to the
    // page it replaced. Escape then brings the main window's page back with the keyboard where it
    // was, at once too.
    void aPageSwitchGivesTheKeyboardAtOnce() {
        const struct {
            const char* what;
            Qt::Key key;
        } cases[] = {
            {"Enter Decisions", Qt::Key_D}, {"Set Options", Qt::Key_O}, {"Print Reports", Qt::Key_P}};
        for (const auto& c : cases) {
            test::UiProgram p;
            test::WriteGame(p, 7, 9);
            TlxMain w(*p.gs, &p.profile);
            RegistryStore registry;
            w.setReportOpener([&](GameState& gs, QWidget* parent, std::function<void()> closed) {
                ShowReportDialogAndPrint(parent, gs, &p.profile, &registry, nullptr, closed);
            });
            w.main(test::QuickStart());
            test::Settle();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            if (c.key == Qt::Key_P) Click(w.runButton());  // the reports wait for a run
            QWidget* before = QApplication::focusWidget();
            QVERIFY2(before, c.what);
            test::WaitPastDoubleClickInterval();
            // Typed as the window system delivers it, with no event let through after it (as
            // QTest::keyClick would): whatever the switch left for later has not happened yet.
            test::TypeOn(w.windowHandle(), c.key, Qt::AltModifier);
            QWidget* page = test::ShownPage();
            QVERIFY2(page, c.what);
            QWidget* focus = QApplication::focusWidget();
            QVERIFY2(focus && page->isAncestorOf(focus),
                     qPrintable(QString(c.what) + ": the keyboard is on " +
                                (focus ? focus->metaObject()->className() : "nothing")));
            // Nor does a focus change left waiting in the event queue move it later.
            QTest::qWait(20);
            QVERIFY2(QApplication::focusWidget() == focus,
                     qPrintable(QString(c.what) + ": the keyboard moved on to " +
                                (QApplication::focusWidget()
                                     ? QApplication::focusWidget()->metaObject()->className()
                                     : "nothing")));
            test::TypeOn(w.windowHandle(), Qt::Key_Escape);
            QVERIFY2(!test::ShownPage(), c.what);
            QVERIFY2(QApplication::focusWidget() == before, c.what);
            QTest::qWait(20);
            QVERIFY2(QApplication::focusWidget() == before, c.what);
            test::Settle();
        }
    }

    // A command that turns off the control holding the focus leaves the focus on the period box
    // (on New Game when no game is chosen), never on the next control that is still on: after
    // Print Reports that is Exit, where a Space ends the program.
    void aCommandThatTurnsItsOwnControlOffLeavesTheFocusSafe() {
        const struct {
            const char* what;
            // Sets the scene, puts the focus on a control and returns it; run then starts a
            // command by key that turns that control off.
            std::function<QPushButton*(test::UiProgram&, TlxMain&)> focus;
            std::function<void(TlxMain&)> run;
            bool periodBoxOn;
        } cases[] = {
            {"a failed Run with the focus on Print Reports",
             [](test::UiProgram&, TlxMain& w) {
                 QTest::keyClick(w.windowHandle(), Qt::Key_C, Qt::AltModifier);  // 2.3 runs, 2.4 has none
                 [&] { QTRY_VERIFY(w.printButton()->isEnabled()); }();
                 return w.printButton();
             },
             [](TlxMain& w) { QTest::keyClick(w.windowHandle(), Qt::Key_C, Qt::AltModifier); }, true},
            {"a Run of a game removed by hand",
             [](test::UiProgram& p, TlxMain& w) {
                 std::ofstream(p.Ini(), std::ios::binary | std::ios::trunc) << "[Data02]\nName=Other\n";
                 return w.runButton();
             },
             [](TlxMain& w) { QTest::keyClick(w.windowHandle(), Qt::Key_C, Qt::AltModifier); }, false},
            {"Set Options of a game removed by hand",
             [](test::UiProgram& p, TlxMain& w) {
                 std::ofstream(p.Ini(), std::ios::binary | std::ios::trunc) << "[Data02]\nName=Other\n";
                 return w.optionsButton();
             },
             [](TlxMain& w) { QTest::keyClick(w.windowHandle(), Qt::Key_O, Qt::AltModifier); }, false},
        };
        for (const auto& c : cases) {
            test::UiProgram p;
            test::WriteGame(p, 7, 7);
            TlxMain w(*p.gs, &p.profile);
            int exits = 0;
            w.setExitHandler([&] { ++exits; });
            const test::OnPage closePages([](QDialog&) {});
            w.main(test::QuickStart());
            test::Settle();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QPushButton* from = c.focus(p, w);
            from->setFocus(Qt::TabFocusReason);
            test::WaitPastDoubleClickInterval();  // the command's key is a press of its own
            c.run(w);
            QTRY_VERIFY2(!from->isEnabled(), c.what);
            QWidget* safe = c.periodBoxOn ? static_cast<QWidget*>(w.periodBox()) : w.newGameButton();
            auto* button = qobject_cast<QPushButton*>(w.focusWidget());
            QVERIFY2(w.focusWidget() == safe, qPrintable(QString(c.what) + ": the focus is on " +
                                                         (button ? button->text() : "another control")));
            test::WaitPastDoubleClickInterval();
            QTest::keyClick(w.windowHandle(), Qt::Key_Space);
            QCOMPARE(exits, 0);
        }
    }

    // After a command, success or failure, one control looks focused, and it is the one that takes
    // the keys: a run that fails with the focus on New Game leaves it there, and the period box,
    // which the run passed the focus through as it turned the controls off, shows no selection and
    // no cursor.
    void oneControlLooksFocusedAfterACommand() {
        test::UiProgram p;
        test::WriteGame(p, 7, 6);  // 2.3 has no decisions: its run fails
        TlxMain w(*p.gs, &p.profile);
        w.main(test::QuickStart());
        test::Settle();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(w.newGameButton()));
        QLineEdit* box = w.periodBox();
        const QImage unfocused = box->grab().toImage();
        test::WaitPastDoubleClickInterval();
        QTest::keyClick(w.windowHandle(), Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY(w.statusLine()->text().startsWith("Run Failed"));
        QTest::qWait(50);  // what the run left to do once it returned
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(w.newGameButton()));
        QVERIFY(!box->hasSelectedText());
        QVERIFY2(box->grab().toImage() == unfocused, "the period box looks focused");
    }

    // With no game chosen (the chosen one was removed), Tab into the game list only brings the
    // keyboard there: the list's cursor goes to its first entry but chooses nothing, so merely
    // passing through reads no game and writes nothing. Space or an arrow chooses, as a click does.
    void tabIntoTheGameListChoosesNothing() {
        test::UiProgram p;
        test::WriteGame(p, 7, 7);
        TlxMain w(*p.gs, &p.profile);
        const test::OnPage closePages([](QDialog&) {});
        w.main(test::QuickStart());
        test::Settle();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const std::string others = "[Data02]\nName=Other\nInstructor=Dr Other\n[Data03]\nName=Third\n";
        std::ofstream(p.Ini(), std::ios::binary | std::ios::trunc) << others;
        QTest::keyClick(w.windowHandle(), Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY(!w.runButton()->isEnabled());
        QCOMPARE(w.gameList()->count(), 2);
        const QString status = w.statusLine()->text();
        w.newGameButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.newGameButton(), Qt::Key_Tab);
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(w.gameList()));
        QVERIFY(!w.runButton()->isEnabled());
        QCOMPARE(w.profLabel()->text(), QString());
        QCOMPARE(w.statusLine()->text(), status);
        QCOMPARE(p.Key("DATA02", "Printdate"),
                 std::string("(missing)"));  // choosing writes the flags it lacks
        QTest::keyClick(w.gameList(), Qt::Key_Space);
        QVERIFY(w.runButton()->isEnabled());
        QCOMPARE(w.profLabel()->text(), QString("Dr Other"));
        QTest::keyClick(w.gameList(), Qt::Key_Down);
        QCOMPARE(w.gameList()->currentRow(), 1);
        QCOMPARE(w.commands().View().selected, 1);
        QCOMPARE(w.profLabel()->text(), QString());  // Third names no instructor
    }

    // The game list shows the entry its cursor is on while the list has the focus, chosen or not,
    // as a frame that stands out from the entry (3 to 1 at least, as a focus mark needs); the frame
    // goes with the focus.
    void theGameListShowsItsCursor() {
        const struct {
            const char* what;
            bool chosen;
        } cases[] = {{"the chosen game", true}, {"a game not chosen", false}};
        for (const auto& c : cases) {
            test::UiProgram p;
            test::WriteGame(p, 7, 7);
            WritePrivateProfileString("Data02", "Name", "Second", p.Ini());
            WritePrivateProfileString("Data03", "Name", "Third", p.Ini());
            TlxMain w(*p.gs, &p.profile);
            const test::OnPage closePages([](QDialog&) {});
            w.main(test::QuickStart());
            test::Settle();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QListWidget* list = w.gameList();
            if (!c.chosen) {
                // The chosen game removed by hand: no game is chosen, and Tab into the list puts
                // its cursor on the first entry.
                std::ofstream(p.Ini(), std::ios::binary | std::ios::trunc)
                    << "[Data02]\nName=Second\n[Data03]\nName=Third\n";
                QTest::keyClick(w.windowHandle(), Qt::Key_C, Qt::AltModifier);
                QTRY_VERIFY(!w.runButton()->isEnabled());
            }
            w.newGameButton()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(w.windowHandle(), Qt::Key_Tab);
            if (w.focusWidget() != list)
                QTest::keyClick(w.windowHandle(), Qt::Key_Tab);  // past the period box
            QCOMPARE(w.focusWidget(), static_cast<QWidget*>(list));
            QCOMPARE(list->currentRow(), 0);
            QCOMPARE(list->item(0)->isSelected(), c.chosen);
            const double shown = EdgeContrast(list, 0);
            QVERIFY2(
                shown >= 3,
                qPrintable(
                    QString("%1: the cursor's entry stands out %2 to 1").arg(c.what).arg(shown, 0, 'f', 2)));
            if (const QString dir = qEnvironmentVariable("TLX_GRAB_DIR"); !dir.isEmpty())
                w.grab().save(dir + (c.chosen ? "/main_list_cursor_chosen.png" : "/main_list_cursor.png"));
            QTest::keyClick(w.windowHandle(), Qt::Key_Tab);
            QVERIFY(w.focusWidget() != list);
            QVERIFY2(EdgeContrast(list, 0) < 1.5, c.what);
        }
    }

    // A name with "<" or "&" shows as typed, never read as markup.
    void namesShowAsTyped() {
        test::UiProgram p;
        test::WriteGame(p, 7, 7);
        WritePrivateProfileString("Data01", "Instructor", "<b>Dr</b> & <i>Co</i>", p.Ini());
        WritePrivateProfileString("Data01", "Course", "\"A\" & <B>", p.Ini());
        TlxMain w(*p.gs, &p.profile);
        w.main(test::QuickStart());
        test::Settle();
        QCOMPARE(w.profLabel()->text(), QString("<b>Dr</b> & <i>Co</i>"));
        QCOMPARE(w.courseLabel()->text(), QString("\"A\" & <B>"));
        for (QLabel* l : {w.profLabel(), w.asstLabel(), w.courseLabel(), w.sectLabel(), w.statusLine()})
            QCOMPARE(l->textFormat(), Qt::PlainText);
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
