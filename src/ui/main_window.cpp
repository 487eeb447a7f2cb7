// The main window: controls at their design places, menus, the status line, the splash, the
// start-up sequence and the pages the commands open in its place.
#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "commands/game_state.h"
#include "commands/main_commands.h"
#include "platform/developer_sheet.h"
#include "platform/profile_file.h"
#include "ui/about_form.h"
#include "ui/dec_form.h"
#include "ui/double_press_guard.h"
#include "ui/fitted_text.h"
#include "ui/input_pump.h"
#include "ui/keyboard_focus.h"
#include "ui/keyboard_rules.h"
#include "ui/message_boxes.h"
#include "ui/options_dialog.h"
#include "ui/page_stack.h"
#include "ui/report_dialog.h"
#include "ui/start_keyboard.h"

namespace tlx::ui {

namespace {

// The status line's place.
constexpr int kStatusTop = 440, kStatusWidth = 744, kStatusHeight = 25;
// Room below it, above the window's lower edge (the menu bar takes the rest of the 560).
constexpr int kStatusMaxHeight = 92;

const char* kHeadingStyle = "QLabel { background: rgb(192,192,192); padding-left: 2px; }";

QLabel* HeaderLabel(QWidget* parent, const QString& text, int x, int y, int w, int h) {
    auto* l = new QLabel(text, parent);
    // Names (professor, course, games in messages) show as typed, never read as markup.
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(x, y, w, h);
    l->setStyleSheet(kHeadingStyle);
    return l;
}

QPushButton* Button(QWidget* parent, const QString& text, int x, int y, int w, int h) {
    auto* b = new QPushButton(text, parent);
    b->setGeometry(x, y, w, h);
    return b;
}

}  // namespace

SplashWindow::SplashWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setWindowTitle(" ");
    // It shows while the teacher may go on typing in another program: the keys stay there.
    NeverTakesKeyboard(this);
    setFixedSize(kWindowWidth, kWindowHeight);
}

void SplashWindow::paintEvent(QPaintEvent*) {
    // The logo picture, stretched over the whole window.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, height());
    bg.setColorAt(0, QColor(0, 50, 110));
    bg.setColorAt(1, QColor(0, 110, 170));
    p.fillRect(rect(), bg);
    p.drawPixmap(QRect(width() / 2 - 48, 120, 96, 96), ProgramIcon());
    p.setPen(QColor(255, 215, 0));
    QFont title("Liberation Serif");
    title.setPixelSize(46);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(0, 240, width(), 70), Qt::AlignCenter, "Tellerix Bank Game XII");
    QFont sub("Liberation Sans");
    sub.setPixelSize(20);
    p.setFont(sub);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 320, width(), 40), Qt::AlignCenter, "A simulation of commercial bank management");
}

void PeriodBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        if (onEnter) onEnter();
        return;
    }
    const QString t = event->text();
    if (t.size() == 1 && onKey && onKey(t[0])) return;
    QLineEdit::keyPressEvent(event);
}

namespace {

bool MenuFocusReason(const QFocusEvent* event) {
    return event->reason() == Qt::MenuBarFocusReason || event->reason() == Qt::PopupFocusReason;
}

}  // namespace

void PeriodBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Back from a menu, the box holds what it held with the selection the menu's opening found, at
    // once: the key typed next replaces that, however soon it comes. Not when something rewrote the
    // box meanwhile.
    const std::optional<Selection> before = std::exchange(beforeMenu_, std::nullopt);
    if (MenuFocusReason(event) && before && before->text == text()) {
        if (before->length <= 0)
            setCursorPosition(before->cursor);
        else if (before->cursor == before->start)
            setSelection(before->start + before->length, -before->length);
        else
            setSelection(before->start, before->length);
        return;
    }
    // After the click that brought the focus has placed the cursor; not when the focus has passed
    // on meanwhile (a command turning the controls off passes it through the box), where a
    // selection would make the box look focused beside the control that has the focus.
    SelectAllSoon(this);
}

