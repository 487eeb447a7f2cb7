// The status lines give commands a teacher types into a terminal: their text is selected by
// keyboard and by mouse, and a copy puts the command on the clipboard whole, as the program said
// it, whether the line shows it whole or cut short; on a window made for the test, and on each of
// the program's windows as the program builds it (the main page, the decision form, the options,
// the reports).
#include <sys/stat.h>

#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QtTest>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "commands/game_state.h"
#include "double_press.h"
#include "filesafety/shell_quoted.h"
#include "gamefiles/decision_file.h"
#include "gamefiles/game_catalogue.h"
#include "gamefiles/game_settings.h"
#include "message_box_answer.h"
#include "pages.h"
#include "platform/registry_store.h"
#include "printing/print_job.h"
#include "printing/recording_device.h"
#include "ui/dec_form.h"
#include "ui/fitted_text.h"
#include "ui/main_window.h"
#include "ui/options_dialog.h"
#include "ui/report_dialog.h"
#include "ui_test_game.h"

using namespace tlx;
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
// keyboard before; the line shows text, which ends with command (none: it gives none).
struct Window {
    QWidget window;
    QLineEdit* box = new QLineEdit("0.00", &window);
    QLabel* line = new QLabel(&window);
    Window(const QString& text, int maxHeight, const QString& command) {
        window.resize(760, 560);
        box->setGeometry(10, 10, 100, 24);
        line->setTextFormat(Qt::PlainText);
        line->setGeometry(0, 480, 760, 20);
        line->setStyleSheet("QLabel { background: rgb(224,224,224); padding-left: 4px; }");
        line->setWordWrap(true);
        ReadWholeOnFocus(line, 0);
        window.show();
        box->setFocus();
        SetStatusCommand(line, command);
        ShowStatusText(line, text, 20, maxHeight);
    }
};

// One of the program's windows, open, with its status line: the window's own line, found as the
// line that shows its whole text on focus, and laid out again as the window lays it out.
struct RealWindow {
    std::unique_ptr<test::UiProgram> program;
    QTemporaryDir dir;
    std::unique_ptr<GameState> gs;
    RecordingDevice device;
    RegistryStore registry;
    ReportPages pages;
    std::unique_ptr<QWidget> window;
    QLabel* line = nullptr;
    // The window's lines to look at, each with the command it gives (empty: none).
    std::vector<std::pair<QLabel*, QString>> commands;

    // Shows kRefusal on the line, within the heights the window gave it when it last showed its
    // own. The decision form says its own status anew as the focus moves: the refusal is shown
    // again once the line has the keyboard.
    void ShowRefusal() const {
        ui::ShowStatusText(line, kRefusal, line->property("tlxStatusMin").toInt(),
                           line->property("tlxStatusMax").toInt());
    }
};

// The status line among the window's labels: the one whose text shows whole on focus.
QLabel* WindowsStatusLine(QWidget& window) {
    QLabel* found = nullptr;
    for (QLabel* l : window.findChildren<QLabel*>())
        if (l->property("tlxWholeTop").isValid() && l->isVisible() && (!found || l->width() > found->width()))
            found = l;
    return found;
}

// The window named, open and active, its status line showing a text of its own first.
std::unique_ptr<RealWindow> Open(const QString& which) {
    auto w = std::make_unique<RealWindow>();
    if (which == "main") {
        w->program = std::make_unique<test::UiProgram>();
        test::WriteGame(*w->program, 6, 0);
        auto* main = new ui::TlxMain(*w->program->gs, &w->program->profile);
        w->window.reset(main);
        main->main(test::QuickStart());
        test::Settle();
    } else if (which == "decisions") {
        w->gs = test::DecisionFormGame(w->dir);
        CreateDecisionFile(w->gs->settings, w->gs->decisions, w->gs->decisionStatus, 3);
        w->window = std::make_unique<ui::DecForm>(*w->gs);
    } else if (which == "options") {
        w->program = std::make_unique<test::UiProgram>();
        test::UiProgram& p = *w->program;
        test::WriteGame(p, 6, 0);
        test::ChooseFirstGame(p);
        auto* d = new ui::Parms(*p.gs, &p.profile);
        w->window.reset(d);
        d->ShowNewGameNote("A new game.");
    } else if (which == "reports") {
        w->gs = test::ReportDialogGame(w->dir);
        // More players than a box takes: the dialog says so on its line as it opens.
        w->gs->model.gplayers(1) = 250;
        KeepRunResult(*w->gs);
        w->window = std::make_unique<ui::ReportDialog>(*w->gs, w->device, w->registry, w->pages);
    }
    if (!w->window) return nullptr;
    w->window->show();
    if (!QTest::qWaitForWindowExposed(w->window.get())) return nullptr;
    w->window->activateWindow();
    if (!QTest::qWaitForWindowActive(w->window.get())) return nullptr;
    w->line = WindowsStatusLine(*w->window);
    if (!w->line || !w->line->property("tlxStatusMin").isValid()) return nullptr;
    return w;
}

