// Keys typed through the X server itself, as a fast typist types them: the window system hands a
// question box the keyboard only some time after it opens, and every key typed in between must
// still reach the box. Runs on the xcb platform under an X server of its own (with_xvfb.sh), with
// the keys made by xdotool through the server's test extension.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QtTest>

#include "commands/game_state.h"
#include "double_press.h"
#include "ui/dec_form.h"
#include "ui/main_window.h"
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

    // What the window's focus holds: a box's text, or the tab a tab bar is on.
    static QString Focus(const QDialog& d) {
        const QWidget* focus = d.focusWidget();
        if (const auto* box = qobject_cast<const QLineEdit*>(focus)) return box->text();
        if (const auto* tabs = qobject_cast<const QTabBar*>(focus))
            return QString("tab %1 of %2").arg(tabs->currentIndex() + 1).arg(tabs->count());
        return QString("(the focus is on %1)").arg(focus ? focus->metaObject()->className() : "nothing");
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

    // A command that hides the main window to open its own leaves the keyboard with no window of
    // the program's until the window system hands it to the new one: the keys typed meanwhile
    // reach the new window. Alt+D opens the decision form at its quarter box, which takes the
    // quarter typed; Alt+O opens the options at their tab bar, on the third tab, where the arrows
    // move from tab to tab: a key lost shows as another tab.
    void keysTypedAsACommandOpensItsWindowReachIt_data() {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("apart");
        QTest::addColumn<QString>("typed");
        const QStringList form{"alt+d", "2", "period", "3"}, options{"alt+o", "Left", "Left", "Right"};
        for (int apart : {1, 5, 10, 20}) {
            QTest::addRow("decision form, %d ms", apart) << form << apart << "2.3";
            QTest::addRow("options, %d ms", apart) << options << apart << "tab 2 of 4";
        }
    }

    void keysTypedAsACommandOpensItsWindowReachIt() {
        QFETCH(QStringList, keys);
        QFETCH(int, apart);
        QFETCH(QString, typed);
        for (int round = 0; round < 3; ++round) {
            test::UiProgram p;
            test::WriteGame(p, 6, 0);
            ui::TlxMain w(*p.gs, &p.profile);
            QProcess xdotool;
            QString seen;
            // The window opened is closed once the keys have reached it, or after a while without.
            w.setDialogRunner([&](QDialog& d) {
                QElapsedTimer opened;
                opened.start();
                QTimer look;
                connect(&look, &QTimer::timeout, &d, [&] {
                    seen = Focus(d);
                    if ((xdotool.state() == QProcess::NotRunning && seen == typed) || opened.elapsed() > 3000)
                        d.QDialog::done(QDialog::Rejected);
                });
                look.start(10);
                return d.exec();
            });
            w.main(test::QuickStart());
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            test::WaitPastDoubleClickInterval();
            xdotool.start("xdotool", QStringList{"key", "--delay", QString::number(apart)} + keys);
            QVERIFY(xdotool.waitForStarted());
            QVERIFY(QTest::qWaitFor(
                [&] { return xdotool.state() == QProcess::NotRunning && !seen.isEmpty(); }, 10000));
            QCOMPARE(xdotool.exitCode(), 0);
            QVERIFY2(seen == typed,
                     qPrintable(QString("round %1: the window's focus holds \"%2\"").arg(round).arg(seen)));
        }
    }
};

QTEST_MAIN(QuestionBoxKeysTest)
#include "question_box_keys_test.moc"
