// The decision form window. Every control sits at its fixed place in the 760 by 560 window; the
// rows scroll by moving the frame that holds them inside a clipping viewport.
#include "ui/dec_form.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>
#include <QWindow>
#include <exception>
#include <optional>

#include "commands/game_state.h"
#include "decisions/decision_validation.h"
#include "platform/tone.h"
#include "state/game_limits.h"
#include "ui/click_label.h"
#include "ui/double_press_guard.h"
#include "ui/fitted_text.h"
#include "ui/keyboard_focus.h"
#include "ui/keyboard_rules.h"
#include "ui/message_boxes.h"
#include "ui/ui_common.h"

namespace tlx::ui {

namespace {

constexpr int kRowHeight = DecisionForm::kRowHeight;
constexpr int kFrameWidth = 625;
constexpr int kStatusTop = 506, kStatusHeight = 34;
// The rows' view and the buttons under it, where a short status line leaves them.
constexpr int kTabTop = 144, kTabHeight = 297, kButtonTop = 464;

// The height the status line needs for its text with the frame that marks its focus.
int FramedHeight(QLabel* label) {
    const int style = label->frameStyle(), width = label->lineWidth();
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(2);
    const int height = label->heightForWidth(label->width());
    label->setFrameStyle(style);
    label->setLineWidth(width);
    return height;
}

QFont FormFont() {
    QFont f;
    f.setFamilies({"Arial", "Liberation Sans"});
    f.setPixelSize(13);  // 9.75 points at 96 dots per inch
    f.setBold(true);
    return f;
}

QString Css(const Rgb& c) {
    return QString("rgb(%1,%2,%3)").arg(c.r).arg(c.g).arg(c.b);
}

// The keys that move the focus between rows, as the form's logic names them; none for others.
std::optional<FormKey> RowKey(int key) {
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return FormKey::Return;
        case Qt::Key_Left:
            return FormKey::Left;
        case Qt::Key_Up:
            return FormKey::Up;
        case Qt::Key_Right:
            return FormKey::Right;
        case Qt::Key_Down:
            return FormKey::Down;
        default:
            return std::nullopt;
    }
}

FocusWay WayOf(Qt::FocusReason reason) {
    if (reason == Qt::MouseFocusReason) return FocusWay::Click;
    // A question panel gives the focus back as coming back from another window.
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ? FocusWay::Return
                                                                                   : FocusWay::Key;
}

// A key as the form's keyboard rules see it.
FormKeyEvent KeyOf(const QKeyEvent& key, const QElapsedTimer& clock) {
    // A key that types a character into a box, as against one that edits or moves within it.
    const QString t = key.text();
    const bool types = !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
                       !t.isEmpty() && t.at(0).isPrint();
    return {key.key(), RowKey(key.key()), key.isAutoRepeat(), types ? t.toStdString() : "", clock.elapsed()};
}

constexpr char kRowBoxCss[] =
    "QLineEdit { border: 1px solid rgb(0,0,0); background: white; padding: 0 2px; }";

// A value box's look. The box with the focus is framed in the highlight colour: a selected value
// shows the focus by itself, but a box that shows its 0 as nothing (the officer-effort rows) has
// only the thin text cursor. The frame is wider by the padding it takes, so the text stays where it
// was. A box that shows no decision, the file not read, is greyed as one that takes none; one that
// shows a value no entry could give is marked in the error colour's tint.
QString RowValueCss(bool marked) {
    return QString(kRowBoxCss) +
           (marked ? "QLineEdit { background: rgb(255,214,214); color: rgb(192,0,0); }" : "") +
           "QLineEdit:focus { border: 2px solid palette(highlight); padding: 0 1px; }"
           "QLineEdit:read-only { background: rgb(224,224,224); }";
}

QLineEdit* RowBox(QWidget* parent, int left, int top, int width) {
    auto* e = new QLineEdit(parent);
    e->setGeometry(left, top, width, kRowHeight);
    e->setStyleSheet(kRowBoxCss);
    return e;
}

}  // namespace

