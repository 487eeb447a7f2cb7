// The report dialog offscreen: size and place, default cells, clicks on cells, banks and pages,
// the instructor boxes, Reset, a print run on the recording device, and closing.
#include "ui/report_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QToolTip>
#include <QtTest/QtTest>
#include <cerrno>
#include <cstring>
#include <optional>

#include "commands/game_state.h"
#include "commands/run_game.h"
#include "double_press.h"
#include "held_input.h"
#include "label_fit.h"
#include "message_box_answer.h"
#include "platform/program_info.h"
#include "printing/print_job.h"
#include "printing/print_primitives.h"
#include "printing/recording_device.h"
#include "ui_test_game.h"

using namespace tlx;

namespace {

void Page1(const ModelState&, PageWriter& pw, int16_t b) {
    pw.gpage = 1;
    pw.gpagebank = b;
    pw.gpagetitle = "Statements";
    StartPage(pw);
    PrintAmount(pw, -12.5f, pw.grow, 2.9, 0, pw.gright, 10);
}

// Counts the style sheets set on the watched widgets (each one sends the widget a style change).
class StyleChanges : public QObject {
  public:
    explicit StyleChanges(const QList<QLabel*>& cells) {
        for (QLabel* c : cells) c->installEventFilter(this);
    }
    int Of(QObject* o) const { return count.value(o); }
    int Total() const {
        int n = 0;
        for (int v : count) n += v;
        return n;
    }
    QHash<QObject*, int> count;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::StyleChange) ++count[o];
        return false;
    }
};

}  // namespace

class ReportDialogTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<GameState> gs;
    RecordingDevice device;
    RegistryStore registry;
    ReportPages pages;
    // A message box that a test meets without an answer fails it within a second.
    std::unique_ptr<test::UnansweredBoxes> unanswered;

    QLabel* Label(QWidget& d, const QString& name) { return d.findChild<QLabel*>(name); }

  private slots:
    void init() {
        test::ForgetEarlierPresses();
        gs = test::ReportDialogGame(dir);
        pages = ReportPages{};
        pages.bank[1] = Page1;
        device = RecordingDevice();
        unanswered = std::make_unique<test::UnansweredBoxes>();
    }
    void cleanup() {
        unanswered->Check();
        unanswered.reset();
        SetProgramFolderForTesting("");
    }

    void layoutAndDefaults() {
        ui::ReportDialog d(*gs, device, registry, pages);
        QCOMPARE(d.size(), QSize(760, 560));
        QCOMPARE(d.windowTitle(), QString("Tellerix Bank Game XII - Reports"));
        QVERIFY(d.isModal());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(qAbs(d.geometry().center().x() - screen.center().x()) <= 1);
        QCOMPARE(Label(d, "Reportyrqtr")->text(), QString("Quarter 2.3"));
        QCOMPARE(Label(d, "vis_0")->text(), QString("2"));
        QCOMPARE(Label(d, "vis_11")->text(), QString("1"));
        QCOMPARE(Label(d, "vis_32")->text(), QString("1"));
        QVERIFY(!Label(d, "vis_33"));
        QCOMPARE(Label(d, "Bank_2")->text(), QString("Bank 3"));
        QCOMPARE(Label(d, "Rpt_10")->text(), QString("Page 11"));
        QCOMPARE(Label(d, "numpages_0")->text(), QString("Total\n44"));
        QVERIFY(d.findChild<QCheckBox*>("CreateSpreadsheets")->isChecked());
        QVERIFY(!d.findChild<QCheckBox*>("PrintInstr")->isChecked());
    }

    void clicks() {
        ui::ReportDialog d(*gs, device, registry, pages);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QTest::mouseClick(Label(d, "vis_0"), Qt::LeftButton);
        QCOMPARE(Label(d, "vis_0")->text(), QString("0"));
        QTest::mouseClick(Label(d, "Bank_0"), Qt::LeftButton);  // 0 and 2s -> 1 and 0s
        QCOMPARE(Label(d, "vis_0")->text(), QString("1"));
        QCOMPARE(Label(d, "vis_1")->text(), QString("0"));
        QTest::mouseClick(Label(d, "Rpt_1"), Qt::LeftButton);  // page 2: 0, 1, 1 -> 1, 0, 0
        QCOMPARE(Label(d, "vis_1")->text(), QString("1"));
        QCOMPARE(Label(d, "vis_12")->text(), QString("0"));
        d.findChild<QCheckBox*>("PrintInstr")->click();
        d.findChild<QCheckBox*>("PrintInstr2")->click();
        QVERIFY(d.Model().printInstr && d.Model().printInstr2);
        QCOMPARE(Label(d, "numpages_0")->text(), QString("Total\n") + QString::number(d.Model().gtotalpages));
        auto* reset = d.findChild<QPushButton*>("Command1_1");
        reset->click();
        QCOMPARE(Label(d, "numpages_0")->text(), QString("Total\n7"));
        QCOMPARE(reset->text(), QString("&Reset"));
        reset->click();
        QCOMPARE(Label(d, "numpages_0")->text(), QString("Total\n51"));
        QCOMPARE(reset->text(), QString("Ze&ro"));
    }

    void printRun() {
        ui::ReportDialog d(*gs, device, registry, pages);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.findChild<QPushButton*>("Command1_0")->click();
        QCOMPARE(int(device.documents.size()), 3);
        QCOMPARE(device.documents[0].sheets, 2);  // page 1 of bank 1, two copies
        QCOMPARE(device.documents[1].sheets, 1);
        QCOMPARE(Label(d, "numpages_1")->text(), QString("To Go\n0"));
        QCOMPARE(Label(d, "vis_0")->text(), QString("0"));
        QVERIFY(d.findChild<QPushButton*>("Command1_0")->isEnabled());
        QVERIFY(QFile::exists(dir.path() + "/Game Bank 3 Quarter 2-3.csv"));
        QCOMPARE(gs->printOutcome.gprintfailed, int16_t(0));
    }

    // A print left by an exception that nothing below caught is over all the same: the dialog
    // no longer counts itself printing, and it closes.
    void aPrintLeftByAnExceptionLeavesTheDialogFree() {
        pages.bank[1] = [](const ModelState&, PageWriter&, int16_t) { throw 7; };
        ui::ReportDialog d(*gs, device, registry, pages);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        bool thrown = false;
        try {
            d.Print();
        } catch (int) {
            thrown = true;
        }
        QVERIFY(thrown);
        QVERIFY(!d.Running());
        d.close();
        QVERIFY(!d.isVisible());
    }

    // A print whose message box the test forgot to answer comes back within seconds, the box
    // closed and its text kept for the failure, not when the test runner's watchdog ends it.
    void anUnansweredMessageBoxFailsTheTestFast() {
        ui::ReportDialog d(*gs, device, registry, pages);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        auto* print = d.findChild<QPushButton*>("Command1_0");
        print->click();  // every copy printed
        QElapsedTimer waited;
        waited.start();
        print->click();  // nothing chosen: a message box says so
        QTRY_VERIFY_WITH_TIMEOUT(!test::ShownQuestion(), 10000);
        QVERIFY2(waited.elapsed() < 10000, qPrintable(QString::number(waited.elapsed())));
        QCOMPARE(unanswered->Take(), QStringList{QString::fromStdString(kNothingChosen)});
    }

    // Keys typed while a print runs wait, and act after it in the order typed, save the repeat of
    // the press that started the print: Space or Return typed again on Print while it prints does
    // not print again (a second print would find nothing chosen and say so), while Alt+C typed
    // after Alt+P, or Return after Space on Print (the print moved the focus on to Close), closes
    // the dialog once the files are printed. A key pressed on Print after the print prints again.
    void keysTypedDuringAPrintActAfterIt() {
        const struct {
            const char* what;
            std::pair<Qt::Key, Qt::KeyboardModifiers> started;
            QList<std::pair<Qt::Key, Qt::KeyboardModifiers>> typed;
            bool closed;
        } cases[] = {
            {"Space, Space", {Qt::Key_Space, Qt::NoModifier}, {{Qt::Key_Space, Qt::NoModifier}}, false},
            {"Return, Return", {Qt::Key_Return, Qt::NoModifier}, {{Qt::Key_Return, Qt::NoModifier}}, false},
            {"Alt+P, Alt+C", {Qt::Key_P, Qt::AltModifier}, {{Qt::Key_C, Qt::AltModifier}}, true},
            {"Alt+P, Alt+P, Alt+C",
             {Qt::Key_P, Qt::AltModifier},
             {{Qt::Key_P, Qt::AltModifier}, {Qt::Key_C, Qt::AltModifier}},
             true},
            {"Space, Return", {Qt::Key_Space, Qt::NoModifier}, {{Qt::Key_Return, Qt::NoModifier}}, true},
        };
        for (const auto& c : cases) {
            device = RecordingDevice();
            gs->reportsReload.greportsreload = -1;  // the copies chosen afresh
            ui::ReportDialog d(*gs, device, registry, pages);
            d.show();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            auto* print = d.findChild<QPushButton*>("Command1_0");
            print->setFocus(Qt::TabFocusReason);
            test::MessageBoxAnswer answer;
            answer.Next(QMessageBox::Ok);
            test::HeldInput held([&] { return d.Running(); });
            bool typedDuringPrint = false;
            QTimer during;
            during.setInterval(0);
            QObject::connect(&during, &QTimer::timeout, [&] {
                if (!d.Running()) return;
                during.stop();
                // Typed late in a print that outlasts the double-click interval, as on a loaded
                // machine: what holds the repeat back is that it was typed before the print ended.
                QThread::msleep(static_cast<unsigned long>(QApplication::doubleClickInterval()) + 100);
                for (const auto& [key, modifiers] : c.typed) test::TypeOn(d.windowHandle(), key, modifiers);
                typedDuringPrint = true;
            });
            during.start();
            test::TypeOn(d.windowHandle(), c.started.first, c.started.second);
            QVERIFY2(typedDuringPrint, c.what);
            QVERIFY2(held.WaitUntilHandedOn(), c.what);
            QCOMPARE(int(device.documents.size()), 3);
            QVERIFY2(answer.asked == 0, c.what);
            QCOMPARE(gs->printOutcome.gprintproblem, std::string());
            QVERIFY2(d.isVisible() == !c.closed, c.what);
            if (c.closed) continue;
            test::WaitPastDoubleClickInterval();
            answer.Next(QMessageBox::Ok);
            print->setFocus(Qt::TabFocusReason);
            test::TypeOn(d.windowHandle(), c.started.first, c.started.second);
            test::Settle();
            QCOMPARE(answer.asked, 1);
            QCOMPARE(answer.text, QString::fromStdString(kNothingChosen));
        }
    }

    // Space or Return typed twice on Print, through the window as the window system delivers
    // keys, the second after the quick print ended, prints once: the print moved the focus on to
    // Close, and the second key, the other half of a double tap, does nothing there. Typed again
    // later, the key closes the dialog.
    void aDoubleTapOnPrintPrintsOnce() {
        pages.instructor[1] = Page1;
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
            device = RecordingDevice();
            gs->reportsReload.greportsreload = -1;  // the copies chosen afresh
            ui::ReportDialog d(*gs, device, registry, pages);
            d.show();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            d.findChild<QCheckBox*>("PrintInstr")->click();  // the instructor pages print each time
            auto* print = d.findChild<QPushButton*>("Command1_0");
            print->setFocus(Qt::TabFocusReason);
            QTest::keyClick(d.windowHandle(), key);
            const int documents = int(device.documents.size());
            QCOMPARE(documents, 4);  // three banks and the instructor pages
            {
                const test::LongDoubleClickInterval slowBuild;
                QTest::keyClick(d.windowHandle(), key, Qt::NoModifier, 30);
            }
            QCOMPARE(int(device.documents.size()), documents);
            QCOMPARE(d.focusWidget(), d.findChild<QPushButton*>("Command1_2"));
            QVERIFY(d.isVisible());
            test::WaitPastDoubleClickInterval();
            QTest::keyClick(d.windowHandle(), key);
            QTRY_VERIFY(!d.isVisible());
        }
    }

    // A double-click on a command's button, or its access key typed twice, does one step: Print
    // prints once, Reset clears once (a second Reset would give the copies back), and the second
    // press does nothing else where it lands. The same press made later acts again.
    void aDoubleClickOrDoubleTapDoesOneStep() {
        pages.instructor[1] = Page1;  // every print writes the instructor pages
        const struct {
            const char* what;
            const char* button;
            Qt::Key accessKey;  // none: a double-click on the button
            const char* once;   // what the dialog shows after one step
        } cases[] = {
            {"double-click on Print", "Command1_0", Qt::Key_unknown, "4 documents, Total\n47"},
            {"Alt+P twice", "Command1_0", Qt::Key_P, "4 documents, Total\n47"},
            {"double-click on Reset", "Command1_1", Qt::Key_unknown, "0 documents, Total\n3"},
            {"Alt+R twice", "Command1_1", Qt::Key_R, "0 documents, Total\n3"},
        };
        for (const auto& c : cases) {
            device = RecordingDevice();
            gs->reportsReload.greportsreload = -1;  // the copies chosen afresh
            ui::ReportDialog d(*gs, device, registry, pages);
            d.show();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            d.findChild<QCheckBox*>("PrintInstr")->click();
            auto* button = d.findChild<QPushButton*>(c.button);
            QLabel* total = Label(d, "numpages_0");
            // What the dialog shows: the documents printed and the copies chosen.
            auto state = [&] {
                return QString("%1 documents, %2").arg(device.documents.size()).arg(total->text());
            };
            QCOMPARE(state(), QString("0 documents, Total\n47"));
            if (c.accessKey == Qt::Key_unknown) {
                test::DoubleClick(button);
            } else {
                QTest::keyClick(d.windowHandle(), c.accessKey, Qt::AltModifier);
                QTRY_COMPARE(state(), QString(c.once));  // an access key clicks a moment later
                const test::LongDoubleClickInterval slowBuild;
                QTest::keyClick(d.windowHandle(), c.accessKey, Qt::AltModifier);
                QTest::qWait(300);
            }
            QVERIFY2(state() == c.once, qPrintable(c.what + QString(": ") + state()));
            QVERIFY2(d.isVisible(), c.what);
            const QString once = state();
            // A press made later is a step of its own.
            if (c.accessKey == Qt::Key_unknown) {
                test::ClickOnWindow(button);
            } else {
                test::WaitPastDoubleClickInterval();
                QTest::keyClick(d.windowHandle(), c.accessKey, Qt::AltModifier);
            }
            QTRY_VERIFY2(state() != once, c.what);
        }
    }

    // The answer to a message box is a step of its own: Return typed twice on the box that says
    // nothing was chosen closes the box, and the second Return does not reach Print, which kept
    // the focus (it would find nothing again and ask again). Typed later, it does.
    void aDoubleTapOnAMessageBoxAnswersOnly() {
        ui::ReportDialog d(*gs, device, registry, pages);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        auto* print = d.findChild<QPushButton*>("Command1_0");
        print->click();  // every copy printed: the next Print finds nothing chosen
        print->setFocus(Qt::TabFocusReason);
        test::MessageBoxAnswer answer;
        answer.NextKey(Qt::Key_Return);
        print->click();
        test::Settle();
        QCOMPARE(answer.asked, 1);
        QCOMPARE(answer.chosen, QMessageBox::Ok);
        {
            const test::LongDoubleClickInterval slowBuild;
            answer.Next(QMessageBox::Ok);  // a box asked again is answered, and counted
            QTest::keyClick(d.windowHandle(), Qt::Key_Return);
            test::Settle();
            QTest::qWait(50);
            QCOMPARE(answer.asked, 1);
        }
        QCOMPARE(d.focusWidget(), print);
        test::WaitPastDoubleClickInterval();
        QTest::keyClick(d.windowHandle(), Qt::Key_Return);
        test::Settle();
        QTRY_COMPARE(answer.asked, 2);
    }

    // Escape answers a message box as its other keys do: typed twice on the box that says nothing
    // was chosen, it closes the box, and the second Escape does not close the dialog behind it,
    // whose copies stay as they were. Typed later, it closes the dialog.
    void escapeTwiceOnABoxClosesOnlyTheBox() {
        ui::ReportDialog d(*gs, device, registry, pages);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QLabel* total = Label(d, "numpages_0");
        d.findChild<QPushButton*>("Command1_1")->click();  // Reset: no copy chosen
        QCOMPARE(total->text(), QString("Total\n0"));
        test::WaitPastDoubleClickInterval();
        test::MessageBoxAnswer answer;
        answer.NextKey(Qt::Key_Escape);
        QTest::keyClick(d.windowHandle(), Qt::Key_P, Qt::AltModifier);
        QCOMPARE(answer.asked, 1);
        QCOMPARE(answer.text, QString::fromStdString(kNothingChosen));
        {
            const test::LongDoubleClickInterval slowBuild;
            QTest::keyClick(d.windowHandle(), Qt::Key_Escape);
            QTest::qWait(50);
        }
        QVERIFY(d.isVisible());
        QCOMPARE(total->text(), QString("Total\n0"));
        test::WaitPastDoubleClickInterval();
        QTest::keyClick(d.windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!d.isVisible());
    }

    // Keys typed on the grid right after an access key act after its command, in the order typed,
    // each once: Reset, then Space on a cell, Right and Space on the next choose both cells' copies.
    void keysTypedAfterAnAccessKeyActInOrder() {
        ui::ReportDialog d(*gs, device, registry, pages);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QCOMPARE(QApplication::focusWidget(), d.findChild<QWidget*>("CopyGrid"));
        QTest::keyClick(d.windowHandle(), Qt::Key_R, Qt::AltModifier);
        const test::LongDoubleClickInterval slowBuild;
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Right, Qt::Key_Space}) {
            QTest::qWait(20);
            QTest::keyClick(d.windowHandle(), key);
        }
        QTest::qWait(150);  // past the moment an animated press would click
        QCOMPARE(Label(d, "vis_0")->text(), QString("1"));
        QCOMPARE(Label(d, "vis_1")->text(), QString("1"));
    }

    // Once every copy is printed the cells stand at 0: a second Print, with nothing chosen, writes
    // no file (the spreadsheet files keep the first print's bytes) and says so at once.
    void printWithNothingChosenSaysSo() {
        ui::ReportDialog d(*gs, device, registry, pages);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        auto* print = d.findChild<QPushButton*>("Command1_0");
        print->click();
        test::Settle();
        QCOMPARE(int(device.documents.size()), 3);
        const QString csv = dir.path() + "/Game Bank 1 Quarter 2-3.csv";
        const QDateTime written = QFileInfo(csv).lastModified();
        QFile(csv).setFileTime(written.addSecs(-60), QFileDevice::FileModificationTime);
        const QDateTime before = QFileInfo(csv).lastModified();
        const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        test::MessageBoxAnswer answer("report_nothing_chosen.png");
        answer.Next(QMessageBox::Ok);
        print->click();
        test::Settle();
        QCOMPARE(answer.asked, 1);
        QCOMPARE(answer.text, QString::fromStdString(kNothingChosen));
        // It names the keyboard's ways to choose copies as well as the mouse's.
        for (const char* way : {"click", "Space", "typing a number"})
            QVERIFY2(answer.text.contains(way), way);
        if (const QByteArray grab = qgetenv("TLX_GRAB_DIR"); !grab.isEmpty())
            QVERIFY(d.grab().save(QString::fromLocal8Bit(grab) + "/report_dialog_nothing_chosen.png"));
        QCOMPARE(int(device.documents.size()), 3);
        QCOMPARE(QFileInfo(csv).lastModified(), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), files);
        QCOMPARE(QString::fromStdString(PrintFailureStatus(gs->printOutcome)),
                 QString::fromStdString(kNothingChosen));
        QVERIFY(d.Model().notice.empty());  // told once
        QVERIFY(print->isEnabled());
        // The red line saying so stays while nothing is chosen, and goes once an instructor
        // report is ticked (by its access key) or a copy is chosen.
        QLabel* line = Label(d, "printFailure");
        QVERIFY(line->isVisible());
        for (const bool instructor : {true, false}) {
            d.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            if (instructor) {
                QTest::keyClick(d.windowHandle(), Qt::Key_I, Qt::AltModifier);
                test::Settle();
                QTRY_VERIFY(d.findChild<QCheckBox*>("PrintInstr")->isChecked());
            } else {
                QTest::mouseClick(Label(d, "vis_0"), Qt::LeftButton);
                test::Settle();
                QCOMPARE(Label(d, "vis_0")->text(), QString("1"));
            }
            QVERIFY2(!line->isVisible(), qPrintable(line->text()));
            if (!instructor) break;
            // Unticked, nothing is chosen again; a Print says so anew.
            QTest::keyClick(d.windowHandle(), Qt::Key_I, Qt::AltModifier);
            test::Settle();
            QTRY_VERIFY(!d.findChild<QCheckBox*>("PrintInstr")->isChecked());
            answer.Next(QMessageBox::Ok);
            print->click();
            test::Settle();
            QVERIFY(line->isVisible());
        }
    }

    // A refresh touches only what changed: a cell's style is set when the cell is counted down
    // and at no other refresh, so a run's many refreshes cost little; the final counters and
    // cells are shown however few of the refreshes during the run were drawn.
    void refreshesSetStylesOnlyOnChangedCells() {
        ui::ReportDialog d(*gs, device, registry, pages);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QList<QLabel*> cells;
        for (int i = 0; i < 33; ++i) cells << Label(d, QString("vis_%1").arg(i));
        d.findChild<QCheckBox*>("PrintInstr")->click();
        d.findChild<QCheckBox*>("PrintInstr2")->click();
        QTest::mouseClick(cells[5], Qt::LeftButton);  // bank 1, page 6: 2 copies -> none
        StyleChanges styles(cells);
        d.Refresh();
        QCOMPARE(styles.Total(), 0);
        QCOMPARE(Label(d, "numpages_0")->text(), QString("Total\n49"));  // 44 - 2 + 7

        d.findChild<QPushButton*>("Command1_0")->click();
        QCOMPARE(Label(d, "numpages_1")->text(), QString("To Go\n0"));
        QCOMPARE(Label(d, "numpages_0")->text(), QString("Total\n49"));
        QCOMPARE(int(device.documents.size()), 5);  // three banks, two instructor jobs
        for (QLabel* c : cells) {
            QCOMPARE(c->text(), QString("0"));
            QCOMPARE(styles.Of(c), 1);  // once, to the dialog's own colours
            QVERIFY(!c->styleSheet().contains("white"));
        }
        d.Refresh();
        QCOMPARE(styles.Total(), 33);
        QVERIFY(d.findChild<QPushButton*>("Command1_0")->isEnabled());

        // Reset gives the cells their copies back, and their white background with them.
        d.findChild<QPushButton*>("Command1_1")->click();  // clears: the cells show 0 as they are
        QCOMPARE(styles.Total(), 33);
        d.findChild<QPushButton*>("Command1_1")->click();  // the defaults again
        QCOMPARE(cells[0]->text(), QString("2"));
        QCOMPARE(styles.Total(), 66);
        QVERIFY(cells[0]->styleSheet().contains("white"));
    }

    // The controls that have no action are shown, captions unchanged, but disabled; the two
    // instructor boxes answer to keys of their own.
    void idleControlsDisabledAndAccessKeys() {
        ui::ReportDialog d(*gs, device, registry, pages);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        auto* setup = d.findChild<QPushButton*>("Command1_3");
        QCOMPARE(setup->text(), QString("&Setup"));
        QVERIFY(!setup->isEnabled());
        auto* preview = d.findChild<QCheckBox*>("preview");
        QCOMPARE(preview->text(), QString("Preview"));
        QVERIFY(!preview->isEnabled());
        QMenuBar* bar = d.findChild<QMenuBar*>();
        QVERIFY(bar);
        QStringList idle, active;
        for (QAction* menu : bar->actions()) {
            (menu->isEnabled() ? active : idle) << menu->text();
            if (menu->menu())
                for (QAction* a : menu->menu()->actions()) (a->isEnabled() ? active : idle) << a->text();
        }
        QCOMPARE(idle, QStringList({"Print &Setup", "&Help"}));
        QCOMPARE(active, QStringList({"&File", "&Reset", "&Print", "&Exit"}));

        d.findChild<QPushButton*>("Command1_0")->click();  // a run gives back only what had an action
        QVERIFY(!setup->isEnabled());
        QVERIFY(d.findChild<QPushButton*>("Command1_2")->isEnabled());

        auto* instr = d.findChild<QCheckBox*>("PrintInstr");
        auto* instr2 = d.findChild<QCheckBox*>("PrintInstr2");
        QCOMPARE(QString(instr2->text()).remove('&'), QString("Print Instructor's Report 4-7"));
        QTest::keyClick(d.windowHandle(), Qt::Key_4, Qt::AltModifier);
        QTRY_VERIFY(instr2->isChecked());
        QVERIFY(!instr->isChecked());
        QTest::keyClick(d.windowHandle(), Qt::Key_I, Qt::AltModifier);
        QTRY_VERIFY(instr->isChecked());
        QVERIFY(d.Model().printInstr && d.Model().printInstr2);
        QCOMPARE(Label(d, "numpages_0")->text(), QString("Total\n7"));  // the run left the cells at 0
        if (const QByteArray grab = qgetenv("TLX_GRAB_DIR"); !grab.isEmpty())
            QVERIFY(d.grab().save(QString::fromLocal8Bit(grab) + "/report_dialog_after_run.png"));
    }

    // Enter never closes the dialog: it clicks only the button that has the focus.
    void enterClicksOnlyTheFocusedButton() {
        ui::ReportDialog d(*gs, device, registry, pages);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QTest::mouseClick(Label(d, "vis_0"), Qt::LeftButton);
        for (const char* name : {"PrintInstr", "CreateSpreadsheets"}) {
            auto* box = d.findChild<QCheckBox*>(name);
            box->setFocus();
            QTest::keyClick(d.windowHandle(), Qt::Key_Return);
            QVERIFY2(d.isVisible(), name);
        }
        QCOMPARE(Label(d, "vis_0")->text(), QString("0"));
        QVERIFY(gs->reportsReload.greportsreload == 0);
        auto* close = d.findChild<QPushButton*>("Command1_2");
        close->setFocus();
        test::WaitPastDoubleClickInterval();
        QTest::keyClick(d.windowHandle(), Qt::Key_Return);
        QVERIFY(!d.isVisible());
    }

    // Escape is the close box, from any control; in the grid a number being typed is dropped and the
    // same Escape closes the page.
    void escapeIsTheCloseBox() {
        for (const char* name : {"CopyGrid", "PrintInstr", "Command1_0"}) {
            gs->reportsReload.greportsreload = 0;
            ui::ReportDialog d(*gs, device, registry, pages);
            d.show();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            auto* w = d.findChild<QWidget*>(name);
            QVERIFY2(w, name);
            w->setFocus();
            const bool grid = qstrcmp(name, "CopyGrid") == 0;
            if (grid) QTest::keyClicks(w, "7");
            QTest::keyClick(w, Qt::Key_Escape);
            QVERIFY2(!d.isVisible(), name);
            QVERIFY2(gs->reportsReload.greportsreload != 0, name);
            // The 7 typed was dropped, not taken as the cell's copies on the way out.
            if (grid) QCOMPARE(Label(d, "vis_0")->text(), QString("2"));
        }
    }

    // The grid by keys alone: it takes the focus first, the arrows move the cursor over cells and
    // headers, a typed number sets a cell's copies, Space acts as a click. The pages printed are
    // those of the same choice made with the mouse.
    void copyGridByKeyboard() {
        std::vector<std::pair<std::string, int>> byMouse, byKeys;  // (title, sheets) of each document
        {
            ui::ReportDialog d(*gs, device, registry, pages);
            d.show();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            QTest::mouseClick(Label(d, "Bank_1"), Qt::LeftButton);  // bank 2: 1s -> 0s
            QTest::mouseClick(Label(d, "Rpt_0"), Qt::LeftButton);   // page 1: 2, 0, 1 -> 0, 1, 0
            QTest::mouseClick(Label(d, "vis_0"), Qt::LeftButton);   // bank 1, page 1: 0 -> 1
            d.findChild<QPushButton*>("Command1_0")->click();
            for (const auto& doc : device.documents) byMouse.emplace_back(doc.title, doc.sheets);
        }
        device = RecordingDevice();
        gs->reportsReload.greportsreload = -1;
        ui::ReportDialog d(*gs, device, registry, pages);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QWidget* grid = d.findChild<QWidget*>("CopyGrid");
        QVERIFY(grid);
        QLabel* cursor = Label(d, "CopyCursor");
        QCOMPARE(QApplication::focusWidget(), grid);
        QVERIFY(cursor->isVisible());
        QCOMPARE(cursor->geometry(), Label(d, "vis_0")->geometry());
        QTest::keyClick(grid, Qt::Key_Left);  // bank 1's header
        QCOMPARE(cursor->geometry(), Label(d, "Bank_0")->geometry());
        QTest::keyClick(grid, Qt::Key_Up);  // the corner holds nothing: the cursor stays
        QCOMPARE(cursor->geometry(), Label(d, "Bank_0")->geometry());
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Space);  // bank 2: 1s -> 0s
        QCOMPARE(Label(d, "vis_12")->text(), QString("0"));
        QTest::keyClick(grid, Qt::Key_Up);
        QTest::keyClick(grid, Qt::Key_Right);
        QTest::keyClick(grid, Qt::Key_Up);  // page 1's header
        QCOMPARE(cursor->geometry(), Label(d, "Rpt_0")->geometry());
        QTest::keyClick(grid, Qt::Key_Space);  // page 1: 2, 0, 1 -> 0, 1, 0
        QCOMPARE(Label(d, "vis_0")->text(), QString("0"));
        QCOMPARE(Label(d, "vis_11")->text(), QString("1"));
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClicks(grid, "1");
        if (const QByteArray grab = qgetenv("TLX_GRAB_DIR"); !grab.isEmpty())
            QVERIFY(d.grab().save(QString::fromLocal8Bit(grab) + "/report_dialog_typing.png"));
        QCOMPARE(Label(d, "vis_0")->text(), QString("0"));  // not taken until it is left
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(Label(d, "vis_0")->text(), QString("1"));
        QCOMPARE(cursor->geometry(), Label(d, "vis_11")->geometry());
        if (const QByteArray grab = qgetenv("TLX_GRAB_DIR"); !grab.isEmpty())
            QVERIFY(d.grab().save(QString::fromLocal8Bit(grab) + "/report_dialog_cursor.png"));
        test::WaitPastDoubleClickInterval();
        QTest::keyClick(d.windowHandle(), Qt::Key_P, Qt::AltModifier);
        QCOMPARE(int(device.documents.size()), int(byMouse.size()));
        for (const auto& doc : device.documents) byKeys.emplace_back(doc.title, doc.sheets);
        QCOMPARE(byKeys, byMouse);
        QCOMPARE(int(byKeys.size()), 3);
        QCOMPARE(byKeys[0].second, 1);
        QCOMPARE(byKeys[1].second, 1);
        QCOMPARE(byKeys[2].second, 0);  // bank 3's page 1: none
        // The print left the focus on the grid, where the keys were typed.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
    }

    // A typed number is taken whole or refused with a message, the cell keeping its copies and
    // showing them again; Tab takes it as it leaves the grid.
    void typedCopiesAreCheckedWhole() {
        struct Case {
            const char* typed;
            bool taken;
            const char* shown;
        };
        const Case cases[] = {
            {"12", true, "12"},  {"0", true, "0"},   {"99", true, "99"}, {"100", false, "2"},
            {"2.5", false, "2"}, {"1x", false, "2"}, {"-1", false, "2"},
        };
        for (const Case& c : cases) {
            gs->reportsReload.greportsreload = -1;
            ui::ReportDialog d(*gs, device, registry, pages);
            d.show();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            QWidget* grid = d.findChild<QWidget*>("CopyGrid");
            QVERIFY(grid);
            grid->setFocus();
            QTest::keyClicks(grid, c.typed);
            test::Settle();
            test::MessageBoxAnswer answer("report_dialog_refused.png");
            answer.Next(QMessageBox::Ok);
            QTest::keyClick(grid, Qt::Key_Tab);
            test::Settle();
            QCOMPARE(answer.asked, c.taken ? 0 : 1);
            QCOMPARE(Label(d, "vis_0")->text(), QString(c.shown));
            if (c.taken) {
                QVERIFY(!grid->hasFocus());
                continue;
            }
            answer.poll.stop();
            QVERIFY2(answer.text.startsWith("Copies must be a whole number from 0 to 99"),
                     qPrintable(answer.text));
            QTRY_VERIFY2(grid->hasFocus(), c.typed);
            // The refused number is gone: the cell shows the copies it holds, and a number typed
            // next is taken as typed.
            QCOMPARE(Label(d, "CopyCursor")->text(), QString());
            QCOMPARE(Label(d, "vis_0")->text(), QString("2"));
            QTest::keyClicks(grid, "10");
            test::Settle();
            QCOMPARE(Label(d, "CopyCursor")->text(), QString("10|"));
            QTest::keyClick(grid, Qt::Key_Return);
            test::Settle();
            QCOMPARE(Label(d, "vis_0")->text(), QString("10"));
        }
    }

    // Reset keeps its access key: Alt+R clears the cells, Alt+R again gives the copies back.
    void resetByAltRTwice() {
        ui::ReportDialog d(*gs, device, registry, pages);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        // Each a press of its own, after the double-click time.
        for (const char* total : {"Total\n0", "Total\n44", "Total\n0"}) {
            test::WaitPastDoubleClickInterval();
            QTest::keyClick(d.windowHandle(), Qt::Key_R, Qt::AltModifier);
            QCOMPARE(Label(d, "numpages_0")->text(), QString(total));
        }
    }

    // The rows name banks by number; a bank's name, however long, is on the row's tooltip.
    // The bank's name shows where the keyboard is: under the grid, for the row the cursor is on,
    // whole, at a cell or at the row's heading.
    void theCursorsBankIsNamed() {
        gs->model.gbankname(1) = "Farmers & <Merchants>";
        gs->model.gbankname(2) = "First National Bank and Trust Company of Springfield";
        KeepRunResult(*gs);
        ui::ReportDialog d(*gs, device, registry, pages);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QLabel* name = Label(d, "cursorBank");
        QVERIFY2(name, "no line names the cursor's bank");
        // Whole from the start, in the dialog's font, before any key moved the cursor.
        QCOMPARE(name->text(), QString("Bank 1: Farmers & <Merchants>"));
        QCOMPARE(name->font().pixelSize(), d.font().pixelSize());
        QVERIFY(name->toolTip().isEmpty());
        auto* grid = d.findChild<QWidget*>("CopyGrid");
        grid->setFocus(Qt::TabFocusReason);
        const struct {
            Qt::Key key;
            QString shown;
        } steps[] = {
            {Qt::Key_Right, "Bank 1: Farmers & <Merchants>"},
            {Qt::Key_Down, "Bank 2: First National Bank and Trust Company of Springfield"},
            {Qt::Key_Left, "Bank 2: First National Bank and Trust Company of Springfield"},
            {Qt::Key_Left, "Bank 2: First National Bank and Trust Company of Springfield"},
            {Qt::Key_Up, "Bank 1: Farmers & <Merchants>"},
            {Qt::Key_Up, "Bank 1: Farmers & <Merchants>"},  // the corner holds nothing
            {Qt::Key_Right, "Bank 1: Farmers & <Merchants>"},
            {Qt::Key_Up, ""},  // a page heading
        };
        for (size_t i = 0; i < std::size(steps); ++i) {
            QTest::keyClick(d.windowHandle(), steps[i].key);
            QCOMPARE(name->text(), steps[i].shown);
            QVERIFY(name->isVisible());
            QVERIFY(test::TextFitsLabel(name));
            // At the second row's heading.
            if (const QByteArray grab = qgetenv("TLX_GRAB_DIR"); i == 3 && !grab.isEmpty())
                QVERIFY(d.grab().save(QString::fromLocal8Bit(grab) + "/report_cursor_bank.png"));
        }
    }

    void bankNamesOnTheRows() {
        gs->model.gbankname(2) =
            "First National Bank and Trust Company of Springfield and its Savings Subsidiaries";
        KeepRunResult(*gs);
        ui::ReportDialog d(*gs, device, registry, pages);
        QCOMPARE(Label(d, "Bank_1")->text(), QString("Bank 2"));
        QCOMPARE(Label(d, "Bank_1")->toolTip(), QString::fromStdString(gs->model.gbankname(2)));
        if (const QByteArray grab = qgetenv("TLX_GRAB_DIR"); !grab.isEmpty()) {
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            QLabel* row = Label(d, "Bank_1");
            QToolTip::showText(row->mapToGlobal(row->rect().center()), row->toolTip(), row);
            QTest::qWait(300);
            QScreen* screen = QGuiApplication::primaryScreen();
            const QRect at = d.geometry();  // the screen with the tooltip over the dialog
            QVERIFY(screen->grabWindow(0, at.x(), at.y(), at.width(), at.height())
                        .save(QString::fromLocal8Bit(grab) + "/report_dialog.png"));
        }
    }

    // A print whose files cannot be written says so in the dialog as it ends, not only once the
    // dialog is closed: the line names the first file and why, in the error colour, and a box names
    // every file not written. The next print that succeeds clears the line.
    void aFailedWriteIsToldAtOnce() {
        QFile blocker(dir.path() + "/not a folder");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        test::Settle();
        const QString folder = dir.path() + "/not a folder/reports";
        SetProgramFolderForTesting(folder.toStdString());
        // Every bank a game can have, so that the line is seen below the fullest grid.
        gs->model.gnumberofbanks = 8;
        for (int b = 4; b <= 8; ++b) gs->model.gplayers(b) = 1;
        KeepRunResult(*gs);
        ui::ReportDialog d(*gs, device, registry, pages);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QLabel* line = Label(d, "printFailure");
        QVERIFY(line && !line->isVisible());
        test::MessageBoxAnswer answer("report_dialog_failed_write_box.png");
        answer.Next(QMessageBox::Ok);
        d.findChild<QPushButton*>("Command1_0")->click();
        test::Settle();
        QCOMPARE(answer.asked, 1);
        const QString why = QString::fromLocal8Bit(std::strerror(ENOTDIR));
        QStringList files;
        for (int b = 1; b <= 8; ++b) files << folder + QString("/Game Bank %1 Quarter 2-3.csv").arg(b);
        QVERIFY2(answer.text.startsWith("8 files could not be written:"), qPrintable(answer.text));
        // The box gives up lines from the middle of a list taller than the screen allows (the whole
        // list is under its details); the first file and the reason stay in view.
        QVERIFY2(answer.text.contains(files[0]) && answer.text.contains(why), qPrintable(answer.text));
        QCOMPARE(QString::fromStdString(UnwrittenFilesMessage(gs->printOutcome)).split('\n').mid(2, 8),
                 files);
        QVERIFY(line->isVisible());
        const QString said = line->toolTip().isEmpty() ? line->text() : line->toolTip();
        QCOMPARE(said, QString::fromStdString(PrintFailureStatus(gs->printOutcome)));
        QVERIFY2(said.startsWith("Could not write " + files[0]) && said.contains(why) &&
                     said.endsWith("; 8 files could not be written"),
                 qPrintable(said));
        QVERIFY(line->styleSheet().contains("192,0,0"));
        QVERIFY(test::TextFitsLabel(line));
        QCOMPARE(Label(d, "numpages_1")->text(), QString("To Go\n0"));
        if (const QByteArray grab = qgetenv("TLX_GRAB_DIR"); !grab.isEmpty())
            QVERIFY(d.grab().save(QString::fromLocal8Bit(grab) + "/report_dialog_failed_write.png"));

        // Written where it can be, the next print says nothing of the one before.
        SetProgramFolderForTesting(dir.path().toStdString());
        // Reset gives the copies again: a press that zeroes them (the button then offers Reset)
        // is followed by one that sets them.
        QPushButton* reset = d.findChild<QPushButton*>("Command1_1");
        reset->click();
        test::Settle();
        if (reset->text() == "&Reset") reset->click();
        test::Settle();
        QCOMPARE(reset->text(), QString("Ze&ro"));
        d.findChild<QPushButton*>("Command1_0")->click();
        test::Settle();
        QCOMPARE(gs->printOutcome.gprintfailed, int16_t(0));
        QVERIFY(!line->isVisible());
        QCOMPARE(answer.asked, 1);
    }

    // A failure longer than the line's three lines (a long folder, or a refusal and the command that
    // lets this teacher write the file) is read whole from the keyboard: the line is then a stop of
    // Tab, where it grows up over the grid, below the menu, to its whole text; the next Tab lays it
    // out as before.
    void aLongFailureReadsWholeFromTheKeyboard() {
        QFile blocker(dir.path() + "/not a folder");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        test::Settle();
        QString folder = dir.path() + "/not a folder";
        for (int i = 0; i < 12; ++i)
            folder += "/reports of the fall section, kept by term " + QString::number(i);
        SetProgramFolderForTesting(folder.toStdString());
        KeepRunResult(*gs);
        ui::ReportDialog d(*gs, device, registry, pages);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        test::MessageBoxAnswer answer("report_dialog_long_failure_box.png");
        answer.Next(QMessageBox::Ok);
        d.findChild<QPushButton*>("Command1_0")->click();
        test::Settle();
        QLabel* line = Label(d, "printFailure");
        QVERIFY(line->isVisible());
        const QString whole = QString::fromStdString(PrintFailureStatus(gs->printOutcome));
        QVERIFY2(line->text() != whole && line->toolTip() == whole, qPrintable(line->text()));
        const QRect home = line->geometry();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        bool reached = false;
        for (int i = 0; i < 60 && !reached; ++i) {
            QTest::keyClick(d.windowHandle(), Qt::Key_Tab);
            test::Settle();
            reached = QApplication::focusWidget() == line;
        }
        QVERIFY(reached);
        QString shown = line->text();
        shown.remove(QChar(0x200B));  // the places a long piece may break
        QCOMPARE(shown, whole);
        QVERIFY(test::TextFitsLabel(line));
        QVERIFY(d.rect().contains(line->geometry()));
        QCOMPARE(line->geometry().bottom(), home.bottom());
        QVERIFY(line->geometry().top() >= d.findChild<QMenuBar*>()->geometry().bottom());
        QVERIFY(line->geometry().height() > home.height());
        if (const QByteArray grab = qgetenv("TLX_GRAB_DIR"); !grab.isEmpty())
            QVERIFY(d.grab().save(QString::fromLocal8Bit(grab) + "/report_dialog_failure_whole.png"));
        QTest::keyClick(d.windowHandle(), Qt::Key_Tab);
        test::Settle();
        QVERIFY(QApplication::focusWidget() != line);
        QCOMPARE(line->geometry(), home);
        SetProgramFolderForTesting(dir.path().toStdString());
    }

    // A bank with more players than a cell takes starts at the most it takes, said below the grid
    // when the dialog opens.
    void morePlayersThanACellTakes() {
        gs->model.gplayers(1) = 32767;
        KeepRunResult(*gs);
        ui::ReportDialog d(*gs, device, registry, pages);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(Label(d, "vis_0")->text(), QString("99"));
        QCOMPARE(Label(d, "vis_10")->text(), QString("99"));
        QCOMPARE(Label(d, "numpages_0")->text(), QString("Total\n1111"));
        QLabel* line = Label(d, "printFailure");
        QVERIFY(line->isVisible());
        QCOMPARE(line->text(),
                 QString("Bank 1 has 32767 players, more than a box takes: its pages start at 99 copies."));
        QVERIFY(test::TextFitsLabel(line));
        if (const QByteArray grab = qgetenv("TLX_GRAB_DIR"); !grab.isEmpty())
            QVERIFY(d.grab().save(QString::fromLocal8Bit(grab) + "/report_dialog_players_note.png"));
    }

    void closing() {
        gs->reportsReload.greportsreload = 0;
        {
            ui::ReportDialog d(*gs, device, registry, pages);
            d.show();
            d.findChild<QPushButton*>("Command1_2")->click();
            QVERIFY(!d.isVisible());
        }
        QVERIFY(gs->reportsReload.greportsreload != 0);
        gs->reportsReload.greportsreload = 0;
        {
            ui::ReportDialog d(*gs, device, registry, pages);
            d.show();
            d.close();
        }
        QVERIFY(gs->reportsReload.greportsreload != 0);
    }
};

QTEST_MAIN(ReportDialogTest)
#include "report_dialog_test.moc"
