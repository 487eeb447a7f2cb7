// The program's one window and its pages: the main window's page, and in its place while one is
// open, the decision form, the options or the report dialog.
#pragma once

#include <functional>

class QDialog;
class QWidget;

namespace tlx::ui {

// The name of the stack of pages in the program's window.
inline constexpr char kPagesName[] = "tlxPages";
// The name of what closes a page shown there and lets its command go on: a window that goes away
// deletes it first, as its pages go with it and no command is left to go on.
inline constexpr char kShownPageName[] = "tlxShownPage";

// Shows the dialog (made with new: it is deleted once closed) as a page of the window over belongs
// to, in place of the page shown there, and returns at once. When the page closes, whatever closed
// it (its buttons, Escape, the window's close box), the page it replaced is back, with the focus
// where it was, and closed runs: the command that showed it goes on in the handler of what closed
// it, so that the keys typed after that act on whatever the command shows next, in the order
// typed. The window's title is the page's while it shows, and the window's menu bar goes with the
// main window's page, so that no command of that page starts meanwhile. The window stays the one
// the teacher types into, and the program never asks the window system for the keyboard.
void ShowPage(QWidget* over, QDialog* page, std::function<void()> closed);

}  // namespace tlx::ui
