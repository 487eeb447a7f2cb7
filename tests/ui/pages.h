// What the window tests look for in the program's one window: the page shown in place of the main
// window's page, and the question panel shown over a page.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QStackedWidget>
#include <QWidget>
#include <functional>
#include <utility>

#include "ui/message_boxes.h"
#include "ui/page_stack.h"

namespace tlx::test {

// The page a window shows in place of the main window's page (the decision form, the options, the
// report dialog); else a dialog opened as a window of its own, modally; none when neither shows.
inline QWidget* ShownPage() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* pages = top->findChild<QStackedWidget*>(ui::kPagesName);
        if (pages && top->isVisible() && pages->currentIndex() > 0) return pages->currentWidget();
    }
    return QApplication::activeModalWidget();
}

// The question or notice shown now: a panel over a page, or a message box of its own.
inline QMessageBox* ShownQuestion() {
    if (QMessageBox* panel = ui::OpenPanel()) return panel;
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

// While it lives, each question panel that shows is given to the function as it waits for its
// answer: the panel asks within the handler of what made it, and a test answers it there.
class OnPanel {
  public:
    explicit OnPanel(std::function<void(QMessageBox&)> shown) : id_(ui::WatchPanels(std::move(shown))) {}
    ~OnPanel() { ui::StopWatchingPanels(id_); }
    OnPanel(const OnPanel&) = delete;
    OnPanel& operator=(const OnPanel&) = delete;

  private:
    int id_;
};

}  // namespace tlx::test
