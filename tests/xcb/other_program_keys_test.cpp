// Keys typed into another program while a window of this one opens reach that program, and never
// this one. Runs on the xcb platform under an X server of its own (with_xvfb.sh), with another X
// client beside it (xcb_other_client) and the keys and clicks made by xdotool.
#include <QApplication>
#include <QDialog>
#include <QProcess>
#include <QtTest/QtTest>

#include "double_press.h"
#include "other_client.h"
#include "x_program.h"
#include "x_typist.h"

using namespace tlx;

class OtherProgramKeysTest : public QObject {
    Q_OBJECT

    // The other program the teacher types into.
    test::OtherClient other;

  private slots:
    void initTestCase() {
        test::RequireXServerAndXdotool();
        if (QTest::currentTestFailed()) return;
        other.Start();
    }

    void cleanupTestCase() { other.Stop(); }

    // Each row from a fresh start: the other program's keys forgotten, a game of its own.
    void init() {
        test::ForgetEarlierPresses();
        other.Forget();
    }

    // The teacher opens a page with its access key, clicks the other program at once (which
    // takes the keyboard, as a window manager gives it on a click) and types 7 7 into it while the
    // window opens: the other program gets both keys, and the window none. A key typed into
    // the window afterwards, once it has the keyboard again, is all it gets.
    void keysTypedIntoAnotherProgramReachIt_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<Qt::Key>("markKey");
        QTest::addColumn<QString>("holds");
        QTest::addColumn<bool>("run");
        QTest::addRow("decision form") << "alt+d"
                                       << "5" << Qt::Key_5 << "5" << false;
        QTest::addRow("options") << "alt+o"
                                 << "Left" << Qt::Key_Left << "tab 2 of 4" << false;
        // The report dialog after a Run: the arrow moves its grid's cursor.
        QTest::addRow("reports") << "alt+p"
                                 << "Right" << Qt::Key_Right << "(the focus is on QWidget)" << true;
    }

    void keysTypedIntoAnotherProgramReachIt() {
        QFETCH(QString, command);
        QFETCH(QString, mark);
        QFETCH(Qt::Key, markKey);
        QFETCH(QString, holds);
        QFETCH(bool, run);
        test::XProgram x(6, run ? 6 : 0);
        QString held;
        bool marked = false;
        x.Start();
        if (run) x.RunOnce();
        // The window manager put the other program's window where it chose: the click goes into it.
        test::Xdotool({"key", command, "mousemove", "--window", other.Window(), "50", "50", "click", "1"});
        // The keys go into the other program once it has the keyboard, as the teacher sees it
        // there: on a loaded machine it takes that a while after the click, and a key typed
        // before then is still this window's, as the window system had it when it was typed.
        QVERIFY2(test::WaitAsTheProgram([&] { return other.Output().contains("focus"); }, 15000),
                 "the other program never got the keyboard");
        test::Xdotool({"key", "--delay", "20", "7", "7"});
        // The page shows, and the other program gets the keys typed into it (or a while passes
        // without them).
        QVERIFY2(test::WaitAsTheProgram([&] { return x.open != nullptr; }, 15000), "no page showed");
        (void)test::WaitAsTheProgram([&] { return other.Keys().size() >= 2; }, 5000);
        // The teacher comes back to the window (as a window manager gives it the keyboard) and
        // types a key into it; once that key has acted, every key the window got has.
        const test::OnRelease afterMark(markKey, [&] {
            marked = true;
            held = x.open ? test::FocusHolds(*x.open) : QString("(no page open)");
        });
        test::Xdotool({"windowfocus", "--sync", QString::number(x.w.winId()), "key", mark});
        const bool inTime = test::WaitAsTheProgram([&] { return marked; }, 15000);
        if (x.open) x.open->QDialog::done(QDialog::Rejected);
        QVERIFY2(inTime, "the key typed into the window never acted");
        QVERIFY2(other.Keys().size() == 2, qPrintable("the other program got " + other.Output().simplified() +
                                                      "; the window holds " + held));
        QCOMPARE(other.Keys()[0], other.Keys()[1]);
        QCOMPARE(held, holds);
    }
};

QTEST_MAIN(OtherProgramKeysTest)
#include "other_program_keys_test.moc"