DecForm::DecForm(GameState& gs, QWidget* parent)
    : QDialog(parent), logic_(DecisionFormOf(gs)), keys_(QApplication::doubleClickInterval()) {
    clock_.start();
    if (!HasToneSink()) SetToneSink([](int, int) { QApplication::beep(); });
    setWindowTitle("Tellerix Bank Game XII - Decisions");
    setModal(true);
    setFixedSize(DecisionForm::kWidth, DecisionForm::kHeight);
    setFont(FormFont());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(214, 222, 236));
    setPalette(pal);
    Run([this] { logic_->InitDecisionForm(); });
    BuildControls();
    Sync();
    // The keys go first to the Cycle box, from the moment the form is put in the window.
    decYear_->setFocus(Qt::TabFocusReason);
}

DecForm::~DecForm() = default;

void DecForm::BuildControls() {
    const QString topLabelCss = "QLabel { background: rgb(192,192,255); padding-left: 2px; }";
    // Names show as typed: a "<" or "&" in a game or bank name is never read as markup.
    label1_ = new QLabel(this);
    label1_->setTextFormat(Qt::PlainText);
    label1_->setObjectName("Label1");
    label1_->setGeometry(320, 16, 385, 17);
    label1_->setStyleSheet(topLabelCss);
    auto* cycle = new QLabel("Cycle", this);
    cycle->setGeometry(96, 24, 41, 19);
    cycle->setStyleSheet(topLabelCss);
    decYear_ = new QLineEdit(this);
    decYear_->setGeometry(144, 24, 33, 19);
    decYear_->setStyleSheet("QLineEdit { border: 1px solid rgb(0,0,0); background: white; padding: 0; }");
    decYear_->installEventFilter(this);
    connect(decYear_, &QLineEdit::textEdited, this,
            [this](const QString& t) { Run([this, t] { logic_->QuarterBoxChanged(t.toStdString()); }); });
    label3_ = new QLabel(this);
    label3_->setTextFormat(Qt::PlainText);
    label3_->setObjectName("Label3");
    label3_->setGeometry(320, 48, 385, 17);
    label3_->setStyleSheet(topLabelCss);

    for (int i = 0; i < kMaxBanks; ++i) {
        blab_[i] = new ClickLabel(Q(logic_->blab[i].caption), this, [this, i] {
            if (blab_[i]->isVisible()) Run([this, i] { logic_->SwitchBank(i); });
        });
        blab_[i]->setGeometry(88 + 81 * i, 120, 81, 25);
        blab_[i]->setAlignment(Qt::AlignCenter);
        blab_[i]->setTextFormat(Qt::PlainText);
        blab_[i]->setToolTip(QString("Alt+%1 shows bank %1; Ctrl+Page Down and Ctrl+Page Up show the next "
                                     "and the previous bank")
                                 .arg(i + 1));
        // The keyboard switches banks with the checks of a click: what is typed is checked first.
        auto* key = new QShortcut(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_1 + i)), this);
        connect(key, &QShortcut::activated, this,
                [this, i] { RunShowingNewValues([this, i] { logic_->SwitchBank(i); }); });
    }
    auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), this);
    connect(next, &QShortcut::activated, this,
            [this] { RunShowingNewValues([this] { logic_->StepBank(1); }); });
    auto* previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), this);
    connect(previous, &QShortcut::activated, this,
            [this] { RunShowingNewValues([this] { logic_->StepBank(-1); }); });

    // The viewport clips the frame of rows; the frame moves up and down to scroll.
    tab_ = new QWidget(this);
    tab_->setGeometry(88, kTabTop, 649, kTabHeight);
    tab_->setAutoFillBackground(true);
    tab_->installEventFilter(this);
    frame_ = new QWidget(tab_);
    frame_->setGeometry(0, 0, kFrameWidth, logic_->frameHeight);
    frame_->installEventFilter(this);
    vscroll_ = new QScrollBar(Qt::Vertical, tab_);
    vscroll_->setGeometry(624, 0, 25, kTabHeight);
    vscroll_->setRange(DecisionForm::kScrollMin, DecisionForm::kScrollMax);
    vscroll_->setSingleStep(DecisionForm::kSmallChange);
    vscroll_->setPageStep(DecisionForm::kLargeChange);
    vscroll_->setFocusPolicy(Qt::NoFocus);
    connect(vscroll_, &QScrollBar::valueChanged, this, [this](int v) {
        if (!syncing_) Run([this, v] { logic_->ScrollRowsTo(v); });
    });

    const int labWidth = kFrameWidth / 2, boxLeft = labWidth, boxWidth = kFrameWidth * 15 / 100 + 1,
              remLeft = kFrameWidth * 65 / 100, remWidth = kFrameWidth - remLeft;
    QFont remarkFont = FormFont();
    remarkFont.setPixelSize(12);
    lab_.assign(logic_->rowCount + 1, nullptr);
    box_.assign(logic_->rowCount + 1, nullptr);
    marked_.assign(logic_->rowCount + 1, false);
    rem_.assign(logic_->rowCount + 1, nullptr);
    for (int r = 1; r <= logic_->rowCount; ++r) {
        lab_[r] = RowBox(frame_, 0, r * kRowHeight, labWidth);
        box_[r] = RowBox(frame_, boxLeft, r * kRowHeight, boxWidth);
        box_[r]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box_[r]->setStyleSheet(RowValueCss(false));
        rem_[r] = RowBox(frame_, remLeft, r * kRowHeight, remWidth);
        // The longest remarks (the futures rows) need a point less to show whole in their box.
        rem_[r]->setFont(remarkFont);
        rem_[r]->setStyleSheet("QLineEdit { border: 1px solid rgb(0,0,0); background: white; padding: 0; }");
        // Nothing typed into a label or remark box would ever be read, so they take none; a click
        // still gives them the focus, to select and copy their text.
        lab_[r]->setFocusPolicy(Qt::ClickFocus);
        rem_[r]->setFocusPolicy(Qt::ClickFocus);
        lab_[r]->setReadOnly(true);
        rem_[r]->setReadOnly(true);
        box_[r]->installEventFilter(this);
        connect(box_[r], &QLineEdit::textEdited, this, [this, r](const QString& t) {
            logic_->BoxEdited(static_cast<int16_t>(r), t.toStdString());
            SyncStatus();
        });
        // A heading holds no decision: it has no box to type in, and the keyboard passes over it.
        if (!logic_->HoldsDecision(static_cast<int16_t>(r))) {
            box_[r]->setReadOnly(true);
            box_[r]->setFocusPolicy(Qt::NoFocus);
            box_[r]->hide();
        }
    }

    auto button = [this](const char* text, int left, int width) {
        auto* b = new QPushButton(text, this);
        b->setGeometry(left, kButtonTop, width, 33);
        b->setAutoDefault(false);
        b->setDefault(false);
        return b;
    };
    discard_ = button("&Discard Changes", 192, 113);
    revert_ = button("Re&vert to Saved", 320, 105);
    save_ = button("&Save to Disk", 440, 113);
    saveReturn_ = button("Save and &Return", 616, 105);
    // A double-click or an access key typed twice saves, discards or closes once.
    CommandButtons({discard_, revert_, save_, saveReturn_});
    // Discard and revert are the ways out of a refused value: they do not check it first.
    // Either asks before it drops typed values, naming what would go.
    connect(discard_, &QPushButton::clicked, this, [this] {
        AskToDiscard("Discard Changes drops the unsaved changes to ", logic_->DiscardedText(),
                     "show the values the file holds",
                     [this] { RunShowingNewValues([this] { logic_->DiscardChanges(); }); });
    });
    connect(revert_, &QPushButton::clicked, this, [this] {
        AskToDiscard("Revert to Saved discards the changes not saved: ", logic_->UnsavedText(),
                     "show the decisions as saved",
                     [this] { RunShowingNewValues([this] { logic_->RevertToSaved(); }); });
    });
    connect(save_, &QPushButton::clicked, this,
            [this] { ButtonClicked(save_, [this] { logic_->SaveToDisk(); }); });
    connect(saveReturn_, &QPushButton::clicked, this, [this] {
        bool saved = false;
        ButtonClicked(saveReturn_, [this, &saved] { saved = logic_->SaveAndReturn(); });
        // Closed at once: the keys typed after it act on the page that comes back.
        if (saved) accept();
    });

    status_ = new QLabel(this);
    status_->setGeometry(88, kStatusTop, 649, kStatusHeight);
    status_->setWordWrap(true);
    status_->setTextFormat(Qt::PlainText);
    // One too long for its lines is a stop of Tab, where it shows whole over the form.
    ReadWholeOnFocus(status_, 0);

    setTabOrder(decYear_, revert_);
    setTabOrder(revert_, save_);
    setTabOrder(save_, saveReturn_);
    setTabOrder(saveReturn_, discard_);
    QWidget* last = discard_;
    for (int r = 1; r <= logic_->rowCount; ++r) {
        setTabOrder(last, box_[r]);
        last = box_[r];
    }
    setTabOrder(last, status_);
    // An Alt+letter that no command takes types nothing into the quarter or a value box.
    NoAltTyping(this);
}

