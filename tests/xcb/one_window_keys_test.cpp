// A fast typist in the one window: keys typed through the X server (xdotool) a millisecond apart,
// or 20 ms apart beside busy processes that load every processor, while pages open and close and
// questions are answered, under a window manager (with_xvfb.sh starts openbox). Each key acts
// where the teacher typed it, in the order typed: the values saved are those typed, whole. Every
// row starts from a game and a window of its own and waits for its last key to have acted.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStringList>
#include <QThread>
#include <QtTest/QtTest>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "commands/game_state.h"
#include "double_press.h"
#include "pages.h"
#include "ui/dec_form.h"
#include "x_program.h"
#include "x_typist.h"

using namespace tlx;

namespace {

constexpr int kKeysLimitMs = 30000;

QStringList Repeat(const QString& key, int times) {
    QStringList keys;
    for (int i = 0; i < times; ++i) keys << key;
    return keys;
}

// The keys of a number, as xdotool names them.
QStringList Digits(const QString& number) {
    QStringList keys;
    for (QChar c : number) keys << (c == '.' ? QString("period") : QString(c));
    return keys;
}

}  // namespace

class OneWindowKeysTest : public QObject {
    Q_OBJECT

    // The values the decision form shows for bank 1 at the quarter of the game, read afresh from
    // the file: the prime rate, and the value Tab reaches after it.
    static QStringList SavedValues(GameState& gs) {
        ui::DecForm f(gs);
        int next = 3;
        while (next < 200 && f.valueBox(next)->focusPolicy() == Qt::NoFocus) ++next;
        return {f.valueBox(2)->text(), f.valueBox(next)->text()};
    }

    // Types the keys into the window, apart ms apart, once the window shows the main page with
    // the keyboard, and waits until the release of the last key has acted (the same key typed
    // earlier as well is the last only at its last release).
    static bool TypeAndWait(const QStringList& keys, int apart, Qt::Key last) {
        return TypeAndWait(test::KeysApart(apart, keys), last, int(keys.count(keys.last())));
    }

    // The same for a run of xdotool commands (keys, and what the teacher does between them), whose
    // last key is released the given number of times in all; then() runs as its last release has
    // acted, before a page left open is closed. The program is busy while they are typed where
    // asked: it takes them all at once after.
    static bool TypeAndWait(const QStringList& commands, Qt::Key last, int lastTimes,
                            const std::function<void()>& then = {}, bool whileBusy = false) {
        bool acted = false;
        const test::OnRelease afterLast(
            last,
            [&] {
                acted = true;
                if (then) then();
            },
            lastTimes);
        if (whileBusy)
            test::XdotoolWhileBusy(commands);
        else
            test::Xdotool(commands);
        if (QTest::currentTestFailed()) return false;
        const bool inTime = test::WaitAsTheProgram([&] { return acted; }, kKeysLimitMs);
        // A page or a question left open by lost keys is closed, so that the test ends.
        for (int i = 0; i < 5; ++i) {
            if (QMessageBox* question = test::ShownQuestion()) question->done(QMessageBox::Cancel);
            if (auto* page = qobject_cast<QDialog*>(test::ShownPage()))
                page->QDialog::done(QDialog::Rejected);
            QTest::qWait(20);
        }
        return inTime;
    }

    // A row's program on a game of its own at 2.2 (decided through the quarter given), started,
    // with a Run clicked first where asked; then the row's busy loops start, beside which the
    // keys are typed apart ms apart.
    struct Row : test::XProgram {
        explicit Row(int decidedThrough, bool run = false) : XProgram(6, decidedThrough) {
            Start();
            if (run) RunOnce();
            load.emplace(busy);
        }
        const int apart = *static_cast<int*>(QTest::qData("apart", QMetaType::Int));
        const int busy = *static_cast<int*>(QTest::qData("busy", QMetaType::Int));
        std::optional<test::BusyLoops> load;
    };

    // The cases of the one window's rules (a restore, a press on another page, the focus after a
    // page closes, a question's text, a menu's last key), each a few times at each pace.
    void FewRows() {
        QTest::addColumn<int>("apart");
        QTest::addColumn<int>("busy");
        for (int round = 1; round <= test::Rounds(3); ++round) {
            QTest::addRow("1 ms, round %d", round) << 1 << 0;
            QTest::addRow("20 ms beside eight busy loops, round %d", round) << 20 << 8;
        }
    }

