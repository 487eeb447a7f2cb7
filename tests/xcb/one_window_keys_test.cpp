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
#include <QStandardPaths>
#include <QStringList>
#include <QThread>
#include <QtTest/QtTest>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "commands/game_state.h"
#include "double_press.h"
#include "pages.h"
#include "platform/registry_store.h"
#include "printing/recording_device.h"
#include "reports/report_pages.h"
#include "ui/dec_form.h"
#include "ui/main_window.h"
#include "ui/page_stack.h"
#include "ui/report_dialog.h"
#include "ui_test_game.h"
#include "x_typist.h"

using namespace tlx;

namespace {

constexpr int kKeysLimitMs = 30000;

// Processes that keep every processor busy while they live, as other programs on a loaded
// machine do.
class BusyLoops {
  public:
    explicit BusyLoops(int count) {
        for (int i = 0; i < count; ++i) {
            auto process = std::make_unique<QProcess>();
            process->start("sh", {"-c", "while :; do :; done"});
            process->waitForStarted();
            loops_.push_back(std::move(process));
        }
    }
    ~BusyLoops() {
        for (auto& process : loops_) {
            process->kill();
            process->waitForFinished();
        }
    }
    BusyLoops(const BusyLoops&) = delete;
    BusyLoops& operator=(const BusyLoops&) = delete;

  private:
    std::vector<std::unique_ptr<QProcess>> loops_;
};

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
    static bool TypeAndWait(ui::TlxMain& w, const QStringList& keys, int apart, Qt::Key last) {
        return TypeAndWait(w, test::KeysApart(apart, keys), last, int(keys.count(keys.last())));
    }

    // The same for a run of xdotool commands (keys, and what the teacher does between them), whose
    // last key is released the given number of times in all; then() runs as its last release has
    // acted, before a page left open is closed.
    static bool TypeAndWait(ui::TlxMain& w, const QStringList& commands, Qt::Key last, int lastTimes,
                            const std::function<void()>& then = {}) {
        bool acted = false;
        const test::OnRelease afterLast(
            last,
            [&] {
                acted = true;
                if (then) then();
            },
            lastTimes);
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
        Q_UNUSED(w);
        return inTime;
    }

    static void Start(ui::TlxMain& w) {
        w.main(test::QuickStart());
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        test::Xdotool({"windowfocus", "--sync", QString::number(w.winId())});
        QVERIFY(QTest::qWaitForWindowActive(&w));
        test::WaitPastDoubleClickInterval();
    }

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
    void initTestCase() {
        QVERIFY2(QGuiApplication::platformName() == "xcb", "run with -platform xcb under an X server");
        QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is not installed");
    }

    void init() { test::ForgetEarlierPresses(); }

    // In the form: the prime rate typed, Escape asks to save it, "s" saves and closes the form,
    // Alt+D opens it again at once, the next value typed and Alt+R saves and returns. Both values
    // are saved whole.
    void aSaveAnsweredByKeyAndTheFormOpenedAgain_data() { Rows(); }
    void aSaveAnsweredByKeyAndTheFormOpenedAgain() {
        QFETCH(int, apart);
        QFETCH(int, busy);
        test::UiProgram p;
        test::WriteGame(p, 6, 0);
        ui::TlxMain w(*p.gs, &p.profile);
        Start(w);
        const BusyLoops load(busy);
        const QStringList keys = QStringList{"alt+d"} + Repeat("Tab", 5) + Digits("10.31") +
                                 QStringList{"Escape", "s", "alt+d"} + Repeat("Tab", 6) + Digits("11.06") +
                                 QStringList{"Return", "alt+r"};
        QVERIFY2(TypeAndWait(w, keys, apart, Qt::Key_R), "the Alt+R typed last never acted");
        QVERIFY2(w.mainPage()->isVisible(), "the form was left open");
        QCOMPARE(SavedValues(*p.gs), (QStringList{"10.31", "11.06"}));
    }

    // Escape closes the form, Alt+D opens it again at once: the quarter typed goes to its Cycle
    // box, the rate to the prime rate of that quarter, and Alt+R saves it.
    void escapeThenTheFormAgainAtOnce_data() { Rows(); }
    void escapeThenTheFormAgainAtOnce() {
        QFETCH(int, apart);
        QFETCH(int, busy);
        test::UiProgram p;
        test::WriteGame(p, 6, 0);
        ui::TlxMain w(*p.gs, &p.profile);
        Start(w);
        const BusyLoops load(busy);
        const QStringList keys = QStringList{"alt+d", "Escape", "alt+d"} + Digits("2.3") + Repeat("Tab", 5) +
                                 Digits("10.77") + QStringList{"Return", "alt+r"};
        QVERIFY2(TypeAndWait(w, keys, apart, Qt::Key_R), "the Alt+R typed last never acted");
        QVERIFY2(w.mainPage()->isVisible(), "the form was left open");
        QCOMPARE(w.periodBox()->text(), QString("2.3"));
        QCOMPARE(SavedValues(*p.gs).front(), QString("10.77"));
    }