void DecForm::Sync() {
    syncing_ = true;
    const DecisionForm& f = *logic_;
    auto setText = [](QLineEdit* e, const std::string& s) {
        const QString q = Q(s);
        if (e->text() != q) e->setText(q);
    };
    if (decYear_) setText(decYear_, f.decYear);
    // Game and bank names of any length are shown whole, smaller if need be, or in the tooltip.
    if (label1_) SetFittedText(label1_, Q(f.label1));
    if (label3_) SetFittedText(label3_, Q(f.label3));
    SyncStatus();
    for (int r = 1; r < static_cast<int>(box_.size()); ++r) {
        setText(lab_[r], f.boxes.DecLab(r));
        setText(box_[r], f.boxes.DecBox(r));
        // Decisions the file holds but could not give are not shown, and none is typed over them.
        if (f.HoldsDecision(static_cast<int16_t>(r))) box_[r]->setReadOnly(!f.TakesTyping());
        // A value no entry could give is marked where it stands, and says why where the mouse rests.
        if (const bool marked = f.RowMarked(static_cast<int16_t>(r)); marked != marked_[r]) {
            marked_[r] = marked;
            box_[r]->setStyleSheet(RowValueCss(marked));
            box_[r]->setToolTip(marked
                                    ? "No entry could give this value: the decision file's damage. Type the "
                                      "team's value over it."
                                    : QString());
        }
        setText(rem_[r], f.boxes.DecRem(r));
        lab_[r]->setCursorPosition(0);
        rem_[r]->setCursorPosition(0);
    }
    if (vscroll_) {
        const QSignalBlocker block(vscroll_);
        vscroll_->setValue(f.scrollValue);
    }
    if (frame_) frame_->move(0, f.frameTop);
    syncing_ = false;
}

