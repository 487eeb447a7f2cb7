// Whole print runs of the program's report pages on the Qt device: the jobs drawn side by side
// give the same files as jobs drawn one at a time, and a disk that fills up during a print keeps
// every earlier report whole and says so on the main window.
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest/QtTest>
#include <cerrno>
#include <cstring>
#include <map>
#include <vector>

#include "../endtoend/fixture_games.h"
#include "commands/game_state.h"
#include "commands/run_game.h"
#include "filesafety/write_failure.h"
#include "pages.h"
#include "platform/printer_catalog.h"
#include "printing/print_job.h"
#include "printing/report_dialog_logic.h"
#include "reports/report_pages.h"
#include "support/cut_off_write.h"
#include "support/print_everything.h"
#include "ui/main_window.h"
#include "ui/qt_print_device.h"
#include "ui_test_game.h"

using namespace tlx;

namespace {

// The Qt device with every job written out before the next one is laid out, as a printer that
// draws while the pages are laid out would.
class OneJobAtATime : public PrintDevice {
  public:
    explicit OneJobAtATime(PrintDevice& t) : t_(t) {}
    std::string DeviceName() const override { return t_.DeviceName(); }
    void BeginDocument() override { t_.BeginDocument(); }
    void NewPage() override { t_.NewPage(); }
    void EndDocument() override { t_.EndDocument(); }
    void AbortDocument() override { t_.AbortDocument(); }
    double PageWidth() const override { return t_.PageWidth(); }
    double PageHeight() const override { return t_.PageHeight(); }
    void SetFont(const PrintFont& f) override { t_.SetFont(f); }
    PrintFont Font() const override { return t_.Font(); }
    double TextWidth(const std::string& s) override { return t_.TextWidth(s); }
    FontExtents Extents() override { return t_.Extents(); }
    FontExtents TextInk(const std::string& s) override { return t_.TextInk(s); }
    void DrawText(double x, double y, const std::string& s) override { t_.DrawText(x, y, s); }
    void DrawScaledText(double x, double y, const std::string& s, double xs, double ys) override {
        t_.DrawScaledText(x, y, s, xs, ys);
    }
    void DrawLine(double x1, double y1, double x2, double y2) override { t_.DrawLine(x1, y1, x2, y2); }
    std::string Error() const override { return t_.Error(); }
    InPlaceNotes TakeFoundNotes() override { return t_.TakeFoundNotes(); }

  private:
    PrintDevice& t_;
};

// Every page of every bank and both instructor groups, with or without the banks' CSV files; the
// run switches the default printer of the printer profile, when there is one.
void PrintEverything(GameState& gs, PrintDevice& device, RegistryStore& registry,
                     SystemPrinterProfile* printers, bool csv = true) {
    test::PrintEveryReport(gs, device, registry, csv, StandardReportPages(), printers);
}

QString PdfText(const QString& file) {
    QProcess p;
    p.start(QStandardPaths::findExecutable("pdftotext"), {"-layout", file, "-"});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Every file of the folder and below, hidden ones too, with its bytes.
std::map<QString, QByteArray> Snapshot(const QString& folder) {
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        files[QDir(folder).relativeFilePath(path)] =
            f.open(QIODevice::ReadOnly) ? f.readAll() : "(unreadable)";
    }
    return files;
}

}  // namespace

class PrintRunQtTest : public QObject {
    Q_OBJECT

  private slots:
    void jobsSideBySideMakeTheSameFiles() {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext is not installed");
        QTemporaryDir dir;
        const std::filesystem::path root = dir.path().toStdString();
        endtoend::FixtureGame game(root / "game", {});
        auto gs = game.Run(endtoend::kLastCycle);
        QVERIFY2(gs->model.grunfailed == 0, gs->model.grunmessage.c_str());
        gs->model.gcurrentcycle = static_cast<int16_t>(gs->model.glastruncycle + 1);
        gs->catalogue.ggamename(1) = "Print";
        gs->catalogue.ggameindex = 1;
        KeepRunResult(*gs);

        RegistryStore registry;
        ui::QtPrintDevice device(nullptr, registry);
        const QString sideBySide = dir.path() + "/side", oneByOne = dir.path() + "/one";
        QVERIFY(QDir().mkpath(sideBySide) && QDir().mkpath(oneByOne));
        SetProgramFolderForTesting(sideBySide.toStdString());
        PrintEverything(*gs, device, registry, nullptr);
        QVERIFY2(gs->printOutcome.gprintfailed == 0, gs->printOutcome.gprintproblem.c_str());
        OneJobAtATime serial(device);
        SetProgramFolderForTesting(oneByOne.toStdString());
        PrintEverything(*gs, serial, registry, nullptr);
        SetProgramFolderForTesting("");
        QVERIFY2(gs->printOutcome.gprintfailed == 0, gs->printOutcome.gprintproblem.c_str());

        const QStringList names = QDir(sideBySide).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(names, QDir(oneByOne).entryList(QDir::Files | QDir::Hidden));
        QCOMPARE(names.filter(".pdf").size(), endtoend::kTeams + 2);
        QCOMPARE(names.filter(".csv").size(), endtoend::kTeams);
        QVERIFY(names.contains("Print Bank 8 Quarter 4-4.pdf"));
        QVERIFY(names.contains("Print Instructor pp4-7  Quarter 4-4.pdf"));
        for (const QString& name : names) {
            if (name.endsWith(".csv")) {
                QCOMPARE(Snapshot(sideBySide)[name], Snapshot(oneByOne)[name]);
                continue;
            }
            const QString text = PdfText(sideBySide + "/" + name);
            QVERIFY2(text.count('\f') >= 3, qPrintable(name));
            QVERIFY2(text == PdfText(oneByOne + "/" + name), qPrintable(name));
        }
    }

