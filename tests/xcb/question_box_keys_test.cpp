// Keys typed through the X server itself, as a fast typist types them: the window system hands a
// question box the keyboard only some time after it opens, and every key typed in between must
// still reach the box. Runs on the xcb platform under an X server of its own (with_xvfb.sh), with
// the keys made by xdotool through the server's test extension.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QtTest>

#include "commands/game_state.h"
#include "double_press.h"
#include "ui/dec_form.h"
#include "ui_test_game.h"

using namespace tlx;

class QuestionBoxKeysTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<GameState> gs;

    // Types the keys (xdotool's names) through the X server, the given milliseconds apart, and
    // waits until the program has seen them all: the keys are in the server's queue once xdotool
    // ends, and the program has handled them once a round trip made after them comes back.
    static void Type(const QStringList& keys, int apart) {
        QProcess xdotool;
        xdotool.start("xdotool", QStringList{"key", "--delay", QString::number(apart)} + keys);
        QVERIFY(xdotool.waitForStarted());
        QVERIFY(QTest::qWaitFor([&] { return xdotool.state() == QProcess::NotRunning; }, 10000));
        QCOMPARE(xdotool.exitCode(), 0);
    }

  private slots:
    void initTestCase() {
        QVERIFY2(QGuiApplication::platformName() == "xcb", "run with -platform xcb under an X server");
        QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is not installed");
    }

    void init() {
        test::ForgetEarlierPresses();
        gs = test::DecisionFormGame(dir);
        QVERIFY(CreateDecisionFile(gs->settings, gs->decisions, gs->decisionStatus, 3));
    }

    // With an unsaved rate, Alt+D asks whether to discard it; "d" typed at once answers Discard,
    // and the new rate typed after it, and its Return, are taken.
    void keysTypedAsAQuestionOpensAnswerIt() {
        for (int round = 0; round < 5; ++round) {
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
            // A question left open by lost keys is closed, so that the test ends and says so.
            bool leftOpen = false;
            QTimer::singleShot(2000, &f, [&] {
                if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                    leftOpen = true;
                    box->reject();
                }
            });
            Type({"alt+d", "d", "9", "period", "9", "1", "Return"}, 1);
            if (QTest::currentTestFailed()) return;
            // The last key moves the focus on to the next value.
            (void)QTest::qWaitFor([&] { return f.focusWidget() == f.valueBox(3); }, 2000);
            QVERIFY2(!leftOpen, "the question was left open");
            QCOMPARE(prime->text(), QString("9.91"));
            QWidget* focus = f.focusWidget();
            QVERIFY2(
                focus == f.valueBox(3),
                qPrintable(QString("round %1: the focus is on %2 \"%3\"")
                               .arg(round)
                               .arg(focus ? focus->metaObject()->className() : "nothing")
                               .arg(qobject_cast<QLineEdit*>(focus) ? qobject_cast<QLineEdit*>(focus)->text()
                                                                    : QString())));
        }
    }
};

QTEST_MAIN(QuestionBoxKeysTest)
#include "question_box_keys_test.moc"