void DecForm::PlaceBottom(int given) {
    tab_->setGeometry(88, kTabTop, 649, kTabHeight - given);
    vscroll_->setGeometry(624, 0, 25, kTabHeight - given);
    for (QPushButton* b : {discard_, revert_, save_, saveReturn_}) b->move(b->x(), kButtonTop - given);
    // The line's own place, which it keeps while the focus shows it grown.
    status_->setProperty("tlxStatusHome", QRect(88, kStatusTop - given, 649, kStatusHeight));
}

void DecForm::WeighStatusAgain() {
    logic_->WeighStatusAgain();
    SyncStatus();
}

void DecForm::SyncStatus() {
    if (!status_) return;
    const DecisionForm& f = *logic_;
    const QString text = Q(keys_.StatusText(f.status));
    SetStatusCommand(status_, Q(f.statusCommand));
    // A long refusal (a command at its end) is shown whole: the rows' view gives up the lines it
    // needs, the buttons and the line move up with it, and nothing lies over the buttons. Only a
    // text longer than the rows can give is cut, with the whole text in the tooltip and on focus.
    const int line = status_->fontMetrics().lineSpacing();
    const int mostGiven = kTabHeight - 4 * kRowHeight;
    for (int given = 0;; given = std::min(mostGiven, given + line)) {
        PlaceBottom(given);
        const int top = kStatusTop - given;
        const int room = DecisionForm::kHeight - top;
        // Whole, with room for the frame the focus draws round it, or not cut for want of lines (a
        // name wider than the line is shortened within).
        const bool whole = ShowStatusText(status_, text, kStatusHeight, room);
        if ((whole && FramedHeight(status_) <= room) || (!whole && status_->height() <= room - line) ||
            given == mostGiven)
            break;
    }
    // A fault in the error colour; what was done, saved or totalled, in the form's own.
    status_->setStyleSheet(f.StatusIsError() ? "QLabel { color: rgb(192,0,0); }"
                                             : "QLabel { color: rgb(0,0,128); }");
    for (int i = 0; i < kMaxBanks; ++i) {
        if (!blab_[i]) continue;
        const BankLabel& b = f.blab[i];
        blab_[i]->setVisible(b.visible);
        blab_[i]->setStyleSheet(
            QString("QLabel { color: %1; background: %2; border: %3; font-weight: bold; }")
                .arg(Css(b.text), Css(b.back), b.border ? "1px solid rgb(0,0,0)" : "none"));
    }
}