void PeriodBox::focusOutEvent(QFocusEvent* event) {
    // Taken before the toolkit drops the selection as the menu bar takes the keyboard.
    if (MenuFocusReason(event))
        beforeMenu_ = Selection{text(), selectionStart(), selectionLength(), cursorPosition()};
    else
        beforeMenu_.reset();
    QLineEdit::focusOutEvent(event);
    // Opening a menu (by the mouse or by its access key) or another window does not leave the box:
    // a label being typed stays typed.
    if (MenuFocusReason(event) || event->reason() == Qt::ActiveWindowFocusReason) return;
    // The focus has already moved on: a press on a command's button leaves the label to the
    // click, so that a refused label holds the command back by mouse as by keyboard.
    if (event->reason() == Qt::MouseFocusReason && takenByClickOn &&
        takenByClickOn(QApplication::focusWidget()))
        return;
    if (onLeave) onLeave(text());
}

TlxMain::TlxMain(GameState& gs, SystemPrinterProfile* printers, QWidget* parent)
    : QMainWindow(parent), gs_(gs), printers_(printers), commands_(gs, *this, printers) {
    setWindowTitle(Q(kProgramTitle));
    setFont(WindowFont());
    Build();
}

TlxMain::~TlxMain() {
    // A page still shown goes with the window; its command does not go on in a window half gone.
    qDeleteAll(pages_->findChildren<QObject*>(kShownPageName));
    if (about_) delete about_;
}

