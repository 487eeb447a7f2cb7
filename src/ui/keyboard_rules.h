// The keys as desktop programs have them: the keys that press buttons, a dialog's Escape and
// Enter, the arrows of an exclusive group of radio buttons, and Alt with a letter that no command
// takes.
#pragma once

#include <QList>

class QDialog;
class QKeyEvent;
class QLineEdit;
class QObject;
class QRadioButton;
class QWidget;

namespace tlx::ui {

// The keys that press buttons, in every window of the program: Return and Enter press the push
// button that has the focus, as Space does, and elsewhere in a question panel its default answer;
// an access key, and a letter that answers a message box, press their button at once, so that the keys typed
// after them act after the command, in the order typed (the toolkit would press it a moment later, after keys
// typed meanwhile). The filter that does so, for the whole application; the double-press guard installs it as
// the program starts, before itself.
QObject* NewButtonKeys(QObject* parent);

// Escape in a menu of a window's menu bar closes the menu and gives the keyboard back to the
// control that had it before the menu opened, as desktop programs on Linux have it: the toolkit
// would keep it in the menu bar, where nothing shows it and the next keys open other menus. The
// filter that does so, for the whole application, installed as the program starts.
QObject* NewMenuEscape(QObject* parent);

// Selects the box's text once the events at hand have been handled (after the click that brought
// the focus there has placed the cursor), while the box still has the focus and no key was typed
// into it meanwhile: keys typed at once, as the focus came, have replaced or moved through the text
// already, and a selection over them would have the next key replace what was typed.
void SelectAllSoon(QLineEdit* box);

// A dialog that holds typed work has no default button, so no key can close it by surprise.
void NoDefaultButtons(QDialog* dialog);

// The keys of such a dialog, from its keyPressEvent: Escape does what the close box does (a
// dialog holding changes asks first); Enter clicks the push button that has the focus and
// otherwise moves the focus on to the next control that is not a push button, as Tab does.
// Returns true when the key was one of these and was handled.
bool HandleDialogKey(QDialog* dialog, QKeyEvent* event);

// Radio buttons that are one exclusive choice, as desktop programs have them: Tab enters the
// group at the chosen button (at the first when none is) and the next Tab leaves it; the arrow
// keys move and choose as they go: Left and Right through the group in the order given, round
// from the last to the first, Up and Down along the columns the buttons are laid out in (round
// from the last row to the first; a group in one row goes through its order).
void ExclusiveGroup(const QList<QRadioButton*>& buttons);

// An Alt+letter with no command behind it types nothing into the window's text boxes (those it
// has now): a key that was meant for a command never edits a value.
void NoAltTyping(QWidget* window);

}  // namespace tlx::ui