void DecForm::Run(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        logic_->ShowError(std::string("The command failed: ") + e.what());
    }
    // A refusal the command left on the line gives its command only while its cause stands.
    logic_->WeighStatusAgain();
    Sync();
}

void DecForm::RunShowingNewValues(const std::function<void()>& handler) {
    Run(handler);
    keys_.ValuesReplaced();
    // The box that keeps the focus shows the value the command put there (another bank's, the
    // file's): typing replaces it, rather than adding to it.
    if (const int row = BoxRow(focusWidget()); row > 0) box_[row]->selectAll();
}

void DecForm::AskToDiscard(const QString& drops, const std::string& what, const QString& then,
                           const std::function<void()>& discard) {
    if (what.empty()) {
        discard();
        return;
    }
    auto* ask = new QMessageBox(QMessageBox::Question, windowTitle(), QString(),
                                QMessageBox::Discard | QMessageBox::Cancel, this);
    SetMessageText(*ask, drops + Q(what) + ".\n\nDiscard them and " + then + "?");
    ask->setDefaultButton(QMessageBox::Cancel);
    ask->setEscapeButton(QMessageBox::Cancel);
    ShowPanel(ask, [discard](int answer) {
        if (answer == QMessageBox::Discard) discard();
    });
}

int DecForm::BoxRow(const QObject* w) const {
    for (int r = 1; r < static_cast<int>(box_.size()); ++r)
        if (box_[r] == w) return r;
    return 0;
}

FormBox DecForm::BoxOf(const QObject* w) const {
    return {BoxRow(w), w == decYear_};
}

int DecForm::FocusedRow() const {
    return BoxRow(QApplication::focusWidget());
}

