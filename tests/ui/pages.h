// What the window tests look for in the program's one window: the page shown in place of the main
// window's page, and the question panel shown over a page, found as the teacher meets them.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QStackedWidget>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QtTest/QtTest>
#include <functional>
#include <memory>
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

// How many pages and panels shown are still to be given to the test that watches for them.
inline int& WaitingToBeDriven() {
    static int waiting = 0;
    return waiting;
}

// Waits until every page and panel shown to a watching test (OnPage, OnPanel) was given to it,
// and whatever it left showing next was too: the test then checks what the command left, as the
// teacher sees it once done.
// Waited for within a test's own function for a page, it waits for the others.
inline int& BeingDriven() {
    static int driven = 0;
    return driven;
}
inline bool Settle(int ms = 10000) {
    return QTest::qWaitFor([] { return WaitingToBeDriven() <= BeingDriven(); }, ms);
}

// While it lives, each page (or panel) that the window shows is given to the function once the
// program is done showing it and the window's event loop runs again, as a teacher meets it: the
// page's first key, the panel's default answer have the focus. Nothing of the program is told.
template <class Shown>
class OnShown : public QObject {
  public:
    explicit OnShown(std::function<void(Shown&)> shown) : shown_(std::move(shown)) {
        qApp->installEventFilter(this);
    }
    ~OnShown() override { qApp->removeEventFilter(this); }
    OnShown(const OnShown&) = delete;
    OnShown& operator=(const OnShown&) = delete;

  protected:
    // Whether the widget is what this watches for, shown now.
    virtual bool Watched(Shown& w) const = 0;
    // What is done with it once the function returns.
    virtual void After(Shown&) {}

    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Show || event->spontaneous()) return false;
        auto* w = qobject_cast<Shown*>(object);
        if (!w || !Watched(*w)) return false;
        ++WaitingToBeDriven();
        QTimer::singleShot(0, this, [this, open = QPointer<Shown>(w)] {
            if (open && open->isVisible() && Watched(*open)) {
                ++BeingDriven();
                shown_(*open);
                --BeingDriven();
                if (open) After(*open);
            }
            --WaitingToBeDriven();
        });
        return false;
    }

  private:
    std::function<void(Shown&)> shown_;
};

// Each question panel shown over a page while it lives; the function answers it, or leaves it
// to whatever else answers it.
class OnPanel : public OnShown<QMessageBox> {
  public:
    using OnShown::OnShown;

  protected:
    bool Watched(QMessageBox& box) const override {
        return box.parentWidget() && box.parentWidget()->objectName() == "tlxPanel";
    }
};

// Each page shown in place of the main window's page while it lives (the decision form, the
// options, the report dialog); the page is closed once the function is done with it, if it still
// shows, without the question a page with changes asks (the test has checked what it wanted).
class OnPage : public OnShown<QDialog> {
  public:
    using OnShown::OnShown;

  protected:
    bool Watched(QDialog& page) const override {
        return page.parentWidget() && page.parentWidget()->objectName() == ui::kPagesName;
    }
    void After(QDialog& page) override {
        if (!page.isHidden()) page.hide();
    }
};

// The texts of the question panels shown while it lives, each kept as it shows, however soon it is
// answered (keys typed ahead answer it before the test's loop runs).
class PanelsShown : public QObject {
  public:
    PanelsShown() { qApp->installEventFilter(this); }
    ~PanelsShown() override { qApp->removeEventFilter(this); }
    PanelsShown(const PanelsShown&) = delete;
    PanelsShown& operator=(const PanelsShown&) = delete;
    QStringList texts;

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(object);
        if (box && event->type() == QEvent::Show && !event->spontaneous() && box->parentWidget() &&
            box->parentWidget()->objectName() == "tlxPanel")
            texts << box->text();
        return false;
    }
};

// Each notice (a panel with OK alone) shown while it lives is read: its title and its whole text
// are given to the function, and it is answered OK.
inline std::unique_ptr<OnPanel> ReadNotices(
    std::function<void(const QString& title, const QString& text)> read) {
    return std::make_unique<OnPanel>([read = std::move(read)](QMessageBox& box) {
        if (box.standardButtons() != QMessageBox::Ok) return;
        read(box.windowTitle(), box.detailedText().isEmpty() ? box.text() : box.detailedText());
        box.button(QMessageBox::Ok)->click();
    });
}

}  // namespace tlx::test
