// A label that acts when clicked, as a link does.
#include "ui/click_label.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace tlx::ui {

ClickLabel::ClickLabel(const QString& text, QWidget* parent, std::function<void()> onClick, Focus focus)
    : QLabel(text, parent), onClick_(std::move(onClick)) {
    if (focus == Focus::Keyboard) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    } else {
        // A label made without keyboard focus is passed over by Tab, and keyPressEvent then passes
        // its keys on unhandled.
        setFocusPolicy(Qt::NoFocus);
    }
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    // The click acts only when the left button is released inside the label, so a press dragged
    // off it does nothing.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) onClick_();
}

void ClickLabel::keyPressEvent(QKeyEvent* e) {
    const bool activates =
        e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space;
    // The focus policy set by the constructor decides whether Return, Enter and Space act as a
    // click.
    if (focusPolicy() != Qt::NoFocus && activates) {
        e->accept();
        onClick_();
        return;
    }
    QLabel::keyPressEvent(e);
}

}  // namespace tlx::ui
