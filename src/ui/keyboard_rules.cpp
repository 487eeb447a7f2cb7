// The keys that press buttons, the keys of dialogs, of exclusive groups of radio buttons, and of
// Alt in text boxes.
#include "ui/keyboard_rules.h"

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcutEvent>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

#include "ui/message_boxes.h"

namespace tlx::ui {

namespace {

class ButtonKeysFilter : public QObject {
  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Shortcut) {
            // An ambiguous access key only brings the focus to the button, as the toolkit has it.
            auto* button = qobject_cast<QAbstractButton*>(watched);
            if (!button || static_cast<QShortcutEvent*>(event)->isAmbiguous()) return false;
            if (!button->isEnabled()) return true;
            if (button->isCheckable() && (button->focusPolicy() & Qt::ClickFocus))
                button->setFocus(Qt::ShortcutFocusReason);
            button->click();
            return true;
        }
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (auto* button = qobject_cast<QPushButton*>(watched)) {
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            if (!enter || (key->modifiers() & ~Qt::KeypadModifier) || !button->hasFocus()) return false;
            if (button->isEnabled()) button->click();
            return true;
        }
        // Return in a question panel anywhere but on a button (its text, selected with Ctrl+A to
        // be copied, its details) gives the panel's default answer, as on the button itself.
        if (auto* w = qobject_cast<QWidget*>(watched)) {
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            QMessageBox* panel = OpenPanel();
            if (enter && !(key->modifiers() & ~Qt::KeypadModifier) && panel && w->hasFocus() &&
                panel->isAncestorOf(w)) {
                QAbstractButton* answer = panel->defaultButton();
                if (!answer && !panel->buttons().isEmpty()) answer = panel->buttons().front();
                if (answer && answer->isEnabled()) answer->click();
                return true;
            }
        }
        // A letter that no button of the box took: the box's answer with that access key.
        if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) return false;
            for (QAbstractButton* b : box->buttons()) {
                const QKeySequence access = b->shortcut();
                if (access.isEmpty() || access[0].key() != key->key() || !b->isEnabled()) continue;
                b->click();
                return true;
            }
        }
        return false;
    }
};

// Escape in a menu bar's menu: the menu closes as the toolkit closes it, then the bar leaves
// the keyboard to the control it took it from.
class MenuEscapeFilter : public QObject {
  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The control the menu bar takes the keyboard from as its menu opens by an access key.
        if (event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(event)->reason() == Qt::MenuBarFocusReason) {
            if (auto* control = qobject_cast<QWidget*>(watched); control && !qobject_cast<QMenuBar*>(control))
                before_ = control;
            return false;
        }
        if (event->type() != QEvent::KeyPress || closing_) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier)) return false;
        auto* menu = qobject_cast<QMenu*>(watched);
        auto* bar = menu ? qobject_cast<QMenuBar*>(menu->parentWidget()) : nullptr;
        if (!bar || !menu->isVisible()) return false;
        closing_ = true;
        QCoreApplication::sendEvent(menu, event);
        closing_ = false;
        // The toolkit left the bar holding the keyboard, a title current: a second Escape there
        // is its way out, which gives the keyboard back where it was. The window may not be the
        // active one a moment as the menu's grab of the keyboard ends: the bar then leaves its
        // focus child as it was, and the control it came from is made it again.
        if (bar->window()->focusWidget() == bar) {
            QKeyEvent leave(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(bar, &leave);
        }
        if (bar->window()->focusWidget() == bar && before_ && before_->window() == bar->window() &&
            before_->isEnabled() && before_->isVisible())
            before_->setFocus(Qt::MenuBarFocusReason);
        return true;
    }

  private:
    bool closing_ = false;
    QPointer<QWidget> before_;
};

// A box's selection to be made soon, given up when a key reaches the box first.
class SelectionSoon : public QObject {
  public:
    explicit SelectionSoon(QLineEdit* box) : QObject(box), box_(box) {
        box->installEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            if (!typed_ && box_->hasFocus()) box_->selectAll();
            deleteLater();
        });
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod) typed_ = true;
        return false;
    }

  private:
    QLineEdit* box_;
    bool typed_ = false;
};

}  // namespace

void SelectAllSoon(QLineEdit* box) {
    new SelectionSoon(box);
}

QObject* NewMenuEscape(QObject* parent) {
    auto* filter = new MenuEscapeFilter;
    filter->setParent(parent);
    return filter;
}

QObject* NewButtonKeys(QObject* parent) {
    auto* filter = new ButtonKeysFilter;
    filter->setParent(parent);
    return filter;
}

