// The windows' message boxes: their text, their access keys, the panel inside the window that
// shows them, and the question asked before changes are lost.
#pragma once

#include <QString>
#include <functional>

class QMessageBox;
class QWidget;

namespace tlx::ui {

// Sets the text of a message box, which may name a file or a folder, so that the box fits the
// screen: plain text (a name shows as typed), selectable; a piece wider than the box's line (a
// long folder name) is shortened within, keeping its start and its end with an ellipsis between,
// as the status lines do, and a text taller than the screen allows gives up lines from its
// middle. Whenever anything is shortened, the whole text is under the box's "Show Details...".
// Each of its answers gets its access key (S, D, C, O...), which chooses it with Alt or alone.
// Every message box of the windows takes its text through here, after its buttons are given.
void SetMessageText(QMessageBox& box, const QString& text);

// Shows the message box (made with new: it goes once answered) as a panel over the page of the
// window its parent belongs to, and returns at once. The panel has the box's title, text, buttons
// and access keys; the page beneath, and everything else of the window, takes no key and no click
// while it shows, and the window's close box answers it as Escape does. The focus goes to the
// panel's default answer and, once it is answered, back to where it was on the page; then
// answered runs with the button chosen (as QMessageBox::exec() returns it), in the handler of the
// key or click that answered, so that the keys typed after the answer act on what the answer
// left, in the order typed, with no window changing.
void ShowPanel(QMessageBox* box, std::function<void(int)> answered = {});

// The message box shown as a panel now, the latest when one shows over another; none when none
// shows.
QMessageBox* OpenPanel();

// The question a window with unsaved changes asks before it closes: "Changes not saved: <what>.
// Save them before <closing>?" with Save (the default), Discard and Cancel (Escape). answered
// runs with the button chosen.
void AskSaveBeforeClosing(QWidget* parent, const QString& what, const QString& closing,
                          std::function<void(int)> answered);

}  // namespace tlx::ui