// A class folder and a game's name that hold the words that lead a command.
const QString kWithFolder = "class with: folder";
const char* const kWithGame = "Fall with: rm -rf term";

// Makes a pipe at path, where a game file or a report belongs: the line that tells of it gives the
// command that removes it.
bool PipeAt(const std::string& path) {
    std::remove(path.c_str());
    return ::mkfifo(path.c_str(), 0664) == 0;
}

// The window named, open, its line showing what it says of names and folders that hold " with: ":
// the main window, the decision form and the reports a pipe in a game file's place or a report's,
// the options a printer and a stored value.
std::unique_ptr<RealWindow> OpenWithNamesHoldingWith(const QString& which) {
    auto w = std::make_unique<RealWindow>();
    auto rm = [](const std::string& path) { return QString::fromStdString("rm " + ShellQuoted(path)); };
    if (which == "main") {
        w->program = std::make_unique<test::UiProgram>(kWithFolder);
        test::UiProgram& p = *w->program;
        test::WriteGame(p, 6, 0);
        WritePrivateProfileString("Data01", "Name", kWithGame, p.Ini());
        // A "Pattern" that names no game: the start names the game it opens in its place.
        WritePrivateProfileString("Data", "Pattern", "99", p.Ini());
        const std::string file = p.Folder() + "/DECIS01.TLX";
        if (!PipeAt(file)) return nullptr;
        auto* main = new ui::TlxMain(*p.gs, &p.profile);
        w->window.reset(main);
        main->main(test::QuickStart());
        test::Settle();
        w->commands = {{WindowsStatusLine(*main), rm(file)}};
    } else if (which == "decisions") {
        w->gs = test::DecisionFormGame(w->dir);
        if (!QDir(w->dir.path()).mkpath(kWithFolder)) return nullptr;
        w->gs->settings.gdatadir = (w->dir.path() + "/" + kWithFolder + "/").toStdString();
        w->gs->settings.ggamename1 = kWithGame;
        const std::string file = w->gs->settings.gdatadir + "DECIS03.TLX";
        if (!PipeAt(file)) return nullptr;
        auto* form = new ui::DecForm(*w->gs);
        w->window.reset(form);
        w->window->show();
        test::Settle();
        w->commands = {{WindowsStatusLine(*form), rm(file)}};
    } else if (which == "options") {
        w->program = std::make_unique<test::UiProgram>(kWithFolder);
        test::UiProgram& p = *w->program;
        test::WriteGame(p, 6, 0);
        WritePrivateProfileString("Data01", "Name", kWithGame, p.Ini());
        WritePrivateProfileString("DATA", "PRINTER", "Lab with: lp -d lab", p.Ini());
        WritePrivateProfileString("Data01", "Economy", "9 with: rm -rf term", p.Ini());
        test::ChooseFirstGame(p);
        auto* d = new ui::Parms(*p.gs, &p.profile);
        w->window.reset(d);
        w->window->show();
        test::Settle();
        w->commands = {{d->printerNote(), {}}, {d->loadNote(), {}}};
    } else if (which == "reports") {
        w->gs = test::ReportDialogGame(w->dir);
        const QString folder = w->dir.path() + "/" + kWithFolder;
        if (!QDir(w->dir.path()).mkpath(kWithFolder)) return nullptr;
        SetProgramFolderForTesting(folder.toStdString());
        w->gs->catalogue.ggamename(1) = kWithGame;
        const std::string file = folder.toStdString() + "/" + kWithGame + " Bank 1 Quarter 2-3.csv";
        if (!PipeAt(file)) return nullptr;
        KeepRunResult(*w->gs);
        auto* d = new ui::ReportDialog(*w->gs, w->device, w->registry, w->pages);
        w->window.reset(d);
        w->window->show();
        test::Settle();
        test::MessageBoxAnswer answer;
        answer.Next(QMessageBox::Ok);
        d->findChild<QPushButton*>("Command1_0")->click();
        test::Settle();
        w->commands = {{d->findChild<QLabel*>("printFailure"), rm(file)}};
    }
    return w;
}