    void Rows() {
        QTest::addColumn<int>("apart");
        QTest::addColumn<int>("busy");
        for (int round = 1; round <= test::Rounds(10); ++round) {
            QTest::addRow("1 ms, round %d", round) << 1 << 0;
            QTest::addRow("20 ms beside eight busy loops, round %d", round) << 20 << 8;
        }
    }

  private slots:
    void initTestCase() { test::RequireXServerAndXdotool(); }

    void init() { test::ForgetEarlierPresses(); }

    // In the form: the prime rate typed, Escape asks to save it, "s" saves and closes the form,
    // Alt+D opens it again at once, the next value typed and Alt+R saves and returns. Both values
    // are saved whole.
    void aSaveAnsweredByKeyAndTheFormOpenedAgain_data() { Rows(); }
    void aSaveAnsweredByKeyAndTheFormOpenedAgain() {
        Row x(0);
        const QStringList keys = QStringList{"alt+d"} + Repeat("Tab", 5) + Digits("10.31") +
                                 QStringList{"Escape", "s", "alt+d"} + Repeat("Tab", 6) + Digits("11.06") +
                                 QStringList{"Return", "alt+r"};
        QVERIFY2(TypeAndWait(keys, x.apart, Qt::Key_R), "the Alt+R typed last never acted");
        QVERIFY2(x.w.mainPage()->isVisible(), "the form was left open");
        QCOMPARE(SavedValues(*x.p.gs), (QStringList{"10.31", "11.06"}));
    }

    // Escape closes the form, Alt+D opens it again at once: the quarter typed goes to its Cycle
    // box, the rate to the prime rate of that quarter, and Alt+R saves it.
    void escapeThenTheFormAgainAtOnce_data() { Rows(); }
    void escapeThenTheFormAgainAtOnce() {
        Row x(0);
        const QStringList keys = QStringList{"alt+d", "Escape", "alt+d"} + Digits("2.3") + Repeat("Tab", 5) +
                                 Digits("10.77") + QStringList{"Return", "alt+r"};
        QVERIFY2(TypeAndWait(keys, x.apart, Qt::Key_R), "the Alt+R typed last never acted");
        QVERIFY2(x.w.mainPage()->isVisible(), "the form was left open");
        QCOMPARE(x.w.periodBox()->text(), QString("2.3"));
        QCOMPARE(SavedValues(*x.p.gs).front(), QString("10.77"));
    }

    // From the main window through the form and back, the options and back, a Run, and the
    // report dialog with a print: every key typed ahead acts on the page it was meant for.
    void typedAheadThroughEveryPage_data() { Rows(); }
    void typedAheadThroughEveryPage() {
        Row x(6);
        // The form: the prime rate, saved on return. The options: to the next tab and back out
        // with Escape (nothing changed). Alt+C runs 2.2; Alt+P opens the reports, where 1 is the
        // copies of the first cell, Alt+P prints and Alt+C closes: the main window's line then
        // tells the print.
        const QStringList keys = QStringList{"alt+d"} + Repeat("Tab", 5) + Digits("9.95") +
                                 QStringList{"Return", "alt+r", "alt+o", "Right", "Escape",
                                             "alt+c",  "alt+p", "1",     "alt+p", "alt+c"};
        QVERIFY2(TypeAndWait(keys, x.apart, Qt::Key_C), "the Alt+C typed last never acted");
        QVERIFY2(x.w.mainPage()->isVisible(), "a page was left open");
        QCOMPARE(x.reportsOpened, 1);
        // The print printed: the first cell's one copy, the one document.
        QCOMPARE(int(x.device.documents.size()), 1);
        QVERIFY2(x.w.statusLine()->text().startsWith("Finished Running Reports"),
                 qPrintable(x.w.statusLine()->text()));
        x.p.gs->model.gcurrentcycle = 6;
        QCOMPARE(SavedValues(*x.p.gs).front(), QString("9.95"));
    }

    // In the reports, Reset clears every box and Print then finds nothing to print: the notice
    // that says so is answered by Return, and the keys typed at once after it are the page's: a
    // copy typed into the first box, printed, and the page closed.
    void keysAfterANoticeReachThePageBeneath_data() { Rows(); }
    void keysAfterANoticeReachThePageBeneath() {
        const test::PanelsShown notices;
        Row x(6, true);
        const QStringList keys{"alt+p", "alt+r", "alt+p", "Return", "1", "alt+p", "alt+c"};
        QVERIFY2(TypeAndWait(keys, x.apart, Qt::Key_C), "the Alt+C typed last never acted");
        QCOMPARE(notices.texts.size(), 1);
        QVERIFY2(x.w.mainPage()->isVisible(), "a page was left open");
        QCOMPARE(int(x.device.documents.size()), 1);
        QVERIFY2(x.w.statusLine()->text().startsWith("Finished Running Reports"),
                 qPrintable(x.w.statusLine()->text()));
    }

