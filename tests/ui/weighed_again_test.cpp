// A page's line shown in the main window gives a command only while its cause stands: the cause
// mended while another window is in front, the window activated again, and the line keeps its words
// without the command.
#include <sys/stat.h>

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QtTest>
#include <filesystem>
#include <fstream>
#include <string>

#include "commands/game_state.h"
#include "filesafety/shell_quoted.h"
#include "pages.h"
#include "ui/dec_form.h"
#include "ui/main_window.h"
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
    // away and the file put back while a terminal is in front, the window activated again: the rm is
    // gone, the words stay, and the line says that Revert to Saved reads the file now, which it does.
    void theDecisionFormsLineLosesTheCommandOfAMendedCause() {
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

        std::filesystem::remove(file);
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
};

QTEST_MAIN(WeighedAgainTest)
#include "weighed_again_test.moc"
