// The options dialog offscreen: its tabs and captions, what saving writes, refusals, and the
// printer and font choices that are stored at once.
#include "ui/options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest/QtTest>

#include "gamefiles/game_catalogue.h"
#include "gamefiles/game_settings.h"
#include "gamefiles/printer_ops.h"
#include "ui/printer_font_choice.h"
#include "ui_test_game.h"

using namespace tlx;
using namespace tlx::ui;

namespace {

// The settings file's lines that differ between two versions of it.
QStringList Changed(const std::string& before, const std::string& after) {
    const QStringList a = QString::fromStdString(before).split("\r\n");
    const QStringList b = QString::fromStdString(after).split("\r\n");
    QStringList out;
    for (const QString& line : b)
        if (!a.contains(line)) out << line;
    for (const QString& line : a)
        if (!b.contains(line)) out << "-" + line;
    return out;
}

std::string FileText(const std::string& path) {
    std::string s;
    ReadFileContents(path, &s);
    return s;
}

}  // namespace

class OptionsDialogTest : public QObject {
    Q_OBJECT

    // Game 1 open as the main window opens it.
    static void Open(test::UiProgram& p, int cycle = 6) {
        test::WriteGame(p, cycle, 0);
        GameState& gs = *p.gs;
        InitPeriodTables(gs);
        gs.ginifile = p.Ini();
        ScanGames(gs);
        gs.ggameindex = 1;
        ReadGameHeader(gs, 1);
        ReadGameSettings(gs, 1);
    }

  private slots:
    void opensOnGameOptionsWithItsCaptions() {
        test::UiProgram p;
        Open(p);
        Parms d(*p.gs);
        QCOMPARE(d.windowTitle(), QString("The Tellerix Bank Game XII - Options"));
        QCOMPARE(d.size(), QSize(760, 560));
        QCOMPARE(d.tabs()->count(), 4);
        QCOMPARE(d.tabs()->tabText(0), QString("Course Identificarton"));
        QCOMPARE(d.tabs()->tabText(1), QString("Bank Names"));
        QCOMPARE(d.tabs()->tabText(2), QString("Game Options"));
        QCOMPARE(d.tabs()->tabText(3), QString("Print Options"));
        d.tabs()->setCurrentIndex(0);
        d.show();
        QCOMPARE(d.tabs()->currentIndex(), 2);
        QCOMPARE(d.competitiveBox()->text(), QString("Competitive Mode"));
        QVERIFY(d.competitiveBox()->isChecked());
        QCOMPARE(d.compQtrBox()->text(), QString("2.4"));
        QVERIFY(d.positionButton(2)->isChecked());
        QVERIFY(d.economyButton(1)->isChecked());
        QVERIFY(d.onePerPlayerButton()->isChecked());
        QCOMPARE(d.gameNameBox()->text(), QString("New Game 01"));
        QCOMPARE(d.saveButton()->text(), QString("&Save and Return"));
        QCOMPARE(d.cancelButton()->text(), QString("&Cancel"));
        QCOMPARE(d.printerLabel()->text(), QString("Ink"));
        QCOMPARE(d.printerCombo()->count(), 3);

        // The competitive box's caption follows its clicks.
        const QPoint box(8, d.competitiveBox()->height() / 2);
        QTest::mouseClick(d.competitiveBox(), Qt::LeftButton, {}, box);
        QCOMPARE(d.competitiveBox()->text(), QString("Competitive Mode "));
        QTest::mouseClick(d.competitiveBox(), Qt::LeftButton, {}, box);
        QCOMPARE(d.competitiveBox()->text(), QString("Competitive Mode starting in Quarter Number 2.4"));
    }

