// The decision form window driven offscreen: typing, Enter, saving, the quarter box, and a
// refused value that keeps the focus and swallows the click that would have moved it.
#include "ui/dec_form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QtTest>
#include <cstring>
#include <fstream>
#include <iterator>

#include "gamefiles/decision_file.h"
#include "platform/tone.h"
#include "printing/number_format.h"
#include "state/economy.h"
#include "state/period_tables.h"

using namespace tlx;

class DecFormTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<GameState> gs;
    int tones = 0;
    std::unique_ptr<ScopedToneSink> sink;

    std::string FileBytes() {
        std::ifstream in(DecisionFilePath(*gs, gs->ggamenumber), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::string ValueBytes(int year, int quarter, int bank, int k) {
        return FileBytes().substr(4 * (DecisionValueNumber(year, quarter, bank, k) - 1), 4);
    }
    void Show(ui::DecForm& f) {
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
    }
    // Clicks as the user does: through the window, where the window system hands out the focus.
    void Click(ui::DecForm& f, QWidget* w) {
        QTest::mouseClick(f.windowHandle(), Qt::LeftButton, {}, w->mapTo(&f, w->rect().center()));
    }
    void TypeInto(ui::DecForm& f, QLineEdit* box, const QString& text) {
        Click(f, box);
        box->selectAll();
        QTest::keyClicks(box, text);
    }

  private slots:
    void init() {
        gs = MakeGameState();
        InitPeriodTables(*gs);
        LoadEconomy1(*gs);
        gs->gdatadir = dir.path().toStdString() + "/";
        gs->ggamenumber = 3;
        gs->ggamename1 = "Monday Section";
        gs->gnumberofbanks = 2;
        gs->glowd = 2.2;
        gs->gcurrentcycle = 6;
        QVERIFY(CreateDecisionFile(*gs, 3));
        tones = 0;
        sink = std::make_unique<ScopedToneSink>([this](int hz, int ms) {
            QCOMPARE(hz, 1000);
            QCOMPARE(ms, 100);
            ++tones;
        });
    }
    void cleanup() { sink.reset(); }

    void windowAsLaidOut() {
        ui::DecForm f(*gs);
        Show(f);
        QCOMPARE(f.windowTitle(), QString("Tellerix Bank Game XII - Decisions"));
        QCOMPARE(f.size(), QSize(760, 560));
        QVERIFY(f.isModal());
        QCOMPARE(f.quarterBox()->text(), QString("2.2"));
        QCOMPARE(QApplication::focusWidget(), f.quarterBox());
        QCOMPARE(f.labelBox(2)->text(), QString("    Prime Loans Interest Rate"));
        QVERIFY(f.bankLabel(1)->isVisible());
        QVERIFY(!f.bankLabel(2)->isVisible());
        QCOMPARE(f.valueBox(72)->text(), QString("999"));
        if (const QByteArray grab = qgetenv("TLX_GRAB_DIR"); !grab.isEmpty())
            QVERIFY(f.grab().save(QString::fromLocal8Bit(grab) + "/dec_form.png"));
    }

    // The quarter box has the focus first, and entering it before the first decided quarter jumps
    // to 2.2.
    void opensOnTheFirstDecidedQuarter() {
        gs->gcurrentcycle = 1;
        ui::DecForm f(*gs);
        Show(f);
        QTRY_COMPARE(f.quarterBox()->text(), QString("2.2"));
        QCOMPARE(gs->gcurrentcycle, int16_t(6));
    }

    void typeEnterAndSave() {
        ui::DecForm f(*gs);
        Show(f);
        TypeInto(f, f.valueBox(7), "9.85");
        QTest::keyClick(f.valueBox(7), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.valueBox(8));  // the next input row
        QCOMPARE(f.valueBox(8)->selectedText(), f.valueBox(8)->text());
        Click(f, f.saveButton());
        QCOMPARE(tones, 0);
        QCOMPARE(ValueBytes(2, 2, 1, 9), std::string("\x5F\xBA\xC9\x3D", 4));
        QVERIFY(f.isVisible());
        QVERIFY(f.statusLabel()->text().isEmpty());
    }

    void refusedValueKeepsTheFocus() {
        const std::string before = FileBytes();
        ui::DecForm f(*gs);
        Show(f);
        TypeInto(f, f.valueBox(2), "25");  // far above the prime-rate maximum
        QTest::keyClick(f.valueBox(2), Qt::Key_Return);
        QCOMPARE(tones, 1);
        QCOMPARE(QApplication::focusWidget(), f.valueBox(2));
        // A click on another box or on a button is swallowed: the focus stays, nothing is saved.
        Click(f, f.valueBox(3));
        QCOMPARE(QApplication::focusWidget(), f.valueBox(2));
        Click(f, f.saveAndReturnButton());
        QCOMPARE(QApplication::focusWidget(), f.valueBox(2));
        QVERIFY(f.isVisible());
        QTest::keyClick(f.valueBox(2), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.valueBox(2));
        QCOMPARE(tones, 4);
        QVERIFY(FileBytes() == before);
        // An access key is checked too.
        QTest::keyClick(f.valueBox(2), Qt::Key_S, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), f.valueBox(2));
        QVERIFY(FileBytes() == before);
        // A corrected value lets the focus go, and Save and Return closes the form.
        TypeInto(f, f.valueBox(2), "9");
        Click(f, f.saveAndReturnButton());
        QTRY_VERIFY(!f.isVisible());
        float prime;
        std::memcpy(&prime, ValueBytes(2, 2, 1, 6).data(), 4);
        QCOMPARE(prime, 0.09f);
    }

    // The tone is often silent: the status line says which limits the value broke, and clears
    // when a valid value is entered.
    void refusedValueIsExplainedOnTheStatusLine() {
        const std::string before = FileBytes();
        gs->gbankname(1) = "First National Bank and Trust Company of Greater Springfield, Illinois";
        ui::DecForm f(*gs);
        Show(f);
        const QString range = QString::fromStdString(FormatNumber(gs->gdecrows(2).Minimum, "0.00") + " and " +
                                                     FormatNumber(gs->gdecrows(2).Maximum, "0.00"));
        TypeInto(f, f.valueBox(2), "25");
        Click(f, f.saveButton());
        QCOMPARE(f.statusLabel()->text(), "Prime Loans Interest Rate must lie within " + range);
        QVERIFY(f.statusLabel()->isVisible());
        QCOMPARE(QApplication::focusWidget(), f.valueBox(2));
        QVERIFY(FileBytes() == before);
        if (const QByteArray grab = qgetenv("TLX_GRAB_DIR"); !grab.isEmpty())
            QVERIFY(f.grab().save(QString::fromLocal8Bit(grab) + "/dec_form_refused.png"));
        // A valid rate clears the line, and the next rate row, still at 0.00, says its own limits.
        TypeInto(f, f.valueBox(2), QString::fromStdString(FormatNumber(gs->gdecrows(2).Maximum, "0.00")));
        QTest::keyClick(f.valueBox(2), Qt::Key_Return);
        QVERIFY(f.statusLabel()->text().isEmpty());
        Click(f, f.saveButton());
        QVERIFY(f.statusLabel()->text().startsWith("High Loans Interest Rate must lie within "));
        QVERIFY(FileBytes() == before);
    }

    // A long game or bank name is shown whole, in a smaller type if need be; when even that is
    // too narrow, the label is cut with an ellipsis and its tooltip holds the whole name.
    void longNamesAreReadable() {
        const std::string longName = "First National Bank and Trust Company of Greater Springfield, Illinois";
        const std::string veryLong = longName + " and its Savings and Loan Subsidiaries, Incorporated";
        gs->gbankname(1) = gs->gbankkey(1) = longName;
        gs->gbankkey(2) = veryLong;
        ui::DecForm f(*gs);
        Show(f);
        QLabel* name = f.findChild<QLabel*>("Label3");
        QVERIFY(name);
        // The name is wider than the label in the form's own type.
        QVERIFY(QFontMetrics(f.font()).horizontalAdvance(QString::fromStdString(longName)) >
                name->contentsRect().width());
        QCOMPARE(name->text(), QString::fromStdString(longName));
        QVERIFY(QFontMetrics(name->font()).horizontalAdvance(name->text()) <= name->contentsRect().width());
        QVERIFY(name->font().pixelSize() < f.font().pixelSize());  // shown smaller, so whole
        QCOMPARE(name->toolTip(), QString::fromStdString(longName));
        Click(f, f.bankLabel(1));
        QCOMPARE(name->toolTip(), QString::fromStdString(veryLong));
        QVERIFY(name->text().endsWith(QChar(0x2026)));
        Click(f, f.bankLabel(0));
        QCOMPARE(name->text(), QString::fromStdString(longName));
        if (const QByteArray grab = qgetenv("TLX_GRAB_DIR"); !grab.isEmpty())
            QVERIFY(f.grab().save(QString::fromLocal8Bit(grab) + "/dec_form_long_name.png"));
    }

    void quarterBoxAndBankLabels() {
        ui::DecForm f(*gs);
        Show(f);
        QLineEdit* year = f.quarterBox();
        year->selectAll();
        QTest::keyClicks(year, "2.5");
        QCOMPARE(year->text(), QString("2.4"));
        QCOMPARE(gs->gcurrentcycle, int16_t(8));
        QTest::keyClick(year, Qt::Key_Plus);
        QCOMPARE(year->text(), QString("3.1"));
        // A bank label takes no focus: the typed but unchecked value is dropped with the switch.
        TypeInto(f, f.valueBox(2), "8.5");
        Click(f, f.bankLabel(1));
        QCOMPARE(gs->gdecbank, int16_t(2));
        QCOMPARE(QApplication::focusWidget(), f.valueBox(2));
        Click(f, f.bankLabel(0));
        QCOMPARE(f.valueBox(2)->text(), QString("0.00"));
    }

    void failedSaveIsShown() {
        ui::DecForm f(*gs);
        Show(f);
        TypeInto(f, f.valueBox(2), "9.5");
        gs->gdatadir = dir.path().toStdString() + "/missing/";
        Click(f, f.saveAndReturnButton());
        QVERIFY(f.isVisible());
        QVERIFY(f.statusLabel()->text().contains("could not be saved"));
        QCOMPARE(f.valueBox(2)->text(), QString("9.5"));
    }
};

QTEST_MAIN(DecFormTest)
#include "dec_form_test.moc"
