// The double-press guard: the repeat of the press that started a command, on its page, does nothing.
#pragma once

#include <QList>

class QAbstractButton;

namespace tlx::ui {

// A command is starting (a run, a print, a save, a page to open): the press that started it,
// made again at once on the same page, is the second half of a double-click or of a key typed
// twice, and does nothing, wherever on that page it lands: on the same control, or on the one the
// command moved the focus to. A desktop user who double-clicks a button, or taps its key twice,
// means one step. "Again at once" is the desktop's notion of a double click: the same mouse button
// pressed at the same place, or the same key with the same modifiers, within
// QApplication::doubleClickInterval() of the first press, or while the command still worked,
// timed by the window system when it was made, not when the program gets to it. On another page
// the same press is that page's command: an access key typed ahead onto the page the command
// opened acts there, as does one on the page shown again as the command's page closed (a question
// panel, or a small window opened over a page, a chooser or the About box, is part of it); save a
// Space or Return made again within the double-click interval, wherever it lands there (a button,
// a box), which is the finger's second tap on a page not yet seen. The same
// press later acts as any other, and so does every other press, also one typed while the command
// worked: it acts after the command, in the order typed. A command the program starts by itself,
// with no press behind it, holds nothing back. A question panel or a modal window opening is the
// command of the press that opened it, whatever the route (Escape asking before changes are lost
// too), and one closing (a question answered, a chooser closed) is such a command of its own,
// whatever closed it.
void CommandStarts();
// Each click of these buttons starts a command, as CommandStarts says, before the button's own
// handlers run.
void CommandButtons(const QList<QAbstractButton*>& buttons);

}  // namespace tlx::ui