void TlxMain::Build() {
    // The window's pages: the main window's own first, the form or the dialog a command opens in
    // its place.
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(kPagesName);
    setCentralWidget(pages_);
    auto* central = new QWidget(pages_);
    mainPage_ = central;
    central->setAutoFillBackground(true);
    QPalette pal = central->palette();
    pal.setColor(QPalette::Window, Qt::white);
    central->setPalette(pal);
    central->setMouseTracking(true);
    central->installEventFilter(this);
    pages_->addWidget(central);

    HeaderLabel(central, "Professor", 2, 0, 337, 17);
    prof_ = HeaderLabel(central, "", 2, 16, 337, 19);
    HeaderLabel(central, "Assistant", 354, 0, 369, 17);
    asst_ = HeaderLabel(central, "", 354, 16, 369, 19);
    HeaderLabel(central, "Course", 3, 48, 337, 17);
    course_ = HeaderLabel(central, "", 3, 64, 337, 19);
    HeaderLabel(central, "Scheduled", 352, 48, 369, 17);
    sect_ = HeaderLabel(central, "", 352, 64, 369, 19);
    for (QLabel* l : {prof_, asst_, course_, sect_}) l->setFont(WindowFont());

    auto* label1 = HeaderLabel(central, "Select Game", 16, 104, 704, 193);
    label1->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    label1->setContentsMargins(4, 6, 0, 0);
    gameList_ = new QListWidget(central);
    gameList_->setGeometry(40, 136, 640, 132);
    gameList_->setSelectionMode(QAbstractItemView::SingleSelection);
    gameList_->viewport()->installEventFilter(this);

    auto* label2 = HeaderLabel(central, "Per&iod", 368, 344, 81, 25);
    label2->setAlignment(Qt::AlignCenter);
    tlxmainYear_ = new PeriodBox(central);
    tlxmainYear_->setGeometry(456, 344, 36, 24);
    // Alt+I brings the keyboard to the period box.
    label2->setBuddy(tlxmainYear_);

    newGame_ = Button(central, "&New Game", 16, 387, 80, 33);
    tlxSetUp_ = Button(central, "Set &Options", 120, 387, 92, 33);
    tlxPrint_ = Button(central, "&Print Reports", 248, 387, 96, 33);
    tlxDecision_ = Button(central, "Enter &Decisions", 360, 387, 110, 33);
    tlxmainRun_ = Button(central, "Run A &Cycle", 496, 387, 96, 33);
    tlxmainExit_ = Button(central, "E&xit", 656, 392, 56, 33);

    tlxMessage_ = new QLabel(Q(kEmptyStatus), central);
    tlxMessage_->setTextFormat(Qt::PlainText);
    tlxMessage_->setGeometry(0, kStatusTop, kStatusWidth, kStatusHeight);
    tlxMessage_->setStyleSheet("QLabel { background: rgb(224,224,224); padding-left: 4px; }");
    // A status with a warning after it (a long folder name) wraps onto further lines below.
    tlxMessage_->setWordWrap(true);
    // One too long for its lines is a stop of Tab, where it shows whole over the window.
    ReadWholeOnFocus(tlxMessage_, 0);
    SetStatusCommand(tlxMessage_, QString());  // its lines are said from messages

    // The keyboard order is the program's own: New Game first, so it holds the focus when the
    // window opens, then the period box and the game list, then the commands.
    QWidget::setTabOrder(newGame_, tlxmainYear_);
    QWidget::setTabOrder(tlxmainYear_, gameList_);
    QWidget::setTabOrder(gameList_, tlxmainRun_);
    QWidget::setTabOrder(tlxmainRun_, tlxPrint_);
    QWidget::setTabOrder(tlxPrint_, tlxmainExit_);
    QWidget::setTabOrder(tlxmainExit_, tlxSetUp_);
    QWidget::setTabOrder(tlxSetUp_, tlxDecision_);
    QWidget::setTabOrder(tlxDecision_, tlxMessage_);
    // Alt with a letter no command has types nothing into the period box.
    NoAltTyping(central);

    timer1_ = new QTimer(this);
    timer1_->setInterval(15000);
    connect(timer1_, &QTimer::timeout, this, [this] {
        if (mouseMoved_.gmousemoved == 0) return;
        timer1_->stop();
        PumpEvents();
    });

    // Menus; each command is one action, which its button shares.
    QMenu* file = menuBar()->addMenu("&File");
    tlxNew_ = file->addAction("&New Game");
    tlxClose_ = file->addAction("&Close");
    tlxExit_ = file->addAction("E&xit");
    QMenu* edit = menuBar()->addMenu("&Edit");
    editDecisions_ = edit->addAction("&Decisions");
    tlxParam_ = edit->addAction("&Options");
    QMenu* run = menuBar()->addMenu("&Run");
    tlxFull_ = run->addAction("&Full Cycle");
    tlxReports_ = run->addAction("&Reports");
    QMenu* util = menuBar()->addMenu("&Utilities");
    for (const char* item : {"Archive", "Backup", "Import", "Export", "Remove"}) {
        QAction* a = util->addAction(QString("&") + item);
        a->setObjectName(item);
        const std::string name = item;
        connect(a, &QAction::triggered, this,
                [this, name] { Do([this, name] { commands_.Utility(name); }); });
    }
    QMenu* help = menuBar()->addMenu("&Help");
    tlxAbout_ = help->addAction("&About The Tellerix Bank Game");
    helpContents_ = help->addAction("&Contents");
    helpSearch_ = help->addAction("&Search for Help on...");
    // Items with nothing behind them are shown, as the teacher knows them, but cannot be chosen:
    // no control may look active and do nothing.
    for (QAction* idle : {tlxClose_, helpContents_, helpSearch_}) idle->setEnabled(false);

    connect(tlxNew_, &QAction::triggered, this, [this] { Do([this] { commands_.NewGame(); }); });
    connect(tlxExit_, &QAction::triggered, this, [this] { commands_.Exit(); });
    connect(editDecisions_, &QAction::triggered, this,
            [this] { Do([this] { commands_.EnterDecisions(); }); });
    connect(tlxParam_, &QAction::triggered, this, [this] { Do([this] { commands_.SetOptions(); }); });
    connect(tlxFull_, &QAction::triggered, this, [this] { Do([this] { commands_.FullCycle(); }); });
    connect(tlxReports_, &QAction::triggered, this, [this] { Do([this] { commands_.PrintReports(); }); });
    connect(tlxAbout_, &QAction::triggered, this, [this] { Do([this] { commands_.About(); }); });

    Bind(newGame_, tlxNew_);
    Bind(tlxSetUp_, tlxParam_);
    Bind(tlxPrint_, tlxReports_);
    Bind(tlxDecision_, editDecisions_);
    // The Run button first rewrites the period box with the current quarter (its own rule). A run
    // started on the button moves the focus on to Print Reports, the next step, once that is on:
    // a key typed twice on Run (a double tap, the second after the quick run ended) runs one
    // quarter, as the second press lands on Print Reports. A failed run leaves it on Run.
    Bind(tlxmainRun_, tlxFull_, [this] {
        const bool onButton = focusWidget() == tlxmainRun_;
        Do([this] { commands_.RunButton(); });
        if (onButton && tlxPrint_->isEnabled()) tlxPrint_->setFocus(Qt::TabFocusReason);
    });
    Bind(tlxmainExit_, tlxExit_);

    // A game is chosen when its entry is: by a click, an arrow key or Space. The list's cursor alone
    // chooses nothing, so that Tab into a list with no game chosen (which puts the cursor on the
    // first entry) only brings the keyboard there.
    connect(gameList_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> chosen = gameList_->selectedItems();
        if (syncing_ || chosen.isEmpty()) return;
        const int row = gameList_->row(chosen.front());
        if (row == commands_.Selected()) return;
        Do([this, row] { commands_.ChooseGame(row); });
    });
    connect(gameList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // A click on the entry already chosen reads the game again.
        const int row = gameList_->row(item);
        if (row == pressRow_) Do([this, row] { commands_.ChooseGame(row); });
    });

    tlxmainYear_->onKey = [this](QChar c) {
        if (c != '+' && c != '-') return false;
        bool swallowed = false;
        // The step goes from the quarter the box shows, a label typed there included.
        std::optional<std::string> typed;
        if (!syncing_ && tlxmainYear_->isModified()) typed = S(tlxmainYear_->text());
        commands_.PeriodKey(c.toLatin1(), &swallowed, typed);
        Sync(true);
        return swallowed;
    };
    // Leaving the box checks only a label the teacher typed: a Tab through the box past what the
    // program wrote there leaves the status line (the start-up notes) as it stands.
    tlxmainYear_->onLeave = [this](const QString&) { TakeTypedPeriod(); };
    tlxmainYear_->onEnter = [this] {
        TakeTypedPeriod();
        // The box keeps the focus with its label selected: the next label typed replaces it.
        tlxmainYear_->selectAll();
    };
    const QList<QPushButton*> commandButtons = {newGame_, tlxSetUp_, tlxPrint_, tlxDecision_, tlxmainRun_};
    tlxmainYear_->takenByClickOn = [commandButtons](const QWidget* w) {
        return std::any_of(commandButtons.begin(), commandButtons.end(),
                           [w](QPushButton* b) { return b == w; });
    };
    for (QPushButton* b : commandButtons) {
        // A press dragged off its button clicks nothing: the label is taken as the focus left.
        connect(b, &QPushButton::released, this, [this] {
            QTimer::singleShot(0, this, [this] {
                if (!tlxmainYear_->hasFocus()) TakeTypedPeriod();
            });
        });
    }
}