void NoDefaultButtons(QDialog* dialog) {
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

bool HandleDialogKey(QDialog* dialog, QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            // As the close box: the dialog's own close rules apply (a question when something
            // changed, nothing while a run holds it).
            event->accept();
            dialog->close();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            event->accept();
            QWidget* focus = dialog->focusWidget();
            if (auto* button = qobject_cast<QPushButton*>(focus)) {
                if (button->isEnabled()) button->click();
                return true;
            }
            // Tab on through the focused control, so its own rules for leaving apply, and past
            // the buttons: a second Enter must not land on "Cancel" and click it.
            QWidget* from = focus ? focus : dialog;
            for (int step = 0; step < 200; ++step) {
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QApplication::sendEvent(from, &tab);
                QWidget* now = dialog->focusWidget();
                if (!now || now == from || now == focus || !qobject_cast<QPushButton*>(now)) break;
                from = now;
            }
            return true;
        }
        default:
            return false;
    }
}

namespace {

// The keys of one exclusive group of radio buttons.
class ExclusiveGroupKeys : public QObject {
  public:
    ExclusiveGroupKeys(const QList<QRadioButton*>& buttons, QObject* parent)
        : QObject(parent), buttons_(buttons.begin(), buttons.end()) {
        for (QRadioButton* b : buttons) {
            b->installEventFilter(this);
            connect(b, &QAbstractButton::toggled, this, [this] { TabStop(); });
        }
        TabStop();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) return false;
        auto* from = qobject_cast<QRadioButton*>(watched);
        if (!from || buttons_.indexOf(from) < 0) return false;
        QRadioButton* to = nullptr;
        switch (key->key()) {
            case Qt::Key_Right:
                to = InOrder(from, 1);
                break;
            case Qt::Key_Left:
                to = InOrder(from, -1);
                break;
            case Qt::Key_Down:
                to = InColumn(from, 1);
                break;
            case Qt::Key_Up:
                to = InColumn(from, -1);
                break;
            default:
                return false;
        }
        if (to) {
            const bool back = key->key() == Qt::Key_Left || key->key() == Qt::Key_Up;
            to->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            if (!to->isChecked()) to->click();
        }
        return true;  // a group of one: the arrow stays on it
    }

  private:
    // The buttons that an arrow can reach now.
    bool Reachable(const QRadioButton* b) const { return b && b->isEnabled() && b->isVisibleTo(b->window()); }
    QPoint Centre(const QRadioButton* b) const { return b->mapTo(b->window(), b->rect().center()); }

    // The next reachable button in the group's order (step 1) or the one before (-1), round from
    // the last to the first; none in a group of one.
    QRadioButton* InOrder(QRadioButton* from, int step) const {
        const int at = static_cast<int>(buttons_.indexOf(from)), n = static_cast<int>(buttons_.size());
        for (int i = 1; i < n; ++i) {
            QRadioButton* b = buttons_[((at + step * i) % n + n) % n];
            if (Reachable(b)) return b;
        }
        return nullptr;
    }

    // The button below (step 1) or above (-1) in the layout's columns: in the nearest row that way
    // the one nearest the column, and past the last row round to the first. A group laid out in
    // one row goes through its order instead.
    QRadioButton* InColumn(QRadioButton* from, int step) const {
        const QPoint at = Centre(from);
        const int sameRow = std::max(from->height() / 2, 1);
        QRadioButton* best = nullptr;
        int bestRank = 0, bestOff = 0;
        for (QRadioButton* b : buttons_) {
            if (b == from || !Reachable(b)) continue;
            const QPoint c = Centre(b);
            const int way = (c.y() - at.y()) * step;
            if (std::abs(way) < sameRow) continue;
            // The rows that way, nearest first; then those the other way, farthest first.
            const int rank = way > 0 ? way : (1 << 20) + way;
            const int off = std::abs(c.x() - at.x());
            if (!best || rank < bestRank - sameRow ||
                (std::abs(rank - bestRank) < sameRow && off < bestOff)) {
                best = b;
                bestRank = rank;
                bestOff = off;
            }
        }
        return best ? best : InOrder(from, step);
    }

    // Only the chosen button (the first when none is) is a stop of Tab; a click still focuses any.
    void TabStop() {
        QRadioButton* stop = nullptr;
        for (QRadioButton* b : buttons_)
            if (b && b->isChecked()) stop = b;
        if (!stop)
            for (QRadioButton* b : buttons_)
                if (b && b->isEnabled()) {
                    stop = b;
                    break;
                }
        for (QRadioButton* b : buttons_)
            if (b) b->setFocusPolicy(b == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }

    QList<QPointer<QRadioButton>> buttons_;
};

// Swallows a key pressed with Alt (not AltGr, which types) that no command took.
class AltTypesNothing : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers m = key->modifiers();
        return (m & Qt::AltModifier) && !(m & Qt::ControlModifier) && !key->text().isEmpty() &&
               key->text().at(0).isPrint();
    }
};

}  // namespace

void ExclusiveGroup(const QList<QRadioButton*>& buttons) {
    if (buttons.isEmpty()) return;
    new ExclusiveGroupKeys(buttons, buttons.front());
}

void NoAltTyping(QWidget* window) {
    auto* filter = new AltTypesNothing(window);
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) box->installEventFilter(filter);
}

}  // namespace tlx::ui
