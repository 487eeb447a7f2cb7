// The text, access keys and questions of the windows' message boxes.
#include "ui/message_boxes.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "ui/fitted_text.h"
#include "ui/keyboard_focus.h"

namespace tlx::ui {

namespace {

// Each answer of a message box with its access key: Alt with the letter, or the letter alone,
// chooses it, as the window's own buttons are chosen.
void GiveAccessKeys(QMessageBox& box) {
    const struct {
        QMessageBox::StandardButton button;
        const char* caption;
    } captions[] = {
        {QMessageBox::Ok, "&OK"},         {QMessageBox::Save, "&Save"}, {QMessageBox::Discard, "&Discard"},
        {QMessageBox::Cancel, "&Cancel"}, {QMessageBox::Yes, "&Yes"},   {QMessageBox::No, "&No"},
        {QMessageBox::Close, "C&lose"},
    };
    for (const auto& c : captions)
        if (QAbstractButton* b = box.button(c.button)) b->setText(c.caption);
}

// Ctrl+C in a message box with no text selected copies its whole message, its long folders whole
// too: a refusal's command is then pasted into a terminal or a mail to the administrator as it is,
// not typed again from the screen. Text selected with the mouse is copied as selected.
class CopyWholeMessage : public QObject {
  public:
    CopyWholeMessage(QMessageBox* box, QString text) : QObject(box), text_(std::move(text)) {
        setObjectName("tlxCopyWholeMessage");
    }
    void SetText(const QString& text) { text_ = text; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy))
            return false;
        const auto* label = watched->findChild<QLabel*>("qt_msgbox_label");
        if (label && label->hasSelectedText()) return false;
        QGuiApplication::clipboard()->setText(text_);
        return true;
    }

  private:
    QString text_;
};

// The panels shown now, the latest last.
std::vector<QPointer<QMessageBox>>& Panels() {
    static std::vector<QPointer<QMessageBox>> panels;
    return panels;
}

// The answer chosen: the button clicked, or the Escape answer when the box was closed otherwise.
int AnswerOf(const QMessageBox& box) {
    if (QAbstractButton* b = box.clickedButton()) return box.standardButton(b);
    if (QAbstractButton* b = box.escapeButton()) return box.standardButton(b);
    return box.result();
}

// A panel from its showing to its answer: the window's close box answers it as Escape does, and
// as it is answered (however), the window takes keys and clicks again, the focus goes back to
// where it was, before the toolkit would pass it on along the keyboard order, and the command
// that asked goes on.
class Panel : public QObject {
  public:
    Panel(QMessageBox& box, QWidget* window, QFrame* frame, std::function<void(int)> answered)
        : QObject(frame), box_(box), window_(window), frame_(frame), answered_(std::move(answered)) {
        focus_ = window->focusWidget();
        window->installEventFilter(this);
        QObject::connect(&box, &QDialog::finished, this, [this] { Answered(); });
    }

    // Only the panel takes keys and clicks: every other part of the window (the page, its menu
    // bar) is off, its access keys and shortcuts too, and Tab goes round the panel alone.
    void TurnOthersOff() {
        if (!window_) return;
        for (QWidget* part : window_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (part == frame_ || part->isWindow() || !part->isEnabled()) continue;
            part->setEnabled(false);
            off_.push_back(part);
        }
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Close) {
            event->ignore();
            box_.close();
            return true;
        }
        return false;
    }

  private:
    void Answered() {
        if (done_) return;
        done_ = true;
        if (window_) window_->removeEventFilter(this);
        for (const QPointer<QWidget>& part : off_)
            if (part) part->setEnabled(true);
        off_.clear();
        std::erase_if(Panels(), [this](const QPointer<QMessageBox>& p) { return !p || p == &box_; });
        // As a window the teacher comes back to: a control left for the panel was not left. Given
        // back before the panel hides, which would else pass the focus along the keyboard order
        // first, into the page's first control (the decision form's quarter box, which selects
        // its text as the focus arrives and keeps showing it).
        if (focus_ && focus_->isEnabled()) focus_->setFocus(Qt::ActiveWindowFocusReason);
        frame_->hide();
        const int answer = AnswerOf(box_);
        frame_->deleteLater();
        const std::function<void(int)> answered = std::move(answered_);
        if (answered) answered(answer);
    }

    QMessageBox& box_;
    QPointer<QWidget> window_;
    QFrame* frame_;
    std::function<void(int)> answered_;
    QPointer<QWidget> focus_;
    std::vector<QPointer<QWidget>> off_;
    bool done_ = false;
};

}  // namespace