    // A restore in the middle of typing, on each page: the window made an icon and brought back
    // between two keys. The keys typed after it go where they were headed, as if nothing had come
    // between: the page keeps its focus and its tab.

    // The form: the prime rate typed, the window restored, Return to the next value, which is
    // typed too, and Alt+R saves both.
    void aRestoreWhileTypingTheFormKeepsItsPlace_data() { FewRows(); }
    void aRestoreWhileTypingTheFormKeepsItsPlace() {
        Row x(0);
        test::Xdotool(test::KeysApart(x.apart, QStringList{"alt+d"} + Repeat("Tab", 5) + Digits("10.31")));
        test::MinimiseAndRestore(x.w);
        if (QTest::currentTestFailed()) return;
        const QStringList keys = QStringList{"Return"} + Digits("11.06") + QStringList{"Return", "alt+r"};
        QVERIFY2(TypeAndWait(keys, x.apart, Qt::Key_R), "the Alt+R typed last never acted");
        QVERIFY2(x.w.mainPage()->isVisible(), "the form was left open");
        QCOMPARE(SavedValues(*x.p.gs), (QStringList{"10.31", "11.06"}));
    }

    // The options, moved on to the Bank Names tab, restored: Tab goes to the first bank's name,
    // which the name typed replaces, and Alt+S saves it.
    void aRestoreOnALaterTabOfTheOptionsKeepsTheTab_data() { FewRows(); }
    void aRestoreOnALaterTabOfTheOptionsKeepsTheTab() {
        Row x(0);
        test::Xdotool(test::KeysApart(x.apart, {"alt+o", "Left"}));
        test::MinimiseAndRestore(x.w);
        if (QTest::currentTestFailed()) return;
        QVERIFY2(TypeAndWait({"Tab", "z", "e", "t", "a", "alt+s"}, x.apart, Qt::Key_S),
                 "the Alt+S typed last never acted");
        QVERIFY2(x.w.mainPage()->isVisible(), "the options were left open");
        QCOMPARE(x.p.Key("Data01", "Bank1"), std::string("zeta"));
    }

    // The reports after a Run, the grid's cursor moved on to the second page's box, restored: the
    // copies typed go into that box.
    void aRestoreOnTheReportsKeepsTheCursor_data() { FewRows(); }
    void aRestoreOnTheReportsKeepsTheCursor() {
        Row x(6, true);
        QString cells;
        test::Xdotool(test::KeysApart(x.apart, {"alt+p", "Right"}));
        test::MinimiseAndRestore(x.w);
        if (QTest::currentTestFailed()) return;
        QVERIFY2(TypeAndWait(test::KeysApart(x.apart, {"3", "Return"}), Qt::Key_Return, 1,
                             [&] {
                                 QWidget* page = test::ShownPage();
                                 auto* first = page ? page->findChild<QLabel*>("vis_0") : nullptr;
                                 auto* second = page ? page->findChild<QLabel*>("vis_1") : nullptr;
                                 cells = first && second ? first->text() + " " + second->text()
                                                         : QString("(no reports page)");
                             }),
                 "the Return typed last never acted");
        QCOMPARE(cells, QString("1 3"));
    }

    // After a Run, Alt+P opens the reports and Alt+P typed at once after it, 0.1 s later, is the
    // reports' Print: it prints, whatever the double-click interval, and Alt+C closes the page.
    void printReportsThenPrintAtOnce_data() { FewRows(); }
    void printReportsThenPrintAtOnce() {
        Row x(6);
        const QStringList commands = test::KeysApart(x.apart, {"alt+c", "alt+p"}) +
                                     QStringList{"sleep", "0.1"} +
                                     test::KeysApart(x.apart, {"alt+p", "alt+c"});
        QVERIFY2(TypeAndWait(commands, Qt::Key_C, 2), "the Alt+C typed last never acted");
        QVERIFY2(x.w.mainPage()->isVisible(), "a page was left open");
        QCOMPARE(int(x.device.documents.size()), 1);
    }