    // A print that meets a full disk (a file-size limit, which binds root too) after a good one:
    // every report of the good print stays byte for byte, no temporary file is left, and the main
    // window names the first file that could not be written and why, instead of "Finished".
    void aFullDiskKeepsTheReportsAndSaysSo() {
        test::UiProgram p;
        test::WriteGame(p, 7, 7);
        WritePrivateProfileString("DATA", "PRINTER", kPdfPrinterName, p.Ini());
        ui::TlxMain w(*p.gs, &p.profile);
        const auto quick = test::QuickStart();
        w.main(quick);
        test::Settle();
        w.fullCycleAction()->trigger();
        QCOMPARE(w.statusLine()->text(), QString("Finished Running Cycle 2.3"));
        bool full = false;
        w.setReportOpener([&](GameState& gs, QWidget*, std::function<void()> closed) {
            RegistryStore registry;
            ui::QtPrintDevice device(&p.profile, registry);
            if (!full) {
                PrintEverything(gs, device, registry, &p.profile);
            } else {
                // No CSV file this time: the PDF files alone must not be taken for a success.
                test::FileSizeLimit limit(4096);
                PrintEverything(gs, device, registry, &p.profile, false);
            }
            closed();
        });

        w.reportsAction()->trigger();
        QCOMPARE(w.statusLine()->text(),
                 "Finished Running Reports 2.3; the PDF and CSV files are in " + p.dir.path());
        const QString bank1 = p.dir.path() + "/New Game 01 Bank 1 Quarter 2-3.pdf";
        // A print of a report whose earlier write in place was cut off, the file edited since, tells
        // on the status line that what the cut-off write held was kept aside.
        QVERIFY(test::CutOffThenEditByHand(bank1.toStdString(), test::ReadAll(bank1.toStdString()),
                                           "edited by hand"));
        w.reportsAction()->trigger();
        QVERIFY2(w.statusLine()->text().contains(bank1 + ".cut-off"), qPrintable(w.statusLine()->text()));
        QVERIFY(QFile::exists(bank1 + ".cut-off"));
        QFile::remove(bank1 + ".cut-off");

        const std::map<QString, QByteArray> good = Snapshot(p.dir.path());
        QVERIFY(good.count("New Game 01 Bank 1 Quarter 2-3.pdf"));
        QVERIFY(good.count("New Game 01 Instructor pp4-7  Quarter 2-3.pdf"));
        QVERIFY(good.count("New Game 01 Bank 1 Quarter 2-3.csv"));
        for (const auto& [name, bytes] : good)
            if (name.endsWith(".pdf")) QVERIFY2(bytes.size() > 4096, qPrintable(name));

        full = true;
        std::vector<std::string> messages;
        const auto read = test::ReadNotices(
            [&](const QString&, const QString& text) { messages.push_back(text.toStdString()); });
        w.reportsAction()->trigger();
        // The first reason stays on the status line; every file that could not be written is named
        // (the report dialog shows that list as its print ends: the main window does not repeat it).
        QCOMPARE(w.statusLine()->text(), "Could not write " + bank1 + ": " +
                                             QString::fromLocal8Bit(std::strerror(EFBIG)) +
                                             "; 3 files could not be written");
        QCOMPARE(messages.size(), size_t(0));
        const QString listed = QString::fromStdString(UnwrittenFilesMessage(p.gs->printOutcome));
        QVERIFY2(listed.startsWith("3 files could not be written:"), qPrintable(listed));
        for (const QString name :
             {"New Game 01 Bank 1 Quarter 2-3.pdf", "New Game 01 Instructor pp1-3  Quarter 2-3.pdf",
              "New Game 01 Instructor pp4-7  Quarter 2-3.pdf"})
            QVERIFY2(listed.contains(p.dir.path() + "/" + name), qPrintable(listed));
        const std::map<QString, QByteArray> after = Snapshot(p.dir.path());
        QCOMPARE(after.size(), good.size());
        for (const auto& [name, bytes] : good) {
            QVERIFY2(after.count(name), qPrintable(name));
            QVERIFY2(after.at(name) == bytes, qPrintable(name + " changed"));
        }
    }
};

QTEST_MAIN(PrintRunQtTest)
#include "print_run_qt_test.moc"