void ShowPanel(QMessageBox* box, std::function<void(int)> answered) {
    QWidget* window = box->parentWidget()->window();

    auto* frame = new QFrame(window);
    frame->setObjectName("tlxPanel");
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setLineWidth(2);
    frame->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The box's title, as a window's frame showed it.
    auto* title = new QLabel(box->windowTitle(), frame);
    title->setObjectName("tlxPanelTitle");
    title->setTextFormat(Qt::PlainText);
    title->setStyleSheet(
        "QLabel { background: palette(highlight); color: palette(highlighted-text); "
        "font-weight: bold; padding: 3px 6px; }");
    layout->addWidget(title);
    // The box is no window: it shows inside the panel without asking the window system for
    // anything, and stays where the panel's layout puts it. It goes with the panel.
    box->setParent(frame, Qt::Widget);
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    box->setAttribute(Qt::WA_Moved);
    layout->addWidget(box);

    auto* panel = new Panel(*box, window, frame, std::move(answered));
    Panels().push_back(box);
    frame->show();
    frame->raise();
    layout->activate();
    frame->adjustSize();
    frame->move((window->width() - frame->width()) / 2, (window->height() - frame->height()) / 2);
    QAbstractButton* answer = box->defaultButton();
    if (!answer && !box->buttons().isEmpty()) answer = box->buttons().front();
    if (answer)
        answer->setFocus(Qt::ActiveWindowFocusReason);
    else
        box->setFocus(Qt::ActiveWindowFocusReason);
    // Once the focus is in the panel: turning the page off would else pass its focus on along the
    // keyboard order, as if the teacher had left the control.
    panel->TurnOthersOff();
}

QMessageBox* OpenPanel() {
    std::vector<QPointer<QMessageBox>>& panels = Panels();
    while (!panels.empty() && !panels.back()) panels.pop_back();
    return panels.empty() ? nullptr : panels.back().data();
}

void SetMessageText(QMessageBox& box, const QString& text) {
    box.ensurePolished();
    GiveAccessKeys(box);
    ShowFocusAtOnce(&box);
    box.setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    if (auto* copy = box.findChild<CopyWholeMessage*>("tlxCopyWholeMessage"))
        copy->SetText(text);
    else
        box.installEventFilter(new CopyWholeMessage(&box, text));
    const auto* label = box.findChild<QLabel*>("qt_msgbox_label");
    const QFontMetrics metrics(label ? label->font() : box.font());
    // A message box wraps its text at about half the screen's width (at most 500 pixels); the
    // icon and the margins take part of that. A piece wider than the rest would widen the box past
    // its limit, where the text is cut off at the edge.
    QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    const QSize area = screen ? screen->availableGeometry().size() : QSize(800, 600);
    const int room = std::max(std::min(area.width() / 2, 500) - 120, 120);
    QString shown = FitLongWords(text, metrics, room);
    // Half the screen: the rest is room for the buttons, the details when they are shown, and
    // the window's frame.
    const int tallest = std::max(area.height() / 2, 4 * metrics.lineSpacing());
    auto height = [&](const QString& t) {
        return metrics.boundingRect(QRect(0, 0, room, 1 << 20), Qt::TextWordWrap | Qt::AlignLeft, t).height();
    };
    if (height(shown) > tallest) {
        // The start says what happened and the end what to do: lines go from the middle.
        QStringList lines = shown.split('\n');
        const QString gap = QString(QChar(0x2026));
        qsizetype at = lines.size() / 2;
        lines.insert(at, gap);
        // The first line and the last stay; the longer side around the gap gives up a line.
        while (height(lines.join('\n')) > tallest) {
            const qsizetype before = at, after = lines.size() - at - 1;
            if (before > 1 && before >= after) {
                lines.removeAt(--at);
            } else if (after > 1) {
                lines.removeAt(at + 1);
            } else {
                break;
            }
        }
        shown = lines.join('\n');
    }
    box.setText(shown);
    if (shown != text) box.setDetailedText(text);
}

void AskSaveBeforeClosing(QWidget* parent, const QString& what, const QString& closing,
                          std::function<void(int)> answered) {
    auto* ask = new QMessageBox(QMessageBox::Question, parent->windowTitle(), QString(),
                                QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    SetMessageText(*ask, "Changes not saved: " + what + ".\n\nSave them before " + closing + "?");
    ask->setDefaultButton(QMessageBox::Save);
    ask->setEscapeButton(QMessageBox::Cancel);
    ShowPanel(ask, std::move(answered));
}

}  // namespace tlx::ui
