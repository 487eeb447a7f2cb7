// The input that comes while a command works, and the repeat of the press that started it.
#pragma once

#include <QList>

class QAbstractButton;

namespace tlx::ui {

// Drops the keys and mouse clicks that came while a long command (a run, a print) worked. The
// command lets only repaints through, so that input waits and would else arrive once it ends: two
// quick Spaces on Print would print twice. Called as the command ends, before it asks anything.
void DropInputQueuedDuringWork();

// A command is starting (a run, a print, a save, a window to open): the press that started it,
// made again at once, is the second half of a double-click or of a key typed twice, and does
// nothing, wherever it lands: on the same control, on the window the command opened, or on the
// window shown again as the command's own window closed. A desktop user who double-clicks a button,
// or taps its access key twice, means one step. "Again at once" is the desktop's notion of a double
// click: the same mouse button pressed at the same place, or the same key with the same modifiers,
// within QApplication::doubleClickInterval() of the first press. The same press later acts as any
// other; a command the program starts by itself, with no press behind it, holds nothing back.
void CommandStarts();
// Each click of these buttons starts a command, as CommandStarts says, before the button's own
// handlers run.
void CommandButtons(const QList<QAbstractButton*>& buttons);

}  // namespace tlx::ui
