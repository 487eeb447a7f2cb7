// The report dialog's widgets and commands: the copy grid bound to the dialog's logic, the
// counters, the boxes, four buttons, the File menu, the print run and its failure line.
#include "ui/report_dialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "commands/game_state.h"
#include "commands/main_commands.h"
#include "filesafety/advice_now.h"
#include "messages/way_out.h"
#include "printing/print_job.h"
#include "reports/report_pages.h"
#include "state/game_limits.h"
#include "state/scoped_flag.h"
#include "ui/double_press_guard.h"
#include "ui/fitted_text.h"
#include "ui/input_pump.h"
#include "ui/keyboard_focus.h"
#include "ui/keyboard_rules.h"
#include "ui/message_boxes.h"
#include "ui/page_stack.h"
#include "ui/qt_print_device.h"
#include "ui/ui_common.h"

namespace tlx::ui {

// The run's link to the windows: shows the model and lets pending events (no user input) run.
class ReportDialog::Host : public PrintRunHost {
  public:
    explicit Host(ReportDialog& d) : d_(d) {}
    void PumpEvents() override { d_.RunProgress(); }
    void Sleep(int ms) override { QThread::msleep(static_cast<unsigned long>(ms)); }
    // The dialog's timer watches for a move of the mouse after each bank.
    void BankPrinted() override { d_.mouseMoved_->gmousemoved = 0; }

