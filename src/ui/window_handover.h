// A dialog that opens in place of the window that opened it: the keyboard goes from the one
// straight to the other, with no moment in which no window of the program's may have it.
#pragma once

#include "ui/ui_common.h"

class QDialog;
class QWidget;

namespace tlx::ui {

// Runs the dialog modally (through runner, when given) in place of from, which is hidden while the
// dialog is open, as the decision form, the options and the report dialog take the main window's
// place. The dialog shows first and from hides once the dialog has the keyboard (or another
// program has it, or after a while): a key typed meanwhile lands on from, which the modal dialog
// blocks, and is handed to the dialog (early_modal_keys.h). As the dialog goes, from shows again
// before it, and takes the keyboard from it. Were from hidden first, the window system would hand
// the keys typed until the dialog has the keyboard to no window of the program's, and a program
// that held the whole keyboard meanwhile would take keys typed into another program too.
int RunInPlaceOf(QWidget& from, QDialog& dialog, const DialogRunner& runner = {});

}  // namespace tlx::ui
