// The program's start beside another program the teacher types into: lines typed there while the
// start-up picture and then the window show all reach it, and none reaches a command here (a
// Return on New Game would make a game); with nothing typed elsewhere, the window opens with the
// keyboard. Runs on the xcb platform under an X server of its own (with_xvfb.sh), with another X
// client beside it (xcb_other_client) and the keys and clicks made by xdotool.
#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QtTest/QtTest>
#include <optional>

#include "double_press.h"
#include "other_client.h"
#include "x_program.h"
#include "x_typist.h"

using namespace tlx;

namespace {

constexpr int kLines = 10;

// The start as the teacher sees it: the start-up picture for a while, then the window.
ui::StartupOptions WithSplash(int ms) {
    ui::StartupOptions o;
    o.splashMilliseconds = ms;
    o.showSplash = true;
    return o;
}

// What xdotool says of the window that has the keyboard.
QString FocusedWindow() {
    QProcess xdotool;
    xdotool.start("xdotool", {"getwindowfocus"});
    if (!xdotool.waitForFinished(10000)) return {};
    return QString::fromLatin1(xdotool.readAllStandardOutput()).trimmed();
}

}  // namespace

class StartKeysTest : public QObject {
    Q_OBJECT

    // The other program the teacher types into.
    test::OtherClient other;

    void Rows() {
        QTest::addColumn<int>("apart");
        QTest::addColumn<int>("busy");
        for (int round = 1; round <= test::Rounds(10); ++round) {
            QTest::addRow("1 ms, round %d", round) << 1 << 0;
            QTest::addRow("20 ms beside four busy loops, round %d", round) << 20 << 4;
        }
    }

  private slots:
    void initTestCase() {
        test::RequireXServerAndXdotool();
        if (QTest::currentTestFailed()) return;
        other.Start();
    }

    void cleanupTestCase() { other.Stop(); }

    // Each row from the other program with the keyboard, as the teacher works in it, its keys
    // forgotten.
    void init() {
        test::ForgetEarlierPresses();
        test::Xdotool({"mousemove", "--window", other.Window(), "50", "50", "click", "1"});
        QVERIFY2(QTest::qWaitFor([&] { return FocusedWindow() == other.Window(); }, 15000),
                 "the other program never got the keyboard");
        other.Forget();
    }

    // Lines typed into the other program, each a digit and Return, a fifth of a second apart,
    // from before the start until after the window showed: every key reaches the other program,
    // none presses New Game or opens a page here, and the window waits for the teacher without the
    // keyboard.
    void linesTypedElsewhereDuringTheStartStayThere_data() { Rows(); }
    void linesTypedElsewhereDuringTheStartStayThere() {
        QFETCH(int, apart);
        QFETCH(int, busy);
        std::optional<test::BusyLoops> load(busy);
        test::XProgram x(6, 6);
        int newGames = 0;
        connect(x.w.newGameButton(), &QPushButton::clicked, this, [&] { ++newGames; });
        QStringList commands;
        for (int line = 0; line < kLines; ++line)
            commands << test::KeysApart(apart, {"1", "Return"}) << "sleep"
                     << "0.2";
        QProcess typist;
        typist.start("xdotool", commands);
        QVERIFY2(typist.waitForStarted(), "xdotool did not start");
        // The program starts with the teacher already typing.
        QVERIFY2(test::WaitAsTheProgram([&] { return !other.Keys().isEmpty(); }, 10000),
                 "the other program got no key");
        x.w.main(WithSplash(800));
        QVERIFY2(test::WaitAsTheProgram([&] { return typist.state() == QProcess::NotRunning; }, 30000),
                 "xdotool did not end");
        (void)test::WaitAsTheProgram([&] { return other.Keys().size() >= 2 * kLines; }, 5000);
        const bool hadKeyboard = x.w.isActiveWindow();
        if (x.open) x.open->QDialog::done(QDialog::Rejected);
        QCOMPARE(other.Keys().size(), 2 * kLines);
        QCOMPARE(newGames, 0);
        QCOMPARE(x.opened, 0);
        QVERIFY2(!hadKeyboard, "the window took the keyboard");
        QVERIFY(x.w.isVisible());
    }

    // The other program had the keyboard as the program started, and nothing was typed there
    // since: the window opens with the keyboard, New Game holding it.
    void aStartWithNothingTypedElsewhereTakesTheKeyboard_data() { Rows(); }
    void aStartWithNothingTypedElsewhereTakesTheKeyboard() {
        QFETCH(int, busy);
        std::optional<test::BusyLoops> load(busy);
        test::XProgram x(6, 6);
        x.w.main(WithSplash(300));
        QVERIFY2(QTest::qWaitForWindowActive(&x.w, 15000), "the window did not get the keyboard");
        QCOMPARE(x.w.focusWidget(), static_cast<QWidget*>(x.w.newGameButton()));
    }
};

QTEST_MAIN(StartKeysTest)
#include "start_keys_test.moc"
