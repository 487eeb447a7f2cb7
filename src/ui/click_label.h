// A label that acts when clicked, as a link does.
#pragma once

#include <QLabel>
#include <QString>
#include <functional>

class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace tlx::ui {

// A label that acts when the left button is released over it, as a link does. One that takes the
// keyboard focus acts on Return, Enter and Space too and shows the pointing hand; one that does
// not is passed over by Tab (the decision form's bank labels, which have keys of their own).
class ClickLabel : public QLabel {
  public:
    enum class Focus { None, Keyboard };
    ClickLabel(const QString& text, QWidget* parent, std::function<void()> onClick,
               Focus focus = Focus::None);

  protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    std::function<void()> onClick_;
};

}  // namespace tlx::ui