bool TlxMain::TakeTypedPeriod() {
    // Only a label typed since the box was last written; one the box shows as written is taken.
    if (syncing_ || !tlxmainYear_->isModified()) return true;
    const bool taken = commands_.PeriodLeave(S(tlxmainYear_->text()));
    Sync(true);
    return taken;
}

void TlxMain::Bind(QPushButton* button, QAction* action, const std::function<void()>& onClick) {
    button->setEnabled(action->isEnabled());
    connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
    if (onClick)
        connect(button, &QPushButton::clicked, this, onClick);
    else
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
}

QAction* TlxMain::utilityAction(const QString& item) const {
    return menuBar()->findChild<QAction*>(item);
}

void TlxMain::Do(const std::function<void()>& command) {
    // A run disables the controls, so the focus would else fall to the next one left enabled
    // (Exit), where a Space ends the program. A control the command leaves off (Print Reports
    // after a failed run, the game's commands once its game is gone) hands the focus to the
    // period box, or to New Game while no game is chosen.
    const KeepFocus keep(this, [this] { return SafeFocus(); });
    const bool outer = !inCommand_;
    inCommand_ = true;
    // A double-click or an access key typed twice runs, prints or opens once.
    if (outer) CommandStarts();
    if (TakeTypedPeriod()) command();
    if (outer) inCommand_ = false;
    commands_.WeighLineAgain();
    Sync();
}