  private:
    ReportDialog& d_;
};

ReportDialog::ReportDialog(GameState& gs, PrintDevice& device, RegistryStore& registry,
                           const ReportPages& pages, SystemPrinterProfile* printers, QWidget* parent)
    : QDialog(parent),
      gs_(gs),
      device_(device),
      registry_(registry),
      pages_(pages),
      printers_(printers),
      host_(std::make_unique<Host>(*this)) {
    setWindowTitle("Tellerix Bank Game XII - Reports");
    setModal(true);
    setFixedSize(760, 560);
    // Opened on its own (the tests open it so), the dialog is a window of its own, centred.
    CentreOnScreen(this);
    ReportDialogLoad(gs_, model_);
    Build();
    ShowFocusAtOnce(this);
    clock_.start();
    Refresh();
    ShowCursorBank();
    ShowFailure(Q(model_.copiesNote));
}

ReportDialog::~ReportDialog() {
    // The grid outlives the dialog's model while the dialog is taken down (it may still see its
    // focus go): it asks the dialog nothing more.
    grid_->activate = nullptr;
    grid_->type = nullptr;
    if (cursorSet_) QApplication::restoreOverrideCursor();
}

void ReportDialog::Build() {
    auto* outer = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    QMenu* file = menu->addMenu("&File");
    resetAction_ = file->addAction("&Reset");
    printAction_ = file->addAction("&Print");
    setupAction_ = file->addAction("Print &Setup");
    exitAction_ = file->addAction("&Exit");
    // Print Setup, the Setup button, the Preview box and the Help menu have no action: they are
    // shown as the dialog has them, disabled, so that none looks active and does nothing.
    setupAction_->setEnabled(false);
    menu->addMenu("&Help")->menuAction()->setEnabled(false);
    outer->setMenuBar(menu);
    // The menu's commands are the buttons'.
    connect(printAction_, &QAction::triggered, this, [this] { Command(0); });
    connect(resetAction_, &QAction::triggered, this, [this] { Command(1); });
    connect(exitAction_, &QAction::triggered, this, [this] { Command(2); });

    quarter_ = new QLabel(this);
    quarter_->setObjectName("Reportyrqtr");
    quarter_->setTextFormat(Qt::PlainText);
    QFont big = quarter_->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    quarter_->setFont(big);
    quarter_->setAlignment(Qt::AlignCenter);
    outer->addWidget(quarter_);

    grid_ = new CopyGrid(this);
    grid_->AddCells(model_.banks, this);
    outer->addWidget(grid_);
    // A row heading says only "Bank n": the bank's name, however long, shows here for the row the
    // keyboard (or the last click) is on, so that copies can be chosen by name.
    cursorBank_ = new QLabel(this);
    cursorBank_->setObjectName("cursorBank");
    cursorBank_->setTextFormat(Qt::PlainText);
    // Fitted again as the dialog is laid out: fitted to the room it had before, the name would open
    // shortened, in a smaller font.
    cursorBank_->installEventFilter(this);
    outer->addWidget(cursorBank_);
    grid_->moved = [this] { ShowCursorBank(); };
    outer->addStretch(1);
    grid_->activate = [this](int row, int column) {
        if (running_) return;
        GridClick(model_, row, column);
        Refresh();
    };
    grid_->type = [this](int row, int column, const QString& text, QString* why) {
        std::string reason;
        const bool taken =
            !running_ && TypeCopies(model_, (row - 1) * kBankPages + column - 1, S(text), &reason);
        *why = Q(reason);
        Refresh();
        return taken;
    };
    // Room for three lines, kept whether a print failed or not, so that nothing moves when it does.
    // The line itself lies over that room as the dialog's own child: a text longer than three
    // lines (a refusal and the command that lets this teacher write the file) is then read whole
    // from the keyboard, grown up over the grid while the line has the focus.
    failureRoom_ = new QWidget(this);
    failureRoom_->setFixedHeight(3 * fontMetrics().lineSpacing() + 6);
    failure_ = new QLabel(this);
    failure_->setObjectName("printFailure");
    failure_->setTextFormat(Qt::PlainText);
    failure_->setWordWrap(true);
    failure_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    failure_->setStyleSheet("QLabel { color: rgb(192,0,0); }");
    failure_->hide();
    ReadWholeOnFocus(failure_, menu->sizeHint().height());
    outer->addWidget(failureRoom_);

    auto* lower = new QHBoxLayout;
    auto* boxes = new QVBoxLayout;
    printInstr_ = new QCheckBox("Print &Instructor's Report 1-3", this);
    printInstr_->setObjectName("PrintInstr");
    // Each box has an access key of its own: Alt+I ticks the first, Alt+4 the second.
    printInstr2_ = new QCheckBox("Print Instructor's Report &4-7", this);
    printInstr2_->setObjectName("PrintInstr2");
    createSpreadsheets_ = new QCheckBox("Create Spreadsheets", this);
    createSpreadsheets_->setObjectName("CreateSpreadsheets");
    preview_ = new QCheckBox("Preview", this);
    preview_->setObjectName("preview");
    preview_->setEnabled(false);
    for (QCheckBox* c : {printInstr_, printInstr2_, createSpreadsheets_, preview_}) boxes->addWidget(c);
    connect(printInstr_, &QCheckBox::clicked, this, [this](bool on) {
        model_.printInstr = on;
        PrintInstrClick(gs_.reportsReload, model_);
        Refresh();
    });
    connect(printInstr2_, &QCheckBox::clicked, this, [this](bool on) {
        model_.printInstr2 = on;
        PrintInstrClick(gs_.reportsReload, model_);
        Refresh();
    });
    connect(createSpreadsheets_, &QCheckBox::clicked, this,
            [this](bool on) { model_.createSpreadsheets = on; });
    connect(preview_, &QCheckBox::clicked, this, [this](bool on) { model_.preview = on; });
    lower->addLayout(boxes);

    total_ = new QLabel(this);
    total_->setObjectName("numpages_0");
    toGo_ = new QLabel(this);
    toGo_->setObjectName("numpages_1");
    for (QLabel* l : {total_, toGo_}) {
        l->setAlignment(Qt::AlignCenter);
        l->setMinimumWidth(90);
        lower->addWidget(l);
    }

    auto* buttons = new QVBoxLayout;
    const char* captions[4] = {"&Print", "&Reset", "&Close", "&Setup"};
    for (int i = 0; i < 4; ++i) {
        buttons_[i] = new QPushButton(captions[i], this);
        buttons_[i]->setObjectName(QString("Command1_%1").arg(i));
        buttons_[i]->setAutoDefault(false);
        connect(buttons_[i], &QPushButton::clicked, this, [this, i] { Command(i); });
        buttons->addWidget(buttons_[i]);
    }
    buttons_[3]->setEnabled(false);
    lower->addLayout(buttons);
    outer->addLayout(lower);

    timer_ = new QTimer(this);
    timer_->setInterval(1500);
    connect(timer_, &QTimer::timeout, this, [this] {
        if (Timer1Timer(mouseMoved_->gmousemoved != 0, model_)) {
            Refresh();
            PumpEventsHoldingInput();
        }
    });
}

void ReportDialog::Refresh() {
    quarter_->setText(Q(model_.reportyrqtr));
    grid_->Show(model_, *gs_.run.model);
    total_->setText(Q(model_.total));
    toGo_->setText(Q(model_.toGo));
    printInstr_->setChecked(model_.printInstr);
    printInstr2_->setChecked(model_.printInstr2);
    // The line saying a Print found nothing chosen goes once a copy or an instructor report is.
    if (failure_->isVisible() && gs_.printOutcome.gprintproblem == kNothingChosen &&
        !NothingChosen(model_, std::min<int>(gs_.run.model->gnumberofbanks, model_.banks)))
        ShowFailure({});
    createSpreadsheets_->setChecked(model_.createSpreadsheets);
    preview_->setChecked(model_.preview);
    // The caption says what the next Reset does; its access key stays R.
    buttons_[1]->setText(Q(ResetButtonCaption(model_)));
    // Setup has no action: it stays disabled, as do the menu's Print Setup and the Preview box.
    for (int i = 0; i < 3; ++i) buttons_[i]->setEnabled(model_.buttonsEnabled);
    // The menu's commands are held back with the buttons while a run is under way.
    for (QAction* a : {printAction_, resetAction_, exitAction_}) a->setEnabled(model_.buttonsEnabled);
    if (model_.timerEnabled && !timer_->isActive()) timer_->start();
    if (!model_.timerEnabled && timer_->isActive()) timer_->stop();
    if (model_.busy && !cursorSet_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cursorSet_ = true;
    } else if (!model_.busy && cursorSet_) {
        QApplication::restoreOverrideCursor();
        cursorSet_ = false;
    }
}

void ReportDialog::ShowCursorBank() {
    const int row = grid_->row();
    if (row < 1 || row > grid_->Banks() || row > kMaxBanks) {
        cursorBank_->clear();
        return;
    }
    // The dialog has rows only for a run result's banks; the name shows as typed.
    const std::string& name = gs_.run.model->gbankname(row);
    SetFittedText(cursorBank_, grid_->LabelAt(row, 0)->text() + ": " + Q(name));
}

void ReportDialog::RunProgress() {
    if (!pacer_.Due(clock_.elapsed(), model_)) return;
    Refresh();
    PumpEventsHoldingInput();
}

bool ReportDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cursorBank_ && event->type() == QEvent::Resize) ShowCursorBank();
    if (event->type() == QEvent::MouseButtonPress && !running_) {
        // The place clicked, as the grid's cursor names it.
        int row = -1, column = -1;
        if (grid_->PlaceOf(watched, &row, &column)) {
            // A number still being typed is taken first; a refused one holds the click back.
            if (!grid_->Commit()) return true;
            grid_->MoveTo(row, column);
            grid_->setFocus(Qt::MouseFocusReason);
            grid_->activate(row, column);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ReportDialog::Command(int index) {
    if (!buttons_[2]->isEnabled()) return;  // a run is under way
    // A double-click or an access key typed twice prints, resets or closes once.
    CommandStarts();
    switch (index) {
        case 0: {
            // A print started on its button moves the focus on to Close, the next step: a key
            // typed twice on Print (a double tap, the second after the quick print ended) prints
            // once, as the second press lands on Close.
            const bool onButton = focusWidget() == buttons_[0];
            if (Print() && onButton && buttons_[2]->isEnabled()) buttons_[2]->setFocus(Qt::TabFocusReason);
            break;
        }
        case 1:
            Reset();
            break;
        case 2:
            Exit();
            break;
        default:
            break;  // Setup has no action
    }
}

bool ReportDialog::Print() {
    if (running_) return false;
    // The run disables the buttons on its way; the focus comes back where the command left it.
    const KeepFocus keep(this);
    if (!grid_->Commit()) return false;
    {
        const ScopedFlag running(running_);
        ShowFailure({});
        PrintJobContext ctx{device_, registry_, pages_, *host_, printers_};
        ReportDialogPrint(gs_, model_, ctx);
    }
    Refresh();
    // A print that failed says so at once, while the teacher can still print again: the line
    // names the first file or page that failed and why, the box every file not written (marking
    // those an earlier print left under the same name, still the old reports). The banks that did
    // not print keep the copies chosen for another Print.
    std::string command;
    const std::string failure = PrintFailureStatus(gs_.printOutcome, nullptr, &command);
    ShowFailure(Q(failure), Q(command));
    // A Print that did nothing says why at once, while the teacher can still choose copies.
    const bool printed = model_.notice.empty();
    // The files not written are told after the notice, once it is read.
    const std::function<void()> unwritten = [dialog = QPointer<ReportDialog>(this),
                                             files = UnwrittenFilesMessage(gs_.printOutcome)] {
        if (!dialog || files.empty()) return;
        auto* box =
            new QMessageBox(QMessageBox::Warning, dialog->windowTitle(), QString(), QMessageBox::Ok, dialog);
        SetMessageText(*box, Q(files));
        ShowPanel(box);
    };
    if (!printed) {
        auto* box =
            new QMessageBox(QMessageBox::Information, windowTitle(), QString(), QMessageBox::Ok, this);
        SetMessageText(*box, Q(model_.notice));
        model_.notice.clear();
        ShowPanel(box, [unwritten](int) { unwritten(); });
    } else {
        unwritten();
    }
    return printed;
}

void ReportDialog::ShowFailure(const QString& text, const QString& command) {
    SetStatusCommand(failure_, command);
    failure_->setVisible(!text.isEmpty());
    if (text.isEmpty()) return;
    layout()->activate();  // the line's room has its width once the dialog is laid out
    const int line = failure_->fontMetrics().lineSpacing() + 2;
    failure_->setGeometry(QRect(failureRoom_->mapTo(this, QPoint(0, 0)), QSize(failureRoom_->width(), line)));
    ShowStatusText(failure_, text, line, failureRoom_->height());
}

void ReportDialog::WeighStatusAgain() {
    if (running_ || failure_->isHidden()) return;
    WriteAdvice advice;
    const std::string words = PrintFailureStatus(gs_.printOutcome, &advice);
    if (words.empty()) return;
    std::string command;
    const std::string wayOut = SaidWayOut(StillNeeded(advice), &command);
    ShowFailure(Q(words + wayOut), Q(command));
}

void ReportDialog::Reset() {
    if (running_) return;
    grid_->CancelEdit();  // every cell is set anew
    ReportDialogReset(gs_, model_);
    Refresh();
}

void ReportDialog::Exit() {
    if (running_) return;
    ReportsFormClose(gs_.reportsReload, model_);
    QDialog::accept();
}

void ReportDialog::reject() {
    if (running_) return;
    ReportsFormClose(gs_.reportsReload, model_);
    QDialog::reject();
}

void ReportDialog::closeEvent(QCloseEvent* event) {
    if (running_) {
        event->ignore();
        return;
    }
    ReportsFormClose(gs_.reportsReload, model_);
    QDialog::closeEvent(event);
}

// Escape is the close box (a number being typed in the grid is dropped first); Enter only
// clicks the button that has the focus.
void ReportDialog::keyPressEvent(QKeyEvent* event) {
    if (HandleDialogKey(this, event)) return;
    QDialog::keyPressEvent(event);
}

void ShowReportDialogAndPrint(QWidget* parent, GameState& gs, SystemPrinterProfile* printers,
                              RegistryStore* registry, MouseMoved* mouseMoved, std::function<void()> closed) {
    // What the dialog prints with lives as long as the dialog.
    struct Tools {
        RegistryStore own;
        std::unique_ptr<QtPrintDevice> device;
        ReportPages pages = StandardReportPages();
    };
    auto* tools = new Tools;
    RegistryStore& reg = registry ? *registry : tools->own;
    tools->device = std::make_unique<QtPrintDevice>(printers, reg);
    auto* dialog = new ReportDialog(gs, *tools->device, reg, tools->pages, printers, parent);
    QObject::connect(dialog, &QObject::destroyed, [tools] { delete tools; });
    if (mouseMoved) dialog->UseMouseMoved(*mouseMoved);
    ShowPage(parent, dialog, std::move(closed));
}

}  // namespace tlx::ui