    // A correction after a Run: Space on Run A Cycle runs 2.2 and moves the focus on to Print
    // Reports; the form, at 2.2 again, takes a new prime rate and Save and Return saves it, which
    // makes the prints stale and turns Print Reports off. The focus must not pass on to Exit: the
    // Return typed next leaves the program running.
    void aCorrectionSavedLeavesTheFocusOffExit_data() { FewRows(); }
    void aCorrectionSavedLeavesTheFocusOffExit() {
        Row x(6);
        int exits = 0;
        x.w.setExitHandler([&] { ++exits; });
        x.w.runButton()->setFocus(Qt::TabFocusReason);
        const QStringList keys = QStringList{"space", "alt+d"} + Digits("2.2") + Repeat("Tab", 5) +
                                 Digits("10.11") + QStringList{"alt+r", "Return"};
        QVERIFY2(TypeAndWait(keys, x.apart, Qt::Key_Return), "the Return typed last never acted");
        QVERIFY2(x.w.mainPage()->isVisible(), "the form was left open");
        QCOMPARE(exits, 0);
        QVERIFY(!x.w.printButton()->isEnabled());
        QVERIFY2(x.w.focusWidget() != x.w.exitButton(), "the focus is on Exit");
        x.p.gs->model.gcurrentcycle = 6;
        QCOMPARE(SavedValues(*x.p.gs).front(), QString("10.11"));
    }

    // A question panel answered by Return after Ctrl+A in its text: Escape on the form with a
    // rate typed asks whether to save it; a click into its text, Ctrl+A selects the text (to be
    // copied), and Return gives the default answer, Save.
    void aQuestionAnsweredByReturnAfterCtrlA_data() { FewRows(); }
    void aQuestionAnsweredByReturnAfterCtrlA() {
        Row x(0);
        test::Xdotool(test::KeysApart(
            x.apart, QStringList{"alt+d"} + Repeat("Tab", 5) + Digits("10.42") + QStringList{"Escape"}));
        QVERIFY(test::WaitAsTheProgram([] { return test::ShownQuestion() != nullptr; }, kKeysLimitMs));
        const auto* text = test::ShownQuestion()->findChild<QLabel*>("qt_msgbox_label");
        QVERIFY(text);
        const QPoint at = text->mapToGlobal(text->rect().center());
        const QStringList commands =
            QStringList{"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"} +
            test::KeysApart(x.apart, {"ctrl+a", "Return"});
        QVERIFY2(TypeAndWait(commands, Qt::Key_Return, 1), "the Return typed last never acted");
        QVERIFY2(x.w.mainPage()->isVisible(), "the form was left open");
        QCOMPARE(SavedValues(*x.p.gs).front(), QString("10.42"));
    }

    // The keys typed, apart ms apart, and a wait until the last of them, released the given
    // number of times in all, has acted; a page they opened stays open.
    static bool TypeIntoPage(const QStringList& keys, int apart, Qt::Key last, int lastTimes) {
        bool acted = false;
        const test::OnRelease afterLast(
            last, [&] { acted = true; }, lastTimes);
        test::Xdotool(test::KeysApart(apart, keys));
        return !QTest::currentTestFailed() && test::WaitAsTheProgram([&] { return acted; }, kKeysLimitMs);
    }