void TlxMain::Sync(bool rewritePeriod) {
    syncing_ = true;
    const MainView& v = commands_.View();
    if (statusShown_ != v.status) {
        statusShown_ = v.status;
        // One line as laid out; a longer text takes the lines it needs, down to the window's edge,
        // and one longer still ends in an ellipsis with the whole text under the pointer. Whether it
        // gives a command is known from the messages it was said from.
        SetStatusCommand(tlxMessage_, Q(v.command));
        ShowStatusText(tlxMessage_, Q(v.status), kStatusHeight, kStatusMaxHeight);
        emit statusShown(Q(v.status));
    }
    prof_->setText(Q(v.prof));
    asst_->setText(Q(v.asst));
    course_->setText(Q(v.course));
    sect_->setText(Q(v.sect));

    bool same = gameList_->count() == static_cast<int>(v.games.size());
    for (int i = 0; same && i < gameList_->count(); ++i) same = gameList_->item(i)->text() == Q(v.games[i]);
    if (!same) {
        gameList_->clear();
        for (const std::string& g : v.games) gameList_->addItem(Q(g));
    }
    if (gameList_->currentRow() != v.selected) gameList_->setCurrentRow(v.selected);

    // The box keeps what is being typed until a command rewrites it.
    if (rewritePeriod || v.period != periodShown_) tlxmainYear_->setText(Q(v.period));
    periodShown_ = v.period;

    const bool game = commands_.GameCommandsEnabled();
    editDecisions_->setEnabled(game);
    tlxParam_->setEnabled(game);
    tlxFull_->setEnabled(game);
    tlxReports_->setEnabled(commands_.PrintEnabled());
    // While a run replays the game, neither another game nor another quarter can be chosen.
    const bool idle = !commands_.Running();
    tlxNew_->setEnabled(idle);
    gameList_->setEnabled(idle);
    tlxmainYear_->setEnabled(commands_.HasGame() && idle);
    syncing_ = false;
}

void TlxMain::main(const StartupOptions& options) {
    hide();
    // From here on, a key or a click in another program means the teacher works there: the
    // window then opens without taking the keyboard.
    startWatch_ = std::make_unique<StartInputWatch>();
    QElapsedTimer started;
    started.start();
    std::unique_ptr<SplashWindow> splash;
    if (options.showSplash) {
        splash = std::make_unique<SplashWindow>();
        CentreOnScreen(splash.get());
        splash->show();
        splash_ = splash.get();
    }
    PumpEvents();

    // Sized and centred before the games are read: at a first start the options of the new game
    // show in it, in place of the main window's page.
    // Fixed: a page shown in the main window's page's place takes the menu bar's room too.
    setFixedSize(kWindowWidth, kWindowHeight);
    CentreOnScreen(this);
    // Where the keyboard goes once the main window's page shows, also after a first game's options.
    newGame_->setFocus();
    commands_.Startup();
    Sync(true);

    // The splash's least time; not when the options of a first start have taken the window.
    while ((!splash || splash->isVisible()) && started.elapsed() < options.splashMilliseconds) {
        PumpEvents();
        QThread::msleep(10);
    }

    // With "kor" the developer dumps go to a fresh sheet, as a new workbook would.
    if (ReadDeveloperSwitches(gs_.model, options.commandLine))
        ReplaceFileContents(PlaceGameFile(DeveloperSheet::DefaultPath()), "");

    splash.reset();
    ShowStartedWindow(this, *startWatch_);
    startWatch_.reset();
    if (pages_->currentWidget() == mainPage_) newGame_->setFocus();
    ShowFocusAtOnce(this);
}

void TlxMain::PostToWindow(std::function<void()> task) {
    // Queued to this window's thread; dropped with the window if it goes first.
    QMetaObject::invokeMethod(
        this, [task = std::move(task)] { task(); }, Qt::QueuedConnection);
}

void TlxMain::Refresh() {
    Sync();
    PumpEvents();
}

void TlxMain::ShowDecisionForm(GameState& gs, std::function<void()> closed) {
    ShowPage(this, new DecForm(gs, this), ThenShow(std::move(closed)));
}

void TlxMain::ShowGameOptions(GameState& gs, std::function<void()> closed) {
    ShowNewGameOptions(gs, "", std::move(closed));
}

void TlxMain::ShowNewGameOptions(GameState& gs, const std::string& note, std::function<void()> closed) {
    Sync();
    // At a first start the options show before the splash would have ended: they take the window
    // at once.
    if (splash_) splash_->hide();
    auto* parms = new Parms(gs, printers_, this);
    if (!note.empty()) parms->ShowNewGameNote(Q(note));
    if (startWatch_) ShowStartedWindow(this, *startWatch_);
    ShowPage(this, parms, ThenShow(std::move(closed)));
}

bool TlxMain::ShowReportDialog(GameState& gs, std::function<void()> closed) {
    if (!reportOpener_) return false;
    // The report dialog takes the main window's page's place (ShowReportDialogAndPrint).
    reportOpener_(gs, this, ThenShow(std::move(closed)));
    return true;
}

QWidget* TlxMain::SafeFocus() const {
    return tlxmainYear_->isEnabled() ? static_cast<QWidget*>(tlxmainYear_) : newGame_;
}

