// The program's one window and its pages: the main window's page, and in its place while one is
// open, the decision form, the options or the report dialog.
#pragma once

#include "ui/ui_common.h"

class QDialog;
class QStackedWidget;
class QWidget;

namespace tlx::ui {

// The name of the stack of pages in the program's window.
inline constexpr char kPagesName[] = "tlxPages";

// The stack of pages of the window over belongs to (none: that window has no pages).
QStackedWidget* PagesOf(const QWidget* over);

// Shows the dialog as a page of the window over belongs to, in place of the page shown there, and
// waits until it closes (through runner, when given); then the page it replaced is back, with the
// focus where it was. The window's title is the page's while it shows, and the window's menu bar
// goes with the main window's page, so that no command of that page starts meanwhile. The window
// stays the one the teacher types into: a key typed while the page opens reaches the control that
// has the focus in it once it shows, in the order typed, and the program never asks the window
// system for the keyboard. Where over has no pages (a dialog opened on its own), the dialog runs
// as a window of its own.
int ShowPage(QWidget* over, QDialog& page, const DialogRunner& runner = {});

// Waits until the page (or a dialog) closes and returns its result; at once when it is closed
// already. The default way a page is run.
int WaitForPage(QDialog& page);

}  // namespace tlx::ui
