// Keys typed through the X server itself, as a fast typist types them: the window system hands a
// question box, or a window a command opens, the keyboard only some time after it opens, and every
// key typed in between must still reach it. Runs on the xcb platform under an X server of its own
// (with_xvfb.sh), with the keys made by xdotool through the server's test extension. Each row
// starts from a game and windows of its own, and waits for its last key to have acted, however
// long a loaded machine takes, rather than for a fixed time.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QtTest>
#include <memory>

#include "commands/game_state.h"
#include "double_press.h"
#include "pages.h"
#include "ui/dec_form.h"
#include "ui_test_game.h"
#include "x_program.h"
#include "x_typist.h"

using namespace tlx;

namespace {

// How long a row waits at most for its last key to act: only a key lost ever takes that long.
constexpr int kKeysLimitMs = 30000;

}  // namespace

class QuestionBoxKeysTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<GameState> gs;

  private slots:
    void initTestCase() { test::RequireXServerAndXdotool(); }

    void init() {
        test::ForgetEarlierPresses();
        dir = std::make_unique<QTemporaryDir>();
        gs = test::DecisionFormGame(*dir);
        QVERIFY(CreateDecisionFile(gs->settings, gs->decisions, gs->decisionStatus, 3));
    }

    void cleanup() {
        gs.reset();
        dir.reset();
    }

    // With an unsaved rate, Alt+D asks whether to discard it; "d" typed at once answers Discard,
    // and the new rate typed after it, and its Return, are taken. Each row the same, from a fresh
    // form: the window system's delays differ from one time to the next.
    void keysTypedAsAQuestionOpensAnswerIt_data() {
        QTest::addColumn<int>("round");
        for (int round = 1; round <= 5; ++round) QTest::addRow("round %d", round) << round;
    }

    void keysTypedAsAQuestionOpensAnswerIt() {
        ui::DecForm f(*gs);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QLineEdit* prime = f.valueBox(2);
        prime->setFocus();
        prime->selectAll();
        QTest::keyClicks(prime, "10.3");
        test::WaitPastDoubleClickInterval();
        bool acted = false;
        const test::OnRelease afterReturn(Qt::Key_Return, [&] { acted = true; });
        test::Xdotool({"key", "--delay", "1", "alt+d", "d", "9", "period", "9", "1", "Return"});
        if (QTest::currentTestFailed()) return;
        const bool inTime = QTest::qWaitFor([&] { return acted; }, kKeysLimitMs);
        // A question left open by lost keys is closed, so that the test ends and says so.
        bool leftOpen = false;
        if (auto* box = test::ShownQuestion()) {
            leftOpen = true;
            box->reject();
        }
        QVERIFY2(!leftOpen, "the question was left open");
        QVERIFY2(inTime, "the Return typed last never reached the form");
        QCOMPARE(prime->text(), QString("9.91"));
        // The Return moved the focus on to the next value.
        QWidget* focus = f.focusWidget();
        QVERIFY2(focus == f.valueBox(3),
                 qPrintable(QString("the focus is on %1 \"%2\"")
                                .arg(focus ? focus->metaObject()->className() : "nothing")
                                .arg(qobject_cast<QLineEdit*>(focus) ? qobject_cast<QLineEdit*>(focus)->text()
                                                                     : QString())));
    }

    // A command that opens its page in place of the main window's page: the keys typed meanwhile
    // reach the page, through the program's own path (nothing of the test drives the page). Alt+D opens the
    // decision form at its quarter box, which takes the quarter typed; Alt+O opens the options at their tab
    // bar, on the third tab, where the arrows move from tab to tab: a key lost shows as another tab. Escape
    // closing the form hands the keyboard back to the main window, whose Alt+D opens it again at once.
    void keysTypedAsACommandOpensItsWindowReachIt_data() {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("apart");
        QTest::addColumn<Qt::Key>("last");
        QTest::addColumn<int>("windows");
        QTest::addColumn<QString>("typed");
        const QStringList form{"alt+d", "2", "period", "3"}, options{"alt+o", "Left", "Left", "Right"},
            again{"alt+d", "Escape", "alt+d", "2", "period", "3"};
        for (int apart : {1, 5, 10, 20}) {
            for (int round = 1; round <= 3; ++round) {
                QTest::addRow("decision form, %d ms, round %d", apart, round)
                    << form << apart << Qt::Key_3 << 1 << "2.3";
                QTest::addRow("options, %d ms, round %d", apart, round)
                    << options << apart << Qt::Key_Right << 1 << "tab 2 of 4";
            }
            QTest::addRow("decision form closed and opened again, %d ms", apart)
                << again << apart << Qt::Key_3 << 2 << "2.3";
        }
    }

    void keysTypedAsACommandOpensItsWindowReachIt() {
        QFETCH(QStringList, keys);
        QFETCH(int, apart);
        QFETCH(Qt::Key, last);
        QFETCH(int, windows);
        QFETCH(QString, typed);
        test::XProgram x(6, 0);
        QString seen;
        bool acted = false;
        // Once the last key has acted, what the open window's focus holds is what was typed.
        const test::OnRelease afterLast(last, [&] {
            acted = true;
            seen = x.open ? test::FocusHolds(*x.open) : QString("(no window open)");
            if (x.open) x.open->QDialog::done(QDialog::Rejected);
        });
        x.Start();
        test::Xdotool(QStringList{"key", "--delay", QString::number(apart)} + keys);
        if (QTest::currentTestFailed()) return;
        const bool inTime = test::WaitAsTheProgram([&] { return acted; }, kKeysLimitMs);
        // A page left open by lost keys is closed, so that the test ends and says so.
        if (x.open) x.open->QDialog::done(QDialog::Rejected);
        QVERIFY2(inTime, "the key typed last never acted");
        QCOMPARE(x.opened, windows);
        QVERIFY2(seen == typed, qPrintable(QString("the window's focus holds \"%1\"").arg(seen)));
        // The main window is back, with the keyboard.
        QVERIFY(QTest::qWaitFor([&] { return x.w.isVisible() && x.w.isActiveWindow(); }, kKeysLimitMs));
    }
};

QTEST_MAIN(QuestionBoxKeysTest)
#include "question_box_keys_test.moc"