    // A correction in the form, opened from Enter Decisions (Space there, the focus coming back
    // to it) or by Alt+D (from the period box), and Save and Return pressed with a key tapped
    // twice: the form saves and closes once, the second tap does nothing on the main page, and the
    // Alt+C typed next runs the quarter.
    void aDoubleTapOnSaveAndReturnClosesTheFormOnce_data() {
        QTest::addColumn<QString>("opens");
        QTest::addColumn<QString>("tap");
        QTest::addColumn<int>("apart");
        QTest::addColumn<int>("busy");
        for (int round = 1; round <= test::Rounds(10); ++round)
            for (const QString opens : {"space", "alt+d"})
                for (const QString tap : {"space", "Return"}) {
                    const QString from = opens == "space" ? "Enter Decisions" : "Alt+D";
                    QTest::addRow("%s, %s twice, 1 ms, round %d", qPrintable(from), qPrintable(tap), round)
                        << opens << tap << 1 << 0;
                    QTest::addRow("%s, %s twice, 20 ms beside eight busy loops, round %d", qPrintable(from),
                                  qPrintable(tap), round)
                        << opens << tap << 20 << 8;
                }
    }
    void aDoubleTapOnSaveAndReturnClosesTheFormOnce() {
        QFETCH(QString, opens);
        QFETCH(QString, tap);
        Row x(6);
        if (opens == "space")
            x.w.decisionButton()->setFocus(Qt::TabFocusReason);
        else
            x.w.periodBox()->setFocus(Qt::TabFocusReason);
        QVERIFY2(TypeIntoPage(QStringList{opens} + Repeat("Tab", 5) + Digits("10.31"), x.apart, Qt::Key_1, 2),
                 "the correction typed into the form never acted");
        auto* form = qobject_cast<ui::DecForm*>(x.open.data());
        QVERIFY2(form, "the form did not open");
        form->saveAndReturnButton()->setFocus(Qt::TabFocusReason);
        const Qt::Key last = Qt::Key_C;
        QVERIFY2(TypeAndWait({tap, tap, "alt+c"}, x.apart, last), "the Alt+C typed last never acted");
        QVERIFY2(x.w.mainPage()->isVisible(), "a page was left open");
        QCOMPARE(x.opened, 1);
        QVERIFY2(x.w.statusLine()->text().startsWith("Finished Running Cycle"),
                 qPrintable(x.w.statusLine()->text()));
        x.p.gs->model.gcurrentcycle = 6;
        QCOMPARE(SavedValues(*x.p.gs).front(), QString("10.31"));
    }

    // The rows of a menu's keys: as typed at each pace (Rows), and typed on as the menu has the
    // keyboard while the program is busy, which then reads the keys after the menu's last all at
    // once, addressed to the menu, at 1, 20 and 200 ms apart.
    void MenuRows() {
        QTest::addColumn<int>("apart");
        QTest::addColumn<int>("busy");
        QTest::addColumn<bool>("held");
        for (int round = 1; round <= test::Rounds(10); ++round) {
            QTest::addRow("1 ms, round %d", round) << 1 << 0 << false;
            QTest::addRow("20 ms beside eight busy loops, round %d", round) << 20 << 8 << false;
            for (const int apart : {1, 20, 200})
                QTest::addRow("%d ms, the program busy as the menu closes, round %d", apart, round)
                    << apart << 0 << true;
        }
    }

    // Opens a menu by the keys, apart ms apart, and waits until the window system has given it the
    // keyboard: the keys typed next go to the menu.
    static bool OpenMenuWithTheKeyboard(const QStringList& keys, int apart) {
        const test::KeyboardGrabs grabs;
        test::Xdotool(test::KeysApart(apart, keys));
        return !QTest::currentTestFailed() &&
               test::WaitAsTheProgram([&] { return grabs.Took(QApplication::activePopupWidget()); },
                                      kKeysLimitMs);
    }

    // Types the keys that open a menu and those typed on after it, apart ms apart (held: the
    // program busy as the keys after the menu come), and waits until the last key has acted.
    static bool TypeThroughAMenuAndWait(const QStringList& menu, const QStringList& after, int apart,
                                        bool held, Qt::Key last) {
        if (!held) return TypeAndWait(test::KeysApart(apart, menu + after), last, 1);
        if (!OpenMenuWithTheKeyboard(menu, apart)) {
            qWarning("the menu never had the keyboard");
            return false;
        }
        return TypeAndWait(test::KeysApart(apart, after), last, 1, {}, true);
    }

    // From the period box, the Run menu opened by its access key and closed by Escape: the
    // keyboard is the period box's again, the quarter typed goes into it, and Alt+C runs to it.
    void escapeFromAMenuGivesTheKeyboardBack_data() { MenuRows(); }
    void escapeFromAMenuGivesTheKeyboardBack() {
        QFETCH(bool, held);
        Row x(6);
        x.w.periodBox()->setFocus(Qt::TabFocusReason);
        QVERIFY2(TypeThroughAMenuAndWait(
                     {"alt+r"}, QStringList{"Escape", "ctrl+a"} + Digits("2.1") + QStringList{"alt+c"},
                     x.apart, held, Qt::Key_C),
                 "the Alt+C typed last never acted");
        QCOMPARE(x.w.statusLine()->text(), QString("Finished Running Cycle 2.1"));
        QVERIFY2(x.w.focusWidget() == x.w.periodBox(), "the period box lost the keyboard");
    }

