// The windows' message boxes: their text, their access keys, and the question asked before
// changes are lost.
#pragma once

#include <QString>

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

// The question a window with unsaved changes asks before it closes: "Changes not saved: <what>.
// Save them before <closing>?" with Save (the default), Discard and Cancel (Escape). Returns the
// button chosen.
int AskSaveBeforeClosing(QWidget* parent, const QString& what, const QString& closing);

}  // namespace tlx::ui