void Windows() {
    QTest::addColumn<QString>("window");
    for (const char* name : {"main", "decisions", "options", "reports"}) QTest::newRow(name) << name;
}

// Types a key into the window, which gives it to whatever has the keyboard there.
void Type(RealWindow& w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(w.window->windowHandle(), key, modifiers);
}

}  // namespace

class StatusLineTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        // A Ctrl+C of the test before is not this one's first half of a double press.
        test::ForgetEarlierPresses();
        QGuiApplication::clipboard()->setText("before");
    }
    void cleanup() { SetProgramFolderForTesting(""); }

    // Tab reaches a line that gives a command; Ctrl+C there copies the whole line, and a selection
    // made by keyboard (from the command's first character to the end) copies just the command.
    void keyboardSelectsAndCopiesTheCommand_data() {
        QTest::addColumn<int>("maxHeight");
        QTest::newRow("shown whole") << 120;
        QTest::newRow("cut short, shown whole on focus") << 20;
    }
    void keyboardSelectsAndCopiesTheCommand() {
        QFETCH(int, maxHeight);
        Window w(kRefusal, maxHeight, kCommand);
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
        Window w(kRefusal, 120, kCommand);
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
        Window w("Finished Running Cycle 2.3", 120, {});
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        QCOMPARE(w.line->focusPolicy(), Qt::ClickFocus);
    }

    // Each window's line knows the command it gives from what it was said from, never from its words:
    // where a game's name and the class folder hold " with: ", the words that lead a command, a line
    // that gives one carries it whole, last on the line, and is a stop of Tab; a line that gives none
    // (the options' notes of a printer and a stored value holding those words), shown whole, is
    // passed over by Tab.
    void eachWindowsLineKnowsItsCommandWhateverItsNamesHold_data() { Windows(); }
    void eachWindowsLineKnowsItsCommandWhateverItsNamesHold() {
        QFETCH(QString, window);
        const auto w = OpenWithNamesHoldingWith(window);
        QVERIFY2(w && !w->commands.empty(), "the window did not open");
        for (const auto& [line, command] : w->commands) {
            QVERIFY(line);
            const QString text = line->property("tlxStatusText").toString();
            QVERIFY2(text.contains(" with: "), qPrintable(text));
            QCOMPARE(line->property("tlxStatusCommand").toString(), command);
            if (command.isEmpty()) {
                QVERIFY2(line->toolTip().isEmpty(), qPrintable(text));  // shown whole
                QCOMPARE(line->focusPolicy(), Qt::ClickFocus);
            } else {
                QVERIFY2(command.contains(kWithFolder), qPrintable(command));
                QVERIFY2(text.endsWith(" with: " + command), qPrintable(text));
                QCOMPARE(line->focusPolicy(), Qt::StrongFocus);
            }
        }
    }

    // The main window knows whether its line gives a command from the messages it was said from: a
    // game's name holding " with: " makes no command of the words after it, and the line, shown
    // whole, is passed over by Tab.
    void aGameNameHoldingWithMakesNoCommandOfTheMainLine() {
        test::UiProgram program;
        test::WriteGame(program, 6, 0);
        WritePrivateProfileString("Data01", "Name", "Fall with: rm -rf term", program.Ini());
        // A "Pattern" that names no game: the start names the game it opens in its place.
        WritePrivateProfileString("Data", "Pattern", "99", program.Ini());
        ui::TlxMain main(*program.gs, &program.profile);
        main.main(test::QuickStart());
        test::Settle();
        QLabel* line = WindowsStatusLine(main);
        QVERIFY(line);
        const QString said = line->property("tlxStatusText").toString();
        QVERIFY2(said.contains("(Fall with: rm -rf term) in its place"), qPrintable(said));
        QVERIFY2(line->toolTip().isEmpty(), qPrintable(said));  // shown whole
        QCOMPARE(line->focusPolicy(), Qt::ClickFocus);
    }

    // On each window's own line: with the keyboard on it, Ctrl+C copies the whole line, as does Ctrl+A then
    // Ctrl+C, and a selection made by keyboard (from the command's first character to the end) copies just
    // the command.
    void onEachWindowTheKeyboardSelectsAndCopiesTheCommand_data() { Windows(); }
    void onEachWindowTheKeyboardSelectsAndCopiesTheCommand() {
        QFETCH(QString, window);
        const auto w = Open(window);
        QVERIFY2(w, "the window did not open with a status line");
        w->ShowRefusal();
        w->line->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w->line->hasFocus());
        w->ShowRefusal();
        Type(*w, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), kRefusal);

        QGuiApplication::clipboard()->setText("before");
        Type(*w, Qt::Key_A, Qt::ControlModifier);
        Type(*w, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), kRefusal);

        // From the start, right to the command's first character, then to the end with Shift.
        Type(*w, Qt::Key_Home, Qt::ControlModifier);
        const QString shown = w->line->text();
        const qsizetype at = shown.indexOf(kCommand.left(5));
        QVERIFY2(at > 0, qPrintable(shown));
        for (qsizetype i = 0; i < at; ++i) Type(*w, Qt::Key_Right);
        Type(*w, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY2(w->line->hasSelectedText(), "the keyboard selected nothing");
        Type(*w, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), kCommand);
    }

    // On each window's own line: the focus shows round it, in the colour the other controls show
    // theirs with, as Tab brings the keyboard there, and goes as the keyboard leaves.
    void onEachWindowTheLineShowsTheFocus_data() { Windows(); }
    void onEachWindowTheLineShowsTheFocus() {
        QFETCH(QString, window);
        const auto w = Open(window);
        QVERIFY2(w, "the window did not open with a status line");
        w->ShowRefusal();
        const QColor focus = w->line->palette().color(QPalette::Active, QPalette::Highlight);
        auto edge = [&] { return w->line->grab().toImage().pixelColor(0, w->line->height() / 2); };
        QVERIFY(edge() != focus);
        w->line->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w->line->hasFocus());
        QCOMPARE(edge(), focus);
        QWidget* other = nullptr;
        for (QWidget* c : w->window->findChildren<QWidget*>())
            if (c != w->line && c->isVisible() && c->focusPolicy() == Qt::StrongFocus && c->isEnabled())
                other = c;
        QVERIFY(other);
        other->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(!w->line->hasFocus());
        QVERIFY(edge() != focus);
    }

    // On each window's own line: a click gives it the keyboard, and Ctrl+C copies the whole line; a drag of
    // the mouse over the line, shown whole once it has the keyboard, selects it through the command, and
    // Ctrl+C copies what it selected, as the program said it.
    void onEachWindowTheMouseSelectsAndCopiesTheLine_data() { Windows(); }
    void onEachWindowTheMouseSelectsAndCopiesTheLine() {
        QFETCH(QString, window);
        const auto w = Open(window);
        QVERIFY2(w, "the window did not open with a status line");
        w->ShowRefusal();
        QTest::mouseClick(w->line, Qt::LeftButton, {}, QPoint(3, 3));
        QTRY_VERIFY(w->line->hasFocus());
        w->ShowRefusal();
        Type(*w, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), kRefusal);

        QGuiApplication::clipboard()->setText("before");
        const QPoint from(5, 3), to(w->line->width() - 2, w->line->height() - 2);
        QTest::mousePress(w->line, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 10; ++step) QTest::mouseMove(w->line, from + (to - from) * step / 10);
        QTest::mouseRelease(w->line, Qt::LeftButton, {}, to);
        QVERIFY2(w->line->hasSelectedText(), "the mouse selected nothing");
        Type(*w, Qt::Key_C, Qt::ControlModifier);
        const QString copied = QGuiApplication::clipboard()->text();
        QCOMPARE(copied, ui::StatusCopyText(w->line));
        QVERIFY2(copied.endsWith(kCommand), qPrintable(copied));
        QVERIFY2(kRefusal.endsWith(copied), qPrintable(copied));
    }
};

QTEST_MAIN(StatusLineTest)
#include "status_line_test.moc"
