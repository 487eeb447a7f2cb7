// The report dialog's widgets: a grid of copy cells under page headings with a row label per
// bank, the counters, the boxes, four buttons and the File menu, all bound to the dialog's logic.
#include "ui/report_dialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "commands/game_state.h"
#include "commands/main_commands.h"
#include "reports/report_pages.h"
#include "state/game_limits.h"
#include "ui/qt_print_device.h"
#include "ui/ui_common.h"

namespace tlx::ui {

namespace {

const char* const kCellStyle = "QLabel { background: white; color: black; border: 1px solid gray; }";
const char* const kCountedStyle = "QLabel { border: 1px solid gray; }";

}  // namespace

// The run's link to the windows: shows the model and lets pending events (no user input) run.
class ReportDialog::Host : public PrintRunHost {
  public:
    explicit Host(ReportDialog& d) : d_(d) {}
    void PumpEvents() override { d_.RunProgress(); }
    void Sleep(int ms) override { QThread::msleep(static_cast<unsigned long>(ms)); }
    // The dialog's timer watches for a move of the mouse after each bank.
    void BankPrinted() override { d_.flags_->gmousemoved = 0; }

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
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        QRect r(QPoint(0, 0), size());
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
    ReportDialogLoad(gs_, model_);
    Build();
    clock_.start();
    Refresh();
}

ReportDialog::~ReportDialog() {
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
    connect(resetAction_, &QAction::triggered, this, &ReportDialog::Reset);
    connect(printAction_, &QAction::triggered, this, &ReportDialog::Print);
    connect(exitAction_, &QAction::triggered, this, &ReportDialog::Exit);

    quarter_ = new QLabel(this);
    quarter_->setObjectName("Reportyrqtr");
    quarter_->setTextFormat(Qt::PlainText);
    QFont big = quarter_->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    quarter_->setFont(big);
    quarter_->setAlignment(Qt::AlignCenter);
    outer->addWidget(quarter_);

    auto* grid = new QGridLayout;
    grid->setSpacing(4);
    for (int p = 0; p < kBankPages; ++p) {
        auto* l = new QLabel(this);
        l->setObjectName(QString("Rpt_%1").arg(p));
        l->setAlignment(Qt::AlignCenter);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        grid->addWidget(l, 0, p + 1);
        pageLabels_.push_back(l);
    }
    for (int b = 0; b < model_.banks; ++b) {
        auto* l = new QLabel(this);
        l->setObjectName(QString("Bank_%1").arg(b));
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignCenter);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        grid->addWidget(l, b + 1, 0);
        bankLabels_.push_back(l);
        for (int p = 0; p < kBankPages; ++p) {
            auto* c = new QLabel(this);
            c->setObjectName(QString("vis_%1").arg(b * kBankPages + p));
            c->setAlignment(Qt::AlignCenter);
            c->setMinimumHeight(26);
            c->setCursor(Qt::PointingHandCursor);
            c->installEventFilter(this);
            grid->addWidget(c, b + 1, p + 1);
            cells_.push_back(c);
        }
    }
    outer->addLayout(grid);
    outer->addStretch(1);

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
        if (Timer1Timer(flags_->gmousemoved != 0, model_)) {
            Refresh();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    });
}

void ReportDialog::Refresh() {
    quarter_->setText(Q(model_.reportyrqtr));
    shownVis_.resize(cells_.size());
    shownCounted_.resize(cells_.size(), -1);
    for (size_t i = 0; i < cells_.size(); ++i) {
        if (shownVis_[i] != model_.vis[i]) {
            cells_[i]->setText(Q(model_.vis[i]));
            shownVis_[i] = model_.vis[i];
        }
        const signed char counted = model_.visCountedDown[i] ? 1 : 0;
        if (shownCounted_[i] != counted) {
            cells_[i]->setStyleSheet(counted ? kCountedStyle : kCellStyle);
            shownCounted_[i] = counted;
        }
    }
    shownBankTips_.resize(bankLabels_.size());
    for (size_t b = 0; b < bankLabels_.size(); ++b) {
        bankLabels_[b]->setText(Q(model_.bankLabels[b]));
        // The row says only the bank's number; its name, however long, is one pointer away.
        // The dialog has rows only for a run result's banks.
        const std::string& name = gs_.run.model->gbankname(static_cast<int>(b) + 1);
        if (b < kMaxBanks && shownBankTips_[b] != name) {
            bankLabels_[b]->setToolTip(PlainToolTip(Q(name)));  // shown as typed
            shownBankTips_[b] = name;
        }
    }
    for (size_t p = 0; p < pageLabels_.size(); ++p) pageLabels_[p]->setText(Q(model_.pageLabels[p]));
    total_->setText(Q(model_.total));
    toGo_->setText(Q(model_.toGo));
    printInstr_->setChecked(model_.printInstr);
    printInstr2_->setChecked(model_.printInstr2);
    createSpreadsheets_->setChecked(model_.createSpreadsheets);
    preview_->setChecked(model_.preview);
    buttons_[1]->setText(Q(model_.resetCaption));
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

void ReportDialog::RunProgress() {
    if (!pacer_.Due(clock_.elapsed(), model_)) return;
    Refresh();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool ReportDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && !running_) {
        for (size_t i = 0; i < cells_.size(); ++i)
            if (watched == cells_[i]) {
                VisClick(model_, static_cast<int>(i));
                Refresh();
                return true;
            }
        for (size_t b = 0; b < bankLabels_.size(); ++b)
            if (watched == bankLabels_[b]) {
                BankClick(model_, static_cast<int>(b));
                Refresh();
                return true;
            }
        for (size_t p = 0; p < pageLabels_.size(); ++p)
            if (watched == pageLabels_[p]) {
                RptClick(model_, static_cast<int>(p));
                Refresh();
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

void ReportDialog::Command(int index) {
    if (!buttons_[2]->isEnabled()) return;  // a run is under way
    switch (index) {
        case 0:
            Print();
            break;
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

void ReportDialog::Print() {
    if (running_) return;
    running_ = true;
    PrintJobContext ctx{device_, registry_, pages_, *host_, printers_};
    ReportDialogPrint(gs_, model_, ctx);
    running_ = false;
    Refresh();
}

void ReportDialog::Reset() {
    if (running_) return;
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

// The chosen copies stay until Close, File > Exit or the close box: Escape does not throw them
// away, and Enter only clicks the button that has the focus.
void ReportDialog::keyPressEvent(QKeyEvent* event) {
    if (KeepOpenOnKey(this, event)) return;
    QDialog::keyPressEvent(event);
}

void ShowReportDialogAndPrint(QWidget* parent, GameState& gs, SystemPrinterProfile* printers,
                              RegistryStore* registry, WindowFlags* flags) {
    RegistryStore own;
    RegistryStore& reg = registry ? *registry : own;
    QtPrintDevice device(printers, reg);
    const ReportPages pages = StandardReportPages();
    ReportDialog dialog(gs, device, reg, pages, printers, parent);
    if (flags) dialog.UseWindowFlags(*flags);
    dialog.exec();
}

}  // namespace tlx::ui
