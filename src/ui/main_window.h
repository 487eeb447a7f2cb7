// The main window tlxmain: its controls, menus and status line bound to the command logic
// (MainCommands), the splash shown during start-up, and the pages its commands open in its place.
#pragma once

#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "commands/game_state.h"
#include "commands/main_commands.h"
#include "ui/about_form.h"
#include "ui/mouse_moved.h"
#include "ui/ui_common.h"

class QAction;
class QLabel;
class QListWidget;
class QStackedWidget;
class QPushButton;
class QTimer;

namespace tlx::ui {

class Parms;
class StartInputWatch;

// The frameless start-up picture, centred, 760 by 560.
class SplashWindow : public QWidget {
    Q_OBJECT
  public:
    explicit SplashWindow(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// The period box: "+" and "-" step the quarter, a typed label is taken when the focus leaves and
// on Enter.
class PeriodBox : public QLineEdit {
    Q_OBJECT
  public:
    using QLineEdit::QLineEdit;
    std::function<bool(QChar)> onKey;  // true: the key is swallowed
    std::function<void(QString)> onLeave;
    std::function<void()> onEnter;
    // True for a control whose click takes the typed label itself, before its command acts: a
    // mouse press that moves the focus there leaves the label to that command.
    std::function<bool(const QWidget*)> takenByClickOn;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    // What the box held, and which of it was selected, as a menu took the keyboard.
    struct Selection {
        QString text;
        int start = -1;
        int length = 0;
        int cursor = 0;
    };
    std::optional<Selection> beforeMenu_;
};

struct StartupOptions {
    int splashMilliseconds = 3000;  // the splash stays at least this long
    bool showSplash = true;
    std::string commandLine;  // the program's arguments, joined by blanks
};

class TlxMain : public QMainWindow, private MainWindowHost {
    Q_OBJECT

  public:
    // The printers are those of the program's printer profile (none: no printers).
    TlxMain(GameState& gs, SystemPrinterProfile* printers, QWidget* parent = nullptr);
    ~TlxMain() override;

    // The whole start-up: splash, game list, start-up game, then the window is shown.
    void main(const StartupOptions& options = {});

    MainCommands& commands() { return commands_; }
    // Whether the mouse moved since a run or a print: the flag the idle timer watches, which the
    // report dialog shares.
    MouseMoved& mouseMoved() { return mouseMoved_; }

    // How the program is put together: the report dialog (with the printers and the PDF route's
    // values the program keeps), and the end of the program.
    // Shows the report dialog as a page of parent's window; closed runs as it closes.
    using ReportOpener = std::function<void(GameState&, QWidget* parent, std::function<void()> closed)>;
    void setReportOpener(ReportOpener r) { reportOpener_ = std::move(r); }
    void setExitHandler(std::function<void()> e) { exitHandler_ = std::move(e); }

    // The main window's own page, and the stack that shows it or a page in its place.
    QWidget* mainPage() const { return mainPage_; }
    QStackedWidget* pages() const { return pages_; }
    QLabel* statusLine() const { return tlxMessage_; }
    PeriodBox* periodBox() const { return tlxmainYear_; }
    QListWidget* gameList() const { return gameList_; }
    QLabel* profLabel() const { return prof_; }
    QLabel* asstLabel() const { return asst_; }
    QLabel* courseLabel() const { return course_; }
    QLabel* sectLabel() const { return sect_; }
    QPushButton* newGameButton() const { return newGame_; }
    QPushButton* optionsButton() const { return tlxSetUp_; }
    QPushButton* printButton() const { return tlxPrint_; }
    QPushButton* decisionButton() const { return tlxDecision_; }
    QPushButton* runButton() const { return tlxmainRun_; }
    QPushButton* exitButton() const { return tlxmainExit_; }
    QAction* reportsAction() const { return tlxReports_; }
    QAction* fullCycleAction() const { return tlxFull_; }
    QAction* decisionsAction() const { return editDecisions_; }
    QAction* optionsAction() const { return tlxParam_; }
    QAction* aboutAction() const { return tlxAbout_; }
    QAction* closeAction() const { return tlxClose_; }
    QAction* helpContentsAction() const { return helpContents_; }
    QAction* helpSearchAction() const { return helpSearch_; }
    QAction* utilityAction(const QString& item) const;
    AboutForm* aboutForm() const { return about_; }
    QTimer* timer1() const { return timer1_; }

  signals:
    // Every text the status line shows, as it is shown.
    void statusShown(const QString& text);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Activated, the window lists the games as the settings file holds them now.
    void changeEvent(QEvent* event) override;

  private:
    // MainWindowHost
    void Refresh() override;
    void ShowDecisionForm(GameState& gs, std::function<void()> closed) override;
    void ShowGameOptions(GameState& gs, std::function<void()> closed) override;
    void ShowNewGameOptions(GameState& gs, const std::string& note, std::function<void()> closed) override;
    bool ShowReportDialog(GameState& gs, std::function<void()> closed) override;
    void ShowAbout(const GameState& gs) override;
    void ShowMessage(const std::string& title, const std::string& text,
                     std::function<void()> closed) override;
    void SetBusy(bool busy) override;
    void PumpEvents() override;
    void StartIdleTimer() override;
    void ExitProgram() override;
    bool PostsToWindow() const override { return true; }
    void PostToWindow(std::function<void()> task) override;

    void Build();
    // What a command does once its page or notice has closed, and then the window shows what it left.
    std::function<void()> ThenShow(std::function<void()> closed);
    // Where the focus goes when a command turns off the control that holds it: the period box, or
    // New Game while no game is chosen; never on along the keyboard order to Exit.
    QWidget* SafeFocus() const;
    void Sync(bool rewritePeriod = false);
    // Takes a label still being typed into the period box, as leaving the box does. Returns false
    // when the box refused it: the status line says why.
    bool TakeTypedPeriod();
    // Runs a command, then shows what it left. Whatever route started it, a label still being
    // typed into the period box is taken first; a refused one holds the command back, so that
    // nothing acts on a quarter other than the one the teacher sees. The keys and clicks that come
    // while it works (a run, a print) wait, and act after it in the order made, save the repeat of
    // the press that started it.
    void Do(const std::function<void()>& command);
    // One action per command: the button shares its enabled state and triggers the action, or runs
    // onClick when the button's command differs from the menu's.
    void Bind(QPushButton* button, QAction* action, const std::function<void()>& onClick = {});

    GameState& gs_;
    SystemPrinterProfile* printers_;
    MainCommands commands_;
    ReportOpener reportOpener_;
    std::function<void()> exitHandler_;
    QPointer<AboutForm> about_;
    QPointer<SplashWindow> splash_;
    // Whether the teacher works in another program, from the start until the window shows.
    std::unique_ptr<StartInputWatch> startWatch_;
    std::string periodShown_;
    std::string statusShown_ = kEmptyStatus;  // the status text the line shows, whole or cut
    int pressRow_ = -1;
    bool syncing_ = false;
    bool inCommand_ = false;  // a command started from the window has not returned yet

    QStackedWidget* pages_ = nullptr;
    QWidget* mainPage_ = nullptr;
    QLabel *prof_ = nullptr, *asst_ = nullptr, *course_ = nullptr, *sect_ = nullptr;
    QListWidget* gameList_ = nullptr;
    PeriodBox* tlxmainYear_ = nullptr;
    QPushButton *newGame_ = nullptr, *tlxSetUp_ = nullptr, *tlxPrint_ = nullptr, *tlxDecision_ = nullptr,
                *tlxmainRun_ = nullptr, *tlxmainExit_ = nullptr;
    QLabel* tlxMessage_ = nullptr;
    QTimer* timer1_ = nullptr;
    QAction *tlxNew_ = nullptr, *tlxClose_ = nullptr, *tlxExit_ = nullptr, *editDecisions_ = nullptr,
            *tlxParam_ = nullptr, *tlxFull_ = nullptr, *tlxReports_ = nullptr, *tlxAbout_ = nullptr,
            *helpContents_ = nullptr, *helpSearch_ = nullptr;
    MouseMoved mouseMoved_;
};

}  // namespace tlx::ui
