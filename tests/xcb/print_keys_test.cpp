// Keys typed through the X server while a print works, as a fast typist types them: each acts as
// soon as the print ends, with nothing more typed or moved. Runs on the xcb platform under an X
// server of its own (with_xvfb.sh), the keys made by xdotool through the server's test extension.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest/QtTest>
#include <functional>
#include <utility>

#include "commands/game_state.h"
#include "commands/run_game.h"
#include "double_press.h"
#include "platform/program_info.h"
#include "printing/print_primitives.h"
#include "printing/recording_device.h"
#include "ui/report_dialog.h"
#include "ui_test_game.h"
#include "x_typist.h"

using namespace tlx;

namespace {

// A page that takes a while, as a thousand-page print does: long enough to type into.
void SlowPage(const ModelState&, PageWriter& pw, int16_t b) {
    pw.gpage = 1;
    pw.gpagebank = b;
    pw.gpagetitle = "Statements";
    StartPage(pw);
    QThread::msleep(700);
    PrintAmount(pw, -12.5f, pw.grow, 2.9, 0, pw.gright, 10);
}

}  // namespace

class PrintKeysTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<GameState> gs;
    RecordingDevice device;
    RegistryStore registry;
    ReportPages pages;

    // Runs the dialog modally, as the program runs it, and starts xdotool with the commands once
    // the dialog has the keyboard and the double-click interval has passed (ready() runs just
    // before, and may start more). Nothing is polled meanwhile (a poll would itself let held keys
    // through): only a limit far beyond the print's length ends a wait for keys that never act,
    // which fails with the message given. The caller's own handlers close the dialog otherwise.
    static void TypeIntoModal(ui::ReportDialog& d, QProcess& xdotool, const QStringList& commands,
                              const char* neverActed, const std::function<void()>& ready = {}) {
        bool limitReached = false;
        QTimer limit;
        limit.setSingleShot(true);
        limit.setInterval(15000);
        connect(&limit, &QTimer::timeout, &d, [&] {
            limitReached = true;
            d.done(QDialog::Rejected);
        });
        QTimer::singleShot(0, &d, [&] {
            d.activateWindow();
            if (!QTest::qWaitForWindowActive(&d)) return d.done(QDialog::Rejected);
            test::WaitPastDoubleClickInterval();
            if (ready) ready();
            xdotool.start("xdotool", commands);
            limit.start();
        });
        d.exec();
        QVERIFY2(QTest::qWaitFor([&] { return xdotool.state() == QProcess::NotRunning; }, 10000),
                 "xdotool did not end");
        QCOMPARE(xdotool.exitStatus(), QProcess::NormalExit);
        QCOMPARE(xdotool.exitCode(), 0);
        QVERIFY2(!limitReached, neverActed);
    }

  private slots:
    void initTestCase() { test::RequireXServerAndXdotool(); }

    // Every row starts from a game of its own: three banks, one page each, a document per bank.
    void init() {
        test::ForgetEarlierPresses();
        gs = test::ReportDialogGame(dir);
        pages = ReportPages{};
        pages.bank[1] = SlowPage;
        device = RecordingDevice();
    }

    void cleanup() { SetProgramFolderForTesting(""); }

    // Alt+P prints for about two seconds; the keys typed after it, while it prints, act once it
    // has printed: Alt+C closes the dialog, a number typed on the grid's first cell and its Return
    // set that cell's copies. Nothing else is typed, moved or clicked after them.
    void keysTypedDuringAPrintActWhenItEnds_data() {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("apart");
        QTest::addColumn<bool>("closes");
        for (int apart : {30, 300}) {
            QTest::addRow("Alt+P, Alt+C %d ms later", apart)
                << QStringList{"alt+p", "alt+c"} << apart << true;
            QTest::addRow("Alt+P, 3, Return %d ms apart", apart)
                << QStringList{"alt+p", "3", "Return"} << apart << false;
        }
    }

    void keysTypedDuringAPrintActWhenItEnds() {
        QFETCH(QStringList, keys);
        QFETCH(int, apart);
        QFETCH(bool, closes);
        ui::ReportDialog d(*gs, device, registry, pages);
        QLabel* firstCell = d.findChild<QLabel*>("vis_0");
        QVERIFY(firstCell);
        QProcess xdotool;
        QString cellAfterReturn;
        // The keys are typed once the dialog has the keyboard; the Return's release, once
        // handled, or Alt+C closes it.
        const test::OnRelease afterReturn(Qt::Key_Return, [&] {
            cellAfterReturn = firstCell->text();
            d.done(QDialog::Accepted);
        });
        TypeIntoModal(d, xdotool, QStringList{"key", "--delay", QString::number(apart)} + keys,
                      "the keys typed during the print did not act without more input");
        if (QTest::currentTestFailed()) return;
        QCOMPARE(int(device.documents.size()), 3);
        if (!closes) QCOMPARE(cellAfterReturn, QString("3"));
    }

    // Space on Print, and Space again: at once (a double tap), or later while the print still
    // works, longer than the double-click interval after the first. Either way the second was
    // typed on Print as it printed, and prints nothing more: the print moved the focus on to
    // Close, where the second Space, handled only once the print has ended, must not close the
    // page.
    void spaceTwiceOnASlowPrintPrintsOnceAndKeepsThePage_data() {
        QTest::addColumn<int>("apart");
        for (int round = 1; round <= test::Rounds(3); ++round)
            for (int apart : {1, 20, 600}) QTest::addRow("%d ms apart, round %d", apart, round) << apart;
    }

    void spaceTwiceOnASlowPrintPrintsOnceAndKeepsThePage() {
        QFETCH(int, apart);
        ui::ReportDialog d(*gs, device, registry, pages);
        auto* print = d.findChild<QPushButton*>("Command1_0");
        QVERIFY(print);
        bool shownAfter = false;
        QWidget* focusAfter = nullptr;
        QProcess xdotool;
        // A Space held back reaches no control: once both are typed and the print has ended, the
        // program is given a moment to act on them (or to close the page), and what it left is
        // seen.
        QTimer settled;
        settled.setInterval(20);
        connect(&settled, &QTimer::timeout, &d, [&] {
            if (xdotool.state() != QProcess::NotRunning || d.Running()) return;
            settled.stop();
            QTimer::singleShot(QApplication::doubleClickInterval() + 200, &d, [&] {
                shownAfter = d.isVisible();
                focusAfter = d.focusWidget();
                d.done(QDialog::Accepted);
            });
        });
        TypeIntoModal(d, xdotool, {"key", "space", "sleep", QString::number(apart / 1000.0), "key", "space"},
                      "the second Space never acted", [&] {
                          print->setFocus(Qt::TabFocusReason);
                          settled.start();
                      });
        if (QTest::currentTestFailed()) return;
        QCOMPARE(int(device.documents.size()), 3);
        QVERIFY2(shownAfter, "the second Space closed the page");
        QCOMPARE(focusAfter, d.findChild<QPushButton*>("Command1_2"));
    }
};

QTEST_MAIN(PrintKeysTest)
#include "print_keys_test.moc"