std::function<void()> TlxMain::ThenShow(std::function<void()> closed) {
    return [this, closed = std::move(closed)] {
        // The page is gone and the focus back where the teacher left it; what the command does
        // now may turn that control off (a correction saved makes the prints stale: Print Reports
        // goes off). The focus then goes where a command turning its own control off leaves it,
        // never on along the keyboard order to Exit, where the next Return would end the program.
        // A control that could not take it back (turned off while the page showed) is such a one.
        if (pages_->currentWidget() == mainPage_) {
            QWidget* back = focusWidget();
            if (!back || !mainPage_->isAncestorOf(back) || !back->isEnabled()) {
                QWidget* safe = SafeFocus();
                if (safe->isEnabled()) safe->setFocus(Qt::OtherFocusReason);
            }
        }
        const KeepFocus keep(this, [this] { return SafeFocus(); });
        if (closed) closed();
        Sync();
    };
}

void TlxMain::ShowAbout(const GameState& gs) {
    if (about_) delete about_;
    about_ = new AboutForm(gs, printers_, this);
}

void TlxMain::ShowMessage(const std::string& title, const std::string& text, std::function<void()> closed) {
    auto* box = new QMessageBox(QMessageBox::Information, Q(title), QString(), QMessageBox::Ok, this);
    SetMessageText(*box, Q(text));
    std::function<void()> then = closed ? ThenShow(std::move(closed)) : std::function<void()>();
    ShowPanel(box, [then](int) {
        if (then) then();
    });
}

void TlxMain::SetBusy(bool busy) {
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    // While a run goes on, only the window's own repaints are handled: no click or key can start
    // another command or change the game under the replay.
    Sync();
}

void TlxMain::PumpEvents() {
    PumpEventsHoldingInput();
}

void TlxMain::StartIdleTimer() {
    // The idle wait starts afresh: only a move after the run stops it.
    mouseMoved_.gmousemoved = 0;
    timer1_->start();
}

void TlxMain::ExitProgram() {
    if (exitHandler_) {
        exitHandler_();
        return;
    }
    QCoreApplication::exit(0);
}

bool TlxMain::eventFilter(QObject* watched, QEvent* event) {
    if (gameList_ && watched == gameList_->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::RightButton) {
            // The game under the mouse is chosen first, so that the options shown are those of the
            // game clicked; a click beside the entries opens those of the current game.
            const int row = gameList_->row(gameList_->itemAt(me->position().toPoint()));
            Do([this, row] {
                if (row >= 0 && row != commands_.Selected()) commands_.ChooseGame(row);
            });
            Do([this] { commands_.SetOptions(); });
            return true;
        }
        pressRow_ = gameList_->currentRow();
    } else if (watched == mainPage_ && event->type() == QEvent::MouseMove) {
        mouseMoved_.gmousemoved = -1;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TlxMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Another copy of the program may have made a game or run one, or the teacher removed one by
    // hand, while another window was in front. Not while a command runs: it reads the list itself.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !syncing_ && !commands_.Running() &&
        !inCommand_ && pages_->currentWidget() == mainPage_) {
        // The quarter too, when another copy ran the game on; a label still being typed into the
        // period box is the teacher's and stays.
        if (commands_.RefreshGames() && !tlxmainYear_->isModified()) commands_.FollowFileQuarter();
        Sync();
    } else if (event->type() == QEvent::ActivationChange && isActiveWindow() && !syncing_ &&
               !commands_.Running()) {
        // A page's line too gives no command whose cause went while another window was in front.
        if (auto* form = qobject_cast<DecForm*>(pages_->currentWidget())) form->WeighStatusAgain();
        if (auto* reports = qobject_cast<ReportDialog*>(pages_->currentWidget())) reports->WeighStatusAgain();
        if (auto* options = qobject_cast<Parms*>(pages_->currentWidget())) options->WeighStatusAgain();
    }
}

void TlxMain::closeEvent(QCloseEvent* event) {
    // Over another page the close box is that page's, as its own window's was: the decision form
    // asks before changes go, the options too.
    if (QWidget* page = pages_->currentWidget(); page && page != mainPage_) {
        event->ignore();
        page->close();
        return;
    }
    // Closing the window ends the program, as Exit does; an open About box goes with it.
    event->accept();
    if (about_) about_->close();
    ExitProgram();
}

}  // namespace tlx::ui