bool DecForm::LeaveValueBox(QWidget* to) {
    const int row = FocusedRow();
    if (row == 0 || box_[row] == to) return true;
    bool cancel = false;
    Run([&] { cancel = logic_->DecBox_validate(static_cast<int16_t>(row)); });
    // The keys typed after the move that was refused were meant for the value it led to.
    if (cancel) keys_.Refused(row, clock_.elapsed());
    return !cancel;
}

void DecForm::MoveByKey(int row, FormKey key) {
    FocusMove move;
    Run([&] { move = logic_->DecBox_KeyUp(static_cast<int16_t>(row), key); });
    if (move.refused) keys_.Refused(row, clock_.elapsed());
    if (move.row > 0) MoveFocusTo(move.row, move.selectAll);
}

void DecForm::MoveFocusTo(int row, bool selectAll) {
    if (row <= 0 || row >= static_cast<int>(box_.size())) return;
    if (!LeaveValueBox(box_[row])) return;
    box_[row]->setFocus(Qt::OtherFocusReason);
    if (selectAll) box_[row]->selectAll();
}

void DecForm::ButtonClicked(QPushButton* button, const std::function<void()>& action) {
    // An access key clicks without moving the focus: the value box is checked all the same.
    if (!LeaveValueBox(button)) return;
    Run(action);
}

// Every event of the form's controls passes here first, sorted by what it is; each kind is
// handled by one function below.
bool DecForm::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    bool taken = false;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            taken = MousePressed(watched, w, *static_cast<QMouseEvent*>(event));
            break;
        case QEvent::Wheel:
            taken = WheelTurned(w, event);
            break;
        case QEvent::MouseButtonRelease:
            // A click into a value box selects its text, as Enter and the arrows do, so typing
            // replaces the value; a drag that selected part of it keeps that part.
            if (keys_.Released(BoxOf(w)))
                QTimer::singleShot(0, w, [box = static_cast<QLineEdit*>(w)] {
                    if (!box->hasSelectedText()) box->selectAll();
                });
            break;
        case QEvent::FocusIn:
            FocusArrived(w, static_cast<QFocusEvent*>(event)->reason());
            break;
        case QEvent::FocusOut:
            // Leaving the quarter box (by Tab or a click, not to a question, from which the
            // teacher comes back to go on typing) ends the typing of a quarter.
            if (w == decYear_ &&
                FormKeys::EndsQuarterTyping(WayOf(static_cast<QFocusEvent*>(event)->reason())))
                Run([this] { logic_->QuarterBoxLeft(); });
            break;
        case QEvent::KeyPress:
            taken = KeyPressed(w, *static_cast<QKeyEvent*>(event));
            break;
        case QEvent::KeyRelease:
            taken = keys_.KeyReleased(BoxOf(w), KeyOf(*static_cast<QKeyEvent*>(event), clock_));
            break;
        default:
            break;
    }
    return taken || QDialog::eventFilter(watched, event);
}

bool DecForm::MousePressed(QObject* watched, QWidget* w, const QMouseEvent& mouse) {
    keys_.Pressed(BoxOf(w));
    // The window system gives the focus to the clicked control before the control sees the click,
    // so the click is caught where it enters the window, the one window the form is a page of.
    if (!window() || watched != window()->windowHandle()) return false;
    const QPoint at = mapFrom(window(), mouse.position().toPoint());
    if (!rect().contains(at)) return false;
    QWidget* taker = childAt(at);
    while (taker && !(taker->isEnabled() && (taker->focusPolicy() & Qt::ClickFocus))) {
        if (taker->isWindow()) break;
        taker = taker->parentWidget();
    }
    // A control that takes the focus on the click lets the value box being left check its value
    // first; a refused value swallows the click. Discard and revert are the ways out of it.
    return taker && taker != this && (taker->focusPolicy() & Qt::ClickFocus) &&
           taker != QApplication::focusWidget() && taker != revert_ && taker != discard_ &&
           !LeaveValueBox(taker);
}