    // The period box's quarter selected by Ctrl+A, or a quarter half typed over it, a menu opened
    // by its access key and left by Escape, and the rest of the quarter typed: it replaces the
    // selection the menu's opening found (goes on after the half typed), at a millisecond apart as
    // at 200 ms, slower than the program takes the keys.
    void aQuarterTypedAfterAMenuReplacesTheSelection_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("apart");
        const struct {
            const char* before;
            const char* after;
        } typings[] = {{"ctrl+a", "2.4"}, {"ctrl+a 2 period", "4"}};
        for (int round = 1; round <= test::Rounds(3); ++round)
            for (const auto& t : typings)
                for (const char* menu : {"alt+r Escape", "alt+e Escape Escape"})
                    for (const int apart : {1, 200})
                        QTest::addRow("%s, %s, %s, %d ms, round %d", t.before, menu, t.after, apart, round)
                            << QString(t.before) << QString(menu) << QString(t.after) << apart;
    }
    void aQuarterTypedAfterAMenuReplacesTheSelection() {
        QFETCH(QString, before);
        QFETCH(QString, menu);
        QFETCH(QString, after);
        QFETCH(int, apart);
        test::XProgram x(6, 6);
        x.Start();
        x.w.periodBox()->setFocus(Qt::TabFocusReason);
        QCOMPARE(x.w.periodBox()->text(), QString("2.2"));
        std::optional<QString> typed;
        const test::OnRelease afterLast(Qt::Key_4, [&] { typed = test::FocusHolds(x.w); });
        test::Xdotool(test::KeysApart(apart, before.split(' ') + menu.split(' ') + Digits(after)));
        QVERIFY2(test::WaitAsTheProgram([&] { return typed.has_value(); }, kKeysLimitMs),
                 "the 4 typed last never acted");
        QCOMPARE(*typed, QString("2.4"));
    }

    // Space tapped twice on Enter Decisions, a millisecond apart or within the double-click
    // interval: the form opens once, and the second tap reaches none of its boxes (the quarter
    // selected in its Cycle box stays). A Shift typed after them, which acts on nothing, tells
    // that both have been handled.
    void aDoubleTapOnEnterDecisionsOpensTheFormOnce_data() {
        QTest::addColumn<int>("apart");
        for (int round = 1; round <= test::Rounds(5); ++round)
            for (const int apart : {1, 200}) QTest::addRow("%d ms, round %d", apart, round) << apart;
    }
    void aDoubleTapOnEnterDecisionsOpensTheFormOnce() {
        QFETCH(int, apart);
        test::XProgram x(6, 6);
        x.Start();
        x.w.decisionButton()->setFocus(Qt::TabFocusReason);
        std::optional<QString> focus;
        QStringList typedInto;
        const test::OnRelease afterLast(Qt::Key_Shift, [&] {
            auto* form = qobject_cast<ui::DecForm*>(x.open.data());
            focus = form ? test::FocusHolds(*form) : QString("(no form)");
            for (QLineEdit* box : form ? form->findChildren<QLineEdit*>() : QList<QLineEdit*>())
                if (box->isModified()) typedInto << box->text();
        });
        test::Xdotool(test::KeysApart(apart, {"space", "space", "shift"}));
        QVERIFY2(test::WaitAsTheProgram([&] { return focus.has_value(); }, kKeysLimitMs),
                 "the Shift typed last never acted");
        QCOMPARE(x.opened, 1);
        QCOMPARE(*focus, QString("2.2"));
        QVERIFY2(typedInto.isEmpty(), qPrintable("typed into a box: \"" + typedInto.join("\", \"") + "\""));
        if (x.open) x.open->QDialog::done(QDialog::Rejected);
    }

    // On the reports after a Run, File > Print from the keyboard, and Alt+C typed as the menu
    // closes: the print prints, and Alt+C closes the page after it.
    void aKeyTypedAsAMenuClosesReachesThePage_data() { Rows(); }
    void aKeyTypedAsAMenuClosesReachesThePage() {
        Row x(6, true);
        QVERIFY2(TypeAndWait({"alt+p", "alt+f", "p", "alt+c"}, x.apart, Qt::Key_C),
                 "the Alt+C typed last never acted");
        QCOMPARE(int(x.device.documents.size()), 1);
        QVERIFY2(x.w.mainPage()->isVisible(), "the reports were left open");
    }
};

QTEST_MAIN(OneWindowKeysTest)
#include "one_window_keys_test.moc"
