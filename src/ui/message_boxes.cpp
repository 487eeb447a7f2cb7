// The text, access keys and questions of the windows' message boxes.
#include "ui/message_boxes.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QStringList>
#include <algorithm>
#include <utility>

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

}  // namespace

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

int AskSaveBeforeClosing(QWidget* parent, const QString& what, const QString& closing) {
    QMessageBox ask(QMessageBox::Question, parent->windowTitle(), QString(),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    SetMessageText(ask, "Changes not saved: " + what + ".\n\nSave them before " + closing + "?");
    ask.setDefaultButton(QMessageBox::Save);
    ask.setEscapeButton(QMessageBox::Cancel);
    return ask.exec();
}

}  // namespace tlx::ui
