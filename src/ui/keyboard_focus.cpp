// Where the keyboard focus shows, and where it stays while a command runs.
#include "ui/keyboard_focus.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

namespace tlx::ui {

namespace {

// The toolkit forgets that a window's focus is to be drawn whenever the focus moves by anything
// but Tab or an access key: as the program puts it on a control, or gives it back as a dialog
// closes. Only a click, which shows where the focus went by itself, hides the frame.
class FocusShowsWherePut : public QObject {
  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FocusIn) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) return false;
        QWidget* window = widget->window();
        if (!window->property(kShowsFocus).toBool()) return false;
        window->setAttribute(Qt::WA_KeyboardFocusChange);
        widget->update();
        return false;
    }

  public:
    static constexpr const char* kShowsFocus = "tlxShowsFocus";
};

// The entries of a list as the style draws them, and round the entry the list's cursor is on,
// while the list has the focus and its window shows the focus, a frame as plain as a focused
// button's: the style's own mark there is a faint tint, which a chosen entry's highlight hides.
class CursorFrame : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        if (!(option.state & QStyle::State_HasFocus) || !(option.state & QStyle::State_KeyboardFocusChange))
            return;
        // The outline colour of a focused control; round a chosen entry, the colour of the list's
        // text, which stands out from the highlight inside it and from the list around it alike (the
        // highlight's own text colour would vanish into a light list at the entry's edge).
        const QPalette::ColorGroup group =
            option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
        const QColor colour = option.state & QStyle::State_Selected
                                  ? option.palette.color(group, QPalette::Text)
                                  : option.palette.color(group, QPalette::Highlight).darker(125);
        // Two pixels wide, as a focused button's frame reads.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(QPen(colour, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
        painter->restore();
    }
};

}  // namespace

void ShowFocusAtOnce(QWidget* window) {
    // The styles draw a focus frame only in a window whose focus the keyboard has moved.
    window->setAttribute(Qt::WA_KeyboardFocusChange);
    for (QAbstractItemView* list : window->findChildren<QAbstractItemView*>())
        if (list->itemDelegate() &&
            list->itemDelegate()->metaObject() == &QStyledItemDelegate::staticMetaObject)
            list->setItemDelegate(new CursorFrame(list));
    if (QWidget* focus = window->focusWidget()) focus->update();
    window->setProperty(FocusShowsWherePut::kShowsFocus, true);
    static QPointer<FocusShowsWherePut> filter;
    if (!filter) {
        filter = new FocusShowsWherePut;
        filter->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
    }
}

KeepFocus::KeepFocus(QWidget* window, std::function<QWidget*()> safe)
    : widget_(window->window()->focusWidget()), safe_(std::move(safe)) {}

KeepFocus::~KeepFocus() {
    if (!widget_ || widget_->hasFocus()) return;
    // A page the command showed in the place of the control's page has the keyboard now.
    if (widget_->window()->isVisible() && !widget_->isVisible() && !widget_->isHidden()) return;
    QWidget* to = widget_;
    if (!widget_->isEnabled() || widget_->isHidden()) {
        // Turned off on the way: the window moved the focus on to the next control that is on.
        to = safe_ ? safe_() : nullptr;
        if (!to || !to->isEnabled() || to->isHidden()) return;
    }
    // A window the command closed or hid keeps its focus child for when it is shown again.
    to->setFocus(Qt::OtherFocusReason);
}

}  // namespace tlx::ui