    // From the main window through the form and back, the options and back, a Run, and the
    // report dialog with a print: every key typed ahead acts on the page it was meant for.
    void typedAheadThroughEveryPage_data() { Rows(); }
    void typedAheadThroughEveryPage() {
        QFETCH(int, apart);
        QFETCH(int, busy);
        test::UiProgram p;
        test::WriteGame(p, 6, 6);
        ui::TlxMain w(*p.gs, &p.profile);
        RecordingDevice device;
        RegistryStore registry;
        const ReportPages pages = StandardReportPages();
        int opened = 0;
        w.setReportOpener([&](GameState& gs, QWidget* parent, std::function<void()> closed) {
            ui::ShowPage(parent, new ui::ReportDialog(gs, device, registry, pages, &p.profile, parent),
                         std::move(closed));
            ++opened;
        });
        Start(w);
        const BusyLoops load(busy);
        // The form: the prime rate, saved on return. The options: to the next tab and back out
        // with Escape (nothing changed). Alt+C runs 2.2; Alt+P opens the reports, where 1 is the
        // copies of the first cell, Alt+P prints and Alt+C closes: the main window's line then
        // tells the print.
        const QStringList keys = QStringList{"alt+d"} + Repeat("Tab", 5) + Digits("9.95") +
                                 QStringList{"Return", "alt+r", "alt+o", "Right", "Escape",
                                             "alt+c",  "alt+p", "1",     "alt+p", "alt+c"};
        QVERIFY2(TypeAndWait(w, keys, apart, Qt::Key_C), "the Alt+C typed last never acted");
        QVERIFY2(w.mainPage()->isVisible(), "a page was left open");
        QCOMPARE(opened, 1);
        // The print printed: the first cell's one copy, the one document.
        QCOMPARE(int(device.documents.size()), 1);
        QVERIFY2(w.statusLine()->text().startsWith("Finished Running Reports"),
                 qPrintable(w.statusLine()->text()));
        p.gs->model.gcurrentcycle = 6;
        QCOMPARE(SavedValues(*p.gs).front(), QString("9.95"));
    }

    // In the reports, Reset clears every box and Print then finds nothing to print: the notice
    // that says so is answered by Return, and the keys typed at once after it are the page's: a
    // copy typed into the first box, printed, and the page closed.
    void keysAfterANoticeReachThePageBeneath_data() { Rows(); }
    void keysAfterANoticeReachThePageBeneath() {
        QFETCH(int, apart);
        QFETCH(int, busy);
        test::UiProgram p;
        test::WriteGame(p, 6, 6);
        ui::TlxMain w(*p.gs, &p.profile);
        RecordingDevice device;
        RegistryStore registry;
        const ReportPages pages = StandardReportPages();
        w.setReportOpener([&](GameState& gs, QWidget* parent, std::function<void()> closed) {
            ui::ShowPage(parent, new ui::ReportDialog(gs, device, registry, pages, &p.profile, parent),
                         std::move(closed));
        });
        const test::PanelsShown notices;
        Start(w);
        w.runButton()->click();
        test::WaitPastDoubleClickInterval();
        const BusyLoops load(busy);
        const QStringList keys{"alt+p", "alt+r", "alt+p", "Return", "1", "alt+p", "alt+c"};
        QVERIFY2(TypeAndWait(w, keys, apart, Qt::Key_C), "the Alt+C typed last never acted");
        QCOMPARE(notices.texts.size(), 1);
        QVERIFY2(w.mainPage()->isVisible(), "a page was left open");
        QCOMPARE(int(device.documents.size()), 1);
        QVERIFY2(w.statusLine()->text().startsWith("Finished Running Reports"),
                 qPrintable(w.statusLine()->text()));
    }

    // A restore in the middle of typing, on each page: the window made an icon and brought back
    // between two keys. The keys typed after it go where they were headed, as if nothing had come
    // between: the page keeps its focus and its tab.

