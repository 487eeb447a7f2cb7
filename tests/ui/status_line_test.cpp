// The status lines give commands a teacher types into a terminal: their text is selected by
// keyboard and by mouse, and a copy puts the command on the clipboard whole, as the program said
// it, whether the line shows it whole or cut short.
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QtTest/QtTest>

#include "ui/fitted_text.h"

using namespace tlx::ui;

namespace {

const QString kCommand =
    "chgrp tlxclass '/srv/class folder/GAMEINI.TLX' '/srv/class folder/DECIS01.TLX' && chmod g+rw "
    "'/srv/class folder/GAMEINI.TLX' '/srv/class folder/DECIS01.TLX'";
const QString kRefusal =
    "The settings file /srv/class folder/GAMEINI.TLX cannot be read (Permission denied: owner tlxteacha, "
    "group tlxteacha, rw-------: its group may not read it); no game is opened; their owner tlxteacha or the "
    "administrator can let this user read and write them with: " +
    kCommand;

// A window with a status line at its foot as the main window has it, and a box that had the
// keyboard before.
struct Window {
    QWidget window;
    QLineEdit* box = new QLineEdit("0.00", &window);
    QLabel* line = new QLabel(&window);
    explicit Window(const QString& text, int maxHeight) {
        window.resize(760, 560);
        box->setGeometry(10, 10, 100, 24);
        line->setTextFormat(Qt::PlainText);
        line->setGeometry(0, 480, 760, 20);
        line->setStyleSheet("QLabel { background: rgb(224,224,224); padding-left: 4px; }");
        line->setWordWrap(true);
        ReadWholeOnFocus(line, 0);
        window.show();
        box->setFocus();
        ShowStatusText(line, text, 20, maxHeight);
    }
};

}  // namespace

class StatusLineTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { QGuiApplication::clipboard()->setText("before"); }

    // Tab reaches a line that gives a command; Ctrl+C there copies the whole line, and a selection
    // made by keyboard (from the command's first character to the end) copies just the command.
    void keyboardSelectsAndCopiesTheCommand_data() {
        QTest::addColumn<int>("maxHeight");
        QTest::newRow("shown whole") << 120;
        QTest::newRow("cut short, shown whole on focus") << 20;
    }
    void keyboardSelectsAndCopiesTheCommand() {
        QFETCH(int, maxHeight);
        Window w(kRefusal, maxHeight);
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        QTest::keyClick(w.box, Qt::Key_Tab);
        QTRY_VERIFY(w.line->hasFocus());
        QTest::keyClick(w.line, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), kRefusal);

        QTest::keyClick(w.line, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w.line, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), kRefusal);

        // From the start, right to the command's first character, then to the end with Shift.
        QTest::keyClick(w.line, Qt::Key_Home, Qt::ControlModifier);
        const QString shown = w.line->text();
        const qsizetype at = shown.indexOf(kCommand.left(5));
        QVERIFY(at > 0);
        for (qsizetype i = 0; i < at; ++i) QTest::keyClick(w.line, Qt::Key_Right);
        QTest::keyClick(w.line, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(w.line, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), kCommand);
    }

    // A drag of the mouse over the line selects it, and Ctrl+C copies it whole; a click alone
    // gives the line the keyboard, and copies the whole line as said.
    void mouseSelectsAndCopiesTheLine() {
        Window w(kRefusal, 120);
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        QTest::mouseClick(w.line, Qt::LeftButton, {}, QPoint(3, 3));
        QTRY_VERIFY(w.line->hasFocus());
        QTest::keyClick(w.line, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), kRefusal);

        QGuiApplication::clipboard()->setText("before");
        const QPoint from(5, 3), to(w.line->width() - 2, w.line->height() - 2);
        QTest::mousePress(w.line, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 10; ++step) QTest::mouseMove(w.line, from + (to - from) * step / 10);
        QTest::mouseRelease(w.line, Qt::LeftButton, {}, to);
        QVERIFY(w.line->hasSelectedText());
        QVERIFY(w.line->selectedText().endsWith(kCommand));
        QTest::keyClick(w.line, Qt::Key_C, Qt::ControlModifier);
        const QString copied = QGuiApplication::clipboard()->text();
        QVERIFY2(copied.endsWith(kCommand), qPrintable(copied));
        QVERIFY2(kRefusal.endsWith(copied), qPrintable(copied));
    }

    // A line without a command, shown whole, is passed over by Tab, as before.
    void aLineWithoutACommandIsNoStopOfTab() {
        Window w("Finished Running Cycle 2.3", 120);
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        QCOMPARE(w.line->focusPolicy(), Qt::ClickFocus);
    }
};

QTEST_MAIN(StatusLineTest)
#include "status_line_test.moc"
