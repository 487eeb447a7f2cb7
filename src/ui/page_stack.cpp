// The pages of the program's window: one shown in place of another, and the command going on as it
// closes.
#include "ui/page_stack.h"

#include <QDialog>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QStackedWidget>
#include <utility>

namespace tlx::ui {

namespace {

// The control a page's keys go to as it shows: the one it chose itself, else the first that Tab
// reaches on it.
QWidget* FirstFocus(QDialog& page) {
    if (QWidget* chosen = page.focusWidget()) return chosen;
    for (QWidget* w = page.nextInFocusChain(); w && w != &page; w = w->nextInFocusChain())
        if (page.isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&page) &&
            w->isEnabled())
            return w;
    return &page;
}

// A page shown in the window's stack, from its showing to its closing: as it hides, whatever hid it,
// the page it replaced comes back as it was and the command that showed it goes on.
class ShownPage : public QObject {
  public:
    ShownPage(QDialog& page, QStackedWidget& pages, std::function<void()> closed)
        : QObject(&page), page_(page), pages_(&pages), closed_(std::move(closed)) {
        setObjectName(kShownPageName);
        QWidget* window = pages.window();
        replaced_ = pages.currentWidget();
        title_ = window->windowTitle();
        focus_ = window->focusWidget();
        // The menu bar is the main window's page's: no menu of it opens over another page.
        auto* main = qobject_cast<QMainWindow*>(window);
        menu_ = main && main->menuWidget() && !main->menuWidget()->isHidden() ? main->menuWidget() : nullptr;
        if (menu_) {
            menu_->setEnabled(false);
            menu_->hide();
        }
        // A page is no window of its own: it opens without asking the window system for anything,
        // and the window's frame, title and keyboard stay those of the one window.
        page.setWindowModality(Qt::NonModal);
        page.setAttribute(Qt::WA_ShowWithoutActivating);
        // It fills the stack, where the stack puts it, not centred as a dialog would be.
        page.setAttribute(Qt::WA_Moved);
        // The focus leaves the page going for the stack, as a window left is no control left: a
        // label being typed there stays typed.
        if (focus_) pages.setFocus(Qt::ActiveWindowFocusReason);
        // The page's first focus is chosen once, here, as it is put into the window; a later show
        // (the window restored, another desktop left) keeps the focus wherever the teacher moved it.
        const QPointer<QWidget> first = FirstFocus(page);
        pages.addWidget(&page);
        window->setWindowTitle(page.windowTitle());
        titled_ = QObject::connect(&page, &QWidget::windowTitleChanged, window, &QWidget::setWindowTitle);
        pages.setCurrentWidget(&page);
        if (!window->isVisible()) window->show();
        QWidget* now = window->focusWidget();
        if (!now || !page.isAncestorOf(now))
            (first ? first.data() : FirstFocus(page))->setFocus(Qt::TabFocusReason);
        page.installEventFilter(this);
    }

    // The page closes: the page it replaced is back, and the command goes on.
    void Close() {
        if (done_) return;
        done_ = true;
        page_.removeEventFilter(this);
        // The focus leaves the page for the stack before the toolkit would pass it on along the
        // keyboard order, to whatever control comes next, which on a page that goes may be none the
        // teacher sees; the page it returns to gets it back once it shows.
        if (QWidget* focus = page_.window()->focusWidget(); pages_ && focus && page_.isAncestorOf(focus))
            pages_->setFocus(Qt::ActiveWindowFocusReason);
        QObject::disconnect(titled_);
        if (pages_) {
            if (replaced_) pages_->setCurrentWidget(replaced_);
            pages_->removeWidget(&page_);
            pages_->window()->setWindowTitle(title_);
        }
        if (menu_) {
            menu_->show();
            menu_->setEnabled(true);
        }
        if (focus_ && focus_->isVisible() && focus_->isEnabled())
            focus_->setFocus(Qt::ActiveWindowFocusReason);
        page_.deleteLater();
        const std::function<void()> closed = std::move(closed_);
        if (closed) closed();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Hidden by the program, not with its window (a window made an icon hides its pages too,
        // and shows them again as they were).
        if (watched == &page_ && event->type() == QEvent::Hide && !event->spontaneous() && page_.isHidden())
            Close();
        return false;
    }

  private:
    QDialog& page_;
    QPointer<QStackedWidget> pages_;
    std::function<void()> closed_;
    QPointer<QWidget> replaced_, focus_, menu_;
    QString title_;
    bool done_ = false;
    QMetaObject::Connection titled_;
};

}  // namespace

void ShowPage(QWidget* over, QDialog* page, std::function<void()> closed) {
    auto* pages = over->window()->findChild<QStackedWidget*>(kPagesName);
    new ShownPage(*page, *pages, std::move(closed));
}

}  // namespace tlx::ui