    // The form: the prime rate typed, the window restored, Return to the next value, which is
    // typed too, and Alt+R saves both.
    void aRestoreWhileTypingTheFormKeepsItsPlace_data() { FewRows(); }
    void aRestoreWhileTypingTheFormKeepsItsPlace() {
        QFETCH(int, apart);
        QFETCH(int, busy);
        test::UiProgram p;
        test::WriteGame(p, 6, 0);
        ui::TlxMain w(*p.gs, &p.profile);
        Start(w);
        const BusyLoops load(busy);
        test::Xdotool(test::KeysApart(apart, QStringList{"alt+d"} + Repeat("Tab", 5) + Digits("10.31")));
        test::MinimiseAndRestore(w);
        if (QTest::currentTestFailed()) return;
        const QStringList keys = QStringList{"Return"} + Digits("11.06") + QStringList{"Return", "alt+r"};
        QVERIFY2(TypeAndWait(w, keys, apart, Qt::Key_R), "the Alt+R typed last never acted");
        QVERIFY2(w.mainPage()->isVisible(), "the form was left open");
        QCOMPARE(SavedValues(*p.gs), (QStringList{"10.31", "11.06"}));
    }

    // The options, moved on to the Bank Names tab, restored: Tab goes to the first bank's name,
    // which the name typed replaces, and Alt+S saves it.
    void aRestoreOnALaterTabOfTheOptionsKeepsTheTab_data() { FewRows(); }
    void aRestoreOnALaterTabOfTheOptionsKeepsTheTab() {
        QFETCH(int, apart);
        QFETCH(int, busy);
        test::UiProgram p;
        test::WriteGame(p, 6, 0);
        ui::TlxMain w(*p.gs, &p.profile);
        Start(w);
        const BusyLoops load(busy);
        test::Xdotool(test::KeysApart(apart, {"alt+o", "Left"}));
        test::MinimiseAndRestore(w);
        if (QTest::currentTestFailed()) return;
        QVERIFY2(TypeAndWait(w, {"Tab", "z", "e", "t", "a", "alt+s"}, apart, Qt::Key_S),
                 "the Alt+S typed last never acted");
        QVERIFY2(w.mainPage()->isVisible(), "the options were left open");
        QCOMPARE(p.Key("Data01", "Bank1"), std::string("zeta"));
    }