    void savesExactlyTheChangedKeys() {
        test::UiProgram p;
        Open(p);
        {
            Parms first(*p.gs);
            first.Command2_Click();  // adds "Onecopyperbank", which a new game lacks
            QCOMPARE(first.result(), int(QDialog::Accepted));
        }
        ReadGameSettings(*p.gs, 1);
        const std::string before = FileText(p.Ini());
        Parms d(*p.gs);
        d.profBox()->setText("Dr Jones");
        d.playersBox(3)->setText("4");
        d.economyButton(6)->setChecked(true);
        d.printDateBox()->setChecked(true);
        QTest::mouseClick(d.saveButton(), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QStringList changed = Changed(before, FileText(p.Ini()));
        changed.sort();
        QCOMPARE(changed, (QStringList{"-Economy=1", "-Instructor=Instructor", "-NumberofBanks=1",
                                       "-Printdate=N", "Bank3Players=4", "Economy=6", "Instructor=Dr Jones",
                                       "NumberofBanks=3", "Printdate=Y"}));
        QCOMPARE(p.gs->ginstructor, std::string("Dr Jones"));
        QCOMPARE(p.gs->geconomy, int16_t(6));

        // Cancel writes nothing.
        const std::string saved = FileText(p.Ini());
        Parms again(*p.gs);
        again.profBox()->setText("Someone Else");
        QTest::mouseClick(again.cancelButton(), Qt::LeftButton);
        QCOMPARE(again.result(), int(QDialog::Rejected));
        QCOMPARE(FileText(p.Ini()), saved);
    }

    void refusesABlankNameWithAMessage() {
        test::UiProgram p;
        Open(p);
        Parms d(*p.gs);
        const std::string before = FileText(p.Ini());
        std::string message;
        d.setMessageShow([&](const std::string& m) { message = m; });
        d.show();
        d.gameNameBox()->setText("  ");
        d.profBox()->setText("Changed");
        QTest::mouseClick(d.saveButton(), Qt::LeftButton);
        QVERIFY(!message.empty());
        QVERIFY(d.isVisible());  // the dialog stays open
        QCOMPARE(FileText(p.Ini()), before);
        message.clear();
        d.gameNameBox()->setText("Spring Game");
        d.playersBox(2)->setText("-3");
        QTest::mouseClick(d.saveButton(), Qt::LeftButton);
        QVERIFY(QString::fromStdString(message).contains("Players of Bank 2"));
        QCOMPARE(FileText(p.Ini()), before);
    }

    void renameReachesTheCatalogue() {
        test::UiProgram p;
        Open(p);
        Parms d(*p.gs);
        d.gameNameBox()->setText("Spring Game ");
        d.Command2_Click();
        QCOMPARE(p.gs->ggamename(1), std::string("Spring Game"));
        QCOMPARE(p.Key("DATA01", "Name"), std::string("Spring Game"));
    }

    void printerAndFontChoices() {
        test::UiProgram p;
        Open(p);
        Parms d(*p.gs);
        d.setPrinterFonts({"Liberation Serif", "Liberation Sans"});

        // The combo stores its printer at once; Cancel does not undo it.
        d.printerCombo()->setCurrentIndex(0);
        emit d.printerCombo()->activated(0);
        QCOMPARE(d.printerLabel()->text(), QString("Laser"));
        QCOMPARE(p.Key("DATA", "PRINTER"), std::string("Laser"));

        // A cancelled Print Setup or font dialog changes nothing.
        const std::string before = FileText(p.Ini());
        d.setPrinterPick([](const std::vector<std::string>&, const std::string&, std::string* chosen) {
            *chosen = "PDF File";
            return false;
        });
        d.DefaultPrinter_Click();
        d.setFontPick(
            [](const std::vector<std::string>&, const std::string&, std::string* face, double* size) {
                *face = "Liberation Sans";
                *size = 9;
                return false;
            });
        d.DefaultFont_Click();
        QCOMPARE(FileText(p.Ini()), before);
        QCOMPARE(GetSystemDefaultPrinter(*p.gs), std::string("Ink"));

        // Confirmed: the printer becomes the program's default and the game's printer.
        d.setPrinterPick(
            [](const std::vector<std::string>& printers, const std::string& current, std::string* chosen) {
                *chosen = printers.back();
                return current == "Ink";
            });
        d.DefaultPrinter_Click();
        QCOMPARE(p.Key("DATA", "PRINTER"), std::string("PDF File"));
        QCOMPARE(GetSystemDefaultPrinter(*p.gs), std::string("PDF File"));
        QCOMPARE(d.printerLabel()->text(), QString("Laser"));

        std::string preset = "unset";
        d.setFontPick(
            [&](const std::vector<std::string>&, const std::string& pre, std::string* face, double* size) {
                preset = pre;
                *face = "Liberation Sans";
                *size = 10.5;
                return true;
            });
        d.DefaultFont_Click();
        QCOMPARE(preset, std::string(""));
        QCOMPARE(d.fontLabel()->text(), QString("Liberation Sans"));
        QCOMPARE(d.fontSizeLabel()->text(), QString("10.5"));
        QCOMPARE(p.Key("DATA", "FONT"), std::string("Liberation Sans"));
        QCOMPARE(p.Key("DATA", "FONTSIZE"), std::string("10.5"));
        d.DefaultFont_Click();
        QCOMPARE(preset, std::string("Liberation Sans"));
    }

    void fontChooserOffersSizesFourToFourteen() {
        FontChooser c({"A", "B"}, "B");
        QCOMPARE(c.face(), std::string("B"));
        c.sizeBox()->setValue(2);
        QCOMPARE(c.size(), 4.0);
        c.sizeBox()->setValue(20);
        QCOMPARE(c.size(), 14.0);
        PrinterChooser pc({"Laser", "Ink"}, "Ink");
        QCOMPARE(pc.chosen(), std::string("Ink"));
    }
};

QTEST_MAIN(OptionsDialogTest)
#include "options_dialog_test.moc"
