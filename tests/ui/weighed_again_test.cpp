// A page's line gives a command only while its cause stands: the cause mended while another window
// is in front, the window activated again, and the line keeps its words without the command.
#include <sys/stat.h>

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QtTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "commands/game_state.h"
#include "filesafety/shell_quoted.h"
#include "pages.h"
#include "platform/program_info.h"
#include "platform/registry_store.h"
#include "printing/print_job.h"
#include "printing/recording_device.h"
#include "reports/report_pages.h"
#include "ui/dec_form.h"
#include "ui/main_window.h"
#include "ui/report_dialog.h"
#include "ui_test_game.h"

using namespace tlx;
using namespace tlx::ui;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Another window brought to the front, then w again, as the teacher comes back from a terminal.
bool Activate(QWidget& w) {
    QWidget other;
    other.show();
    other.activateWindow();
    if (!QTest::qWaitForWindowActive(&other)) return false;
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

}  // namespace

class WeighedAgainTest : public QObject {
    Q_OBJECT

  private slots:
    // The decision form opened on a game whose decision file's name holds a named pipe: its line
    // says the file cannot be read and ends with the rm that takes the pipe away. The pipe taken
    // away while a terminal is in front, the window activated again: the rm is gone and the words
    // stay; once the file is put back, the line says that Revert to Saved reads it now, which it does.
    void theDecisionFormsLineGivesNoCommandOfAMendedCause() {
        test::UiProgram p;
        test::WriteGame(p, 6, 0);
        const std::string file = p.Folder() + "/DECIS01.TLX";
        const std::string bytes = ReadAll(file);
        std::filesystem::remove(file);
        QCOMPARE(::mkfifo(file.c_str(), 0664), 0);
        TlxMain w(*p.gs, &p.profile);
        w.main(test::QuickStart());
        test::Settle();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.decisionsAction()->trigger();
        test::Settle();
        auto* form = qobject_cast<DecForm*>(test::ShownPage());
        QVERIFY(form);
        QLabel* line = form->statusLabel();
        const QString rm = QString::fromStdString("rm " + ShellQuoted(file));
        QCOMPARE(line->property("tlxStatusCommand").toString(), rm);
        QVERIFY2(line->text().endsWith(" with: " + rm), qPrintable(line->text()));
        const QString told = line->text().left(line->text().indexOf("; this user can"));

        // The pipe gone, and no file there yet: nothing is to be removed, nor is anything to be read.
        std::filesystem::remove(file);
        QVERIFY(Activate(w));
        QCOMPARE(line->property("tlxStatusCommand").toString(), QString());
        QVERIFY2(line->text().startsWith(told) && !line->text().contains("rm ") &&
                     !line->text().contains("can be read now"),
                 qPrintable(line->text()));

        std::ofstream(file, std::ios::binary) << bytes;
        QVERIFY(Activate(w));
        QCOMPARE(line->property("tlxStatusCommand").toString(), QString());
        QVERIFY2(!line->text().contains("rm "), qPrintable(line->text()));
        QVERIFY2(line->text().startsWith(told), qPrintable(line->text()));
        QVERIFY2(line->text().endsWith("; it can be read now: Revert to Saved reads it"),
                 qPrintable(line->text()));

        QTest::mouseClick(form->revertButton(), Qt::LeftButton);
        QVERIFY2(line->text().isEmpty(), qPrintable(line->text()));
        form->reject();
        test::Settle();
    }

    // A print refused by a folder that stands at a report's name: the reports page's line ends with
    // the command that takes it away. Taken away by hand, the page's window activated again: the
    // line still tells what was not written, and gives no command.
    void theReportsLineGivesNoCommandOfAMendedCause() {
        QTemporaryDir dir;
        std::unique_ptr<GameState> gs = test::ReportDialogGame(dir);
        RecordingDevice device;
        RegistryStore registry;
        ReportPages pages;
        const std::string csv = dir.path().toStdString() + "/Game Bank 1 Quarter 2-3.csv";
        std::filesystem::create_directory(csv);
        ReportDialog d(*gs, device, registry, pages);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.findChild<QPushButton*>("Command1_0")->click();
        test::Settle();
        auto* line = d.findChild<QLabel*>("printFailure");
        QVERIFY(line && line->isVisible());
        const QString command = line->property("tlxStatusCommand").toString();
        QVERIFY2(command.contains(QString::fromStdString(ShellQuoted(csv))), qPrintable(line->toolTip()));
        const QString said = line->toolTip().isEmpty() ? line->text() : line->toolTip();
        QVERIFY2(said.endsWith(" with: " + command), qPrintable(said));
        const QString told = said.left(said.indexOf(";"));

        std::filesystem::remove(csv);
        d.WeighStatusAgain();
        QCOMPARE(line->property("tlxStatusCommand").toString(), QString());
        const QString after = line->toolTip().isEmpty() ? line->text() : line->toolTip();
        QVERIFY2(after.startsWith(told) && !after.contains(" with: "), qPrintable(after));
        SetProgramFolderForTesting("");
    }
};

QTEST_MAIN(WeighedAgainTest)
#include "weighed_again_test.moc"