bool DecForm::WheelTurned(QWidget* w, QEvent* event) {
    // The wheel over the rows scrolls them, wherever the pointer is on them.
    if (w != tab_ && w != frame_ && !(w && w->parentWidget() == frame_)) return false;
    QApplication::sendEvent(vscroll_, event);
    return true;
}

void DecForm::FocusArrived(QWidget* w, Qt::FocusReason reason) {
    const FormBox box = BoxOf(w);
    const Selection selection = keys_.FocusArrived(box, WayOf(reason));
    if (box.row > 0) {
        if (selection == Selection::SelectAll) SelectSoon(box_[box.row]);
        Run([this, row = box.row] { logic_->EnsureRowVisible(row); });
    } else if (box.quarter && selection == Selection::SelectAll) {
        Run([this] { logic_->QuarterBoxFocused(); });
        SelectSoon(decYear_);
    }
}

void DecForm::SelectSoon(QLineEdit* box) {
    // Not over a key typed meanwhile, which already replaced the value.
    QTimer::singleShot(0, box, [this, box, keys = keys_.keysTyped()] {
        if ((box == decYear_ || box->hasFocus()) && keys_.keysTyped() == keys) box->selectAll();
    });
}

bool DecForm::KeyPressed(QWidget* w, const QKeyEvent& key) {
    const FormBox box = BoxOf(w);
    switch (keys_.KeyPressed(box, KeyOf(key, clock_), logic_->status)) {
        case KeyAction::Move:
            MoveByKey(box.row, *RowKey(key.key()));
            return true;
        case KeyAction::HoldOut:
            // Each held out character sounds the tone, and the status line tells it.
            Tone(kRefusedToneHz, kRefusedToneMs);
            SyncStatus();
            return true;
        case KeyAction::StepQuarter:
            Run([this, code = int(key.text().at(0).toLatin1())]() mutable {
                logic_->QuarterBoxKeyPress(code);
            });
            return true;
        case KeyAction::Swallow:
            return true;
        case KeyAction::Pass:
            return false;
    }
    return false;
}

void DecForm::reject() {
    // The frame's close box, Alt+F4 and Escape come here.
    if (!logic_->HasUnsavedChanges()) {
        QDialog::reject();
        return;
    }
    AskSaveBeforeClosing(this, Q(logic_->UnsavedText()), "the form closes", [this](int answer) {
        switch (answer) {
            case QMessageBox::Save: {
                // As "Save and Return": a refused value or a failed save keeps the form open and
                // says why.
                if (!LeaveValueBox(nullptr)) return;
                bool saved = false;
                Run([this, &saved] { saved = logic_->SaveAndReturn(); });
                if (saved) QDialog::reject();
                return;
            }
            case QMessageBox::Discard:
                QDialog::reject();
                return;
            default:
                return;
        }
    });
}

bool DecForm::focusNextPrevChild(bool next) {
    if (!LeaveValueBox(nullptr)) return true;
    return QDialog::focusNextPrevChild(next);
}

void DecForm::keyPressEvent(QKeyEvent* event) {
    // Escape is the close box, which asks before unsaved changes go; Enter closes nothing.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        close();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DecForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Every control that takes the focus on a click first lets the value box being left check
    // its value; a refused value swallows the click.
    if (QWindow* shown = window()->windowHandle(); shown && shown != filteredWindow_) {
        shown->installEventFilter(this);
        filteredWindow_ = shown;
    }
    // Shown again (the window restored from an icon, brought back from another desktop), the
    // form keeps the focus and the place the teacher left: only its first showing sets them.
    if (shownBefore_) return;
    shownBefore_ = true;
    // A form opened on its own (the tests open it so) is a window of its own, centred, with the
    // keyboard in the Cycle box as a page has it.
    if (isWindow()) {
        CentreOnScreen(this);
        decYear_->setFocus(Qt::TabFocusReason);
    }
    ShowFocusAtOnce(window());
}

}  // namespace tlx::ui
