// Holds back the keys sent to the program's windows while working() says a command works, as the
// window system does while the command lets only repaints through: each arrives again later, and
// once the work is done it is delivered.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <functional>
#include <utility>

namespace tlx::test {

class HeldInput : public QObject {
  public:
    explicit HeldInput(std::function<bool()> working) : working_(std::move(working)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~HeldInput() override { QCoreApplication::instance()->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject* to, QEvent* event) override {
        if ((event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) || !working_())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        QCoreApplication::postEvent(to,
                                    new QKeyEvent(key->type(), key->key(), key->modifiers(), key->text()));
        return true;
    }

  private:
    std::function<bool()> working_;
};

}  // namespace tlx::test
