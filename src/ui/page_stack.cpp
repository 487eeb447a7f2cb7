// The pages of the program's window: one shown in place of another, and the wait until it closes.
#include "ui/page_stack.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QMainWindow>
#include <QPointer>
#include <QStackedWidget>
#include <functional>
#include <utility>

#include "ui/closing_keys.h"

namespace tlx::ui {

namespace {

// Told as a page hides, whatever hid it (its own buttons, Escape, the window's close box, a test).
// The focus leaves the page for the stack that holds it before the toolkit would pass it on along
// the keyboard order, to whatever control comes next, which on a page that goes may be none the
// teacher sees; the page it returns to gets it back once it shows.
class PageHides : public QObject {
  public:
    PageHides(QDialog& page, QWidget* holder, std::function<void()> then = {})
        : page_(page), holder_(holder), then_(std::move(then)) {
        page_.installEventFilter(this);
    }
    ~PageHides() override { page_.removeEventFilter(this); }
    PageHides(const PageHides&) = delete;
    PageHides& operator=(const PageHides&) = delete;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &page_ || event->type() != QEvent::Hide) return false;
        // The command that showed the page goes on before the keys typed after its closing act.
        HoldKeysAfterClosing();
        QWidget* focus = page_.window()->focusWidget();
        if (holder_ && focus && page_.isAncestorOf(focus)) holder_->setFocus(Qt::ActiveWindowFocusReason);
        if (then_) then_();
        return false;
    }

  private:
    QDialog& page_;
    QPointer<QWidget> holder_;
    std::function<void()> then_;
};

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

}  // namespace

QStackedWidget* PagesOf(const QWidget* over) {
    if (!over) return nullptr;
    QWidget* window = over->window();
    if (auto* pages = qobject_cast<QStackedWidget*>(window->findChild<QStackedWidget*>(kPagesName)))
        return pages;
    return nullptr;
}

int WaitForPage(QDialog& page) {
    if (page.isWindow()) return page.exec();
    if (page.isHidden()) return page.result();
    QEventLoop wait;
    const PageHides hides(page, nullptr, [&wait] { wait.quit(); });
    wait.exec(QEventLoop::DialogExec);
    return page.result();
}

int ShowPage(QWidget* over, QDialog& page, const DialogRunner& runner) {
    QStackedWidget* pages = PagesOf(over);
    if (!pages) return runner ? runner(page) : page.exec();
    QWidget* window = pages->window();
    QWidget* replaced = pages->currentWidget();
    const QString title = window->windowTitle();
    QPointer<QWidget> focus = window->focusWidget();
    // The menu bar is the main window's page's: no menu of it opens over another page.
    auto* main = qobject_cast<QMainWindow*>(window);
    QPointer<QWidget> menu = main ? main->menuWidget() : nullptr;
    const bool menuShown = menu && !menu->isHidden();
    if (menuShown) {
        menu->setEnabled(false);
        menu->hide();
    }

    // A page is no window of its own: it opens without asking the window system for anything, and
    // the window's frame, title and keyboard stay those of the one window.
    page.setWindowModality(Qt::NonModal);
    page.setAttribute(Qt::WA_ShowWithoutActivating);
    // It fills the stack, where the stack puts it, not centred as a dialog would be.
    page.setAttribute(Qt::WA_Moved);
    // The focus leaves the page going for the stack, as a window left is no control left: a label
    // being typed there stays typed.
    if (focus) pages->setFocus(Qt::ActiveWindowFocusReason);
    pages->addWidget(&page);
    window->setWindowTitle(page.windowTitle());
    const QMetaObject::Connection titled =
        QObject::connect(&page, &QWidget::windowTitleChanged, window, &QWidget::setWindowTitle);
    pages->setCurrentWidget(&page);
    if (!window->isVisible()) window->show();
    QWidget* now = window->focusWidget();
    if (!now || !page.isAncestorOf(now)) FirstFocus(page)->setFocus(Qt::TabFocusReason);

    int result = 0;
    {
        const PageHides hides(page, pages);
        // Keys typed at once after the page before it closed act on this one, in the order typed.
        GiveHeldKeys();
        result = runner ? runner(page) : WaitForPage(page);
        if (!page.isHidden()) page.hide();
    }
    QObject::disconnect(titled);
    pages->setCurrentWidget(replaced);
    pages->removeWidget(&page);
    window->setWindowTitle(title);
    if (menuShown && menu) {
        menu->show();
        menu->setEnabled(true);
    }
    if (focus && focus->isVisible() && focus->isEnabled()) focus->setFocus(Qt::ActiveWindowFocusReason);
    return result;
}

}  // namespace tlx::ui