    // The reports after a Run, the grid's cursor moved on to the second page's box, restored: the
    // copies typed go into that box.
    void aRestoreOnTheReportsKeepsTheCursor_data() { FewRows(); }
    void aRestoreOnTheReportsKeepsTheCursor() {
        QFETCH(int, apart);
        QFETCH(int, busy);
        test::UiProgram p;
        test::WriteGame(p, 6, 6);
        ui::TlxMain w(*p.gs, &p.profile);
        RecordingDevice device;
        RegistryStore registry;
        const ReportPages pages = StandardReportPages();
        w.setReportOpener([&](GameState& gs, QWidget* parent, std::function<void()> closed) {
            ui::ShowPage(parent, new ui::ReportDialog(gs, device, registry, pages, &p.profile, parent),
                         std::move(closed));
        });
        Start(w);
        w.runButton()->click();
        test::WaitPastDoubleClickInterval();
        const BusyLoops load(busy);
        QString cells;
        test::Xdotool(test::KeysApart(apart, {"alt+p", "Right"}));
        test::MinimiseAndRestore(w);
        if (QTest::currentTestFailed()) return;
        QVERIFY2(TypeAndWait(w, test::KeysApart(apart, {"3", "Return"}), Qt::Key_Return, 1,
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
        QFETCH(int, apart);
        QFETCH(int, busy);
        test::UiProgram p;
        test::WriteGame(p, 6, 6);
        ui::TlxMain w(*p.gs, &p.profile);
        RecordingDevice device;
        RegistryStore registry;
        const ReportPages pages = StandardReportPages();
        w.setReportOpener([&](GameState& gs, QWidget* parent, std::function<void()> closed) {
            ui::ShowPage(parent, new ui::ReportDialog(gs, device, registry, pages, &p.profile, parent),
                         std::move(closed));
        });
        Start(w);
        const BusyLoops load(busy);
        const QStringList commands = test::KeysApart(apart, {"alt+c", "alt+p"}) +
                                     QStringList{"sleep", "0.1"} + test::KeysApart(apart, {"alt+p", "alt+c"});
        QVERIFY2(TypeAndWait(w, commands, Qt::Key_C, 2), "the Alt+C typed last never acted");
        QVERIFY2(w.mainPage()->isVisible(), "a page was left open");
        QCOMPARE(int(device.documents.size()), 1);
    }

    // A correction after a Run: Space on Run A Cycle runs 2.2 and moves the focus on to Print
    // Reports; the form, at 2.2 again, takes a new prime rate and Save and Return saves it, which
    // makes the prints stale and turns Print Reports off. The focus must not pass on to Exit: the
    // Return typed next leaves the program running.
    void aCorrectionSavedLeavesTheFocusOffExit_data() { FewRows(); }
    void aCorrectionSavedLeavesTheFocusOffExit() {
        QFETCH(int, apart);
        QFETCH(int, busy);
        test::UiProgram p;
        test::WriteGame(p, 6, 6);
        ui::TlxMain w(*p.gs, &p.profile);
        int exits = 0;
        w.setExitHandler([&] { ++exits; });
        Start(w);
        w.runButton()->setFocus(Qt::TabFocusReason);
        const BusyLoops load(busy);
        const QStringList keys = QStringList{"space", "alt+d"} + Digits("2.2") + Repeat("Tab", 5) +
                                 Digits("10.11") + QStringList{"alt+r", "Return"};
        QVERIFY2(TypeAndWait(w, keys, apart, Qt::Key_Return), "the Return typed last never acted");
        QVERIFY2(w.mainPage()->isVisible(), "the form was left open");
        QCOMPARE(exits, 0);
        QVERIFY(!w.printButton()->isEnabled());
        QVERIFY2(w.focusWidget() != w.exitButton(), "the focus is on Exit");
        p.gs->model.gcurrentcycle = 6;
        QCOMPARE(SavedValues(*p.gs).front(), QString("10.11"));
    }

    // A question panel answered by Return after Ctrl+A in its text: Escape on the form with a
    // rate typed asks whether to save it; a click into its text, Ctrl+A selects the text (to be
    // copied), and Return gives the default answer, Save.
    void aQuestionAnsweredByReturnAfterCtrlA_data() { FewRows(); }
    void aQuestionAnsweredByReturnAfterCtrlA() {
        QFETCH(int, apart);
        QFETCH(int, busy);
        test::UiProgram p;
        test::WriteGame(p, 6, 0);
        ui::TlxMain w(*p.gs, &p.profile);
        Start(w);
        const BusyLoops load(busy);
        test::Xdotool(test::KeysApart(
            apart, QStringList{"alt+d"} + Repeat("Tab", 5) + Digits("10.42") + QStringList{"Escape"}));
        QVERIFY(test::WaitAsTheProgram([] { return test::ShownQuestion() != nullptr; }, kKeysLimitMs));
        const auto* text = test::ShownQuestion()->findChild<QLabel*>("qt_msgbox_label");
        QVERIFY(text);
        const QPoint at = text->mapToGlobal(text->rect().center());
        const QStringList commands =
            QStringList{"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"} +
            test::KeysApart(apart, {"ctrl+a", "Return"});
        QVERIFY2(TypeAndWait(w, commands, Qt::Key_Return, 1), "the Return typed last never acted");
        QVERIFY2(w.mainPage()->isVisible(), "the form was left open");
        QCOMPARE(SavedValues(*p.gs).front(), QString("10.42"));
    }

    // On the reports after a Run, File > Print from the keyboard, and Alt+C typed as the menu
    // closes: the print prints, and Alt+C closes the page after it.
    void aKeyTypedAsAMenuClosesReachesThePage_data() { FewRows(); }
    void aKeyTypedAsAMenuClosesReachesThePage() {
        QFETCH(int, apart);
        QFETCH(int, busy);
        test::UiProgram p;
        test::WriteGame(p, 6, 6);
        ui::TlxMain w(*p.gs, &p.profile);
        RecordingDevice device;
        RegistryStore registry;
        const ReportPages pages = StandardReportPages();
        w.setReportOpener([&](GameState& gs, QWidget* parent, std::function<void()> closed) {
            ui::ShowPage(parent, new ui::ReportDialog(gs, device, registry, pages, &p.profile, parent),
                         std::move(closed));
        });
        Start(w);
        w.runButton()->click();
        test::WaitPastDoubleClickInterval();
        const BusyLoops load(busy);
        QVERIFY2(TypeAndWait(w, {"alt+p", "alt+f", "p", "alt+c"}, apart, Qt::Key_C),
                 "the Alt+C typed last never acted");
        QCOMPARE(int(device.documents.size()), 1);
        QVERIFY2(w.mainPage()->isVisible(), "the reports were left open");
    }
};

QTEST_MAIN(OneWindowKeysTest)
#include "one_window_keys_test.moc"
