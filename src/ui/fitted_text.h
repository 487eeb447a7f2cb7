// Texts fitted to the room they are shown in: a name in a label of fixed size, a status line
// that grows to its text and shows it whole on focus, and the tooltips that hold a text cut short.
#pragma once

#include <QString>

class QFontMetrics;
class QLabel;

namespace tlx::ui {

// A plain text (a name) as a tooltip shows it: as typed, even with "<" or "&" in it.
QString PlainToolTip(const QString& text);

// Shows a text whole in a label of fixed size: the font steps down to minPixelSize until the text
// fits, and only then is the text cut with an ellipsis. Whenever it is shown smaller or cut, the
// label's tooltip holds the whole text.
void SetFittedText(QLabel* label, const QString& text, int minPixelSize = 9);

// The text with every piece too wide for a line of room pixels (a long folder name) shortened
// within, keeping its start and its end with an ellipsis between: no piece runs past the edge.
QString FitLongWords(const QString& text, const QFontMetrics& metrics, int room);

// Shows a text on a word-wrapped status line at its place: the label grows down from its top to
// the lines the text needs, from minHeight up to maxHeight; a text that needs more gives way in
// the file and folder names it holds first (each keeps its start and its end, so the words after
// it stay), and is cut after the last word that fits, with an ellipsis, only when that is not enough. A piece
// wider than the line (a long folder name) is shortened within, keeping its start and its end. Whenever
// anything is cut, the tooltip holds the whole text. The status line never shows part of a line. Returns true
// when the text is shown whole.
bool ShowStatusText(QLabel* label, const QString& text, int minHeight, int maxHeight);

// The command the text a status line shows next ends with, alone, as the messages the line was said
// from formed it (empty: the line gives none), given before ShowStatusText shows that text: the line
// is known to give a command from this, whatever words its text holds; a line never given one gives
// none.
void SetStatusCommand(QLabel* label, const QString& command);

// A status line that ShowStatusText shows, readable whole without a mouse and without hovering:
// while it shows only part of its text it is a stop of Tab (and a click gives it the focus), and
// while it has the focus it shows the whole text, long names wrapped rather than shortened, grown
// up over the controls above it as far as top (in its parent) allows; as the focus leaves it
// is laid out as before. Its text can be selected by mouse and by keyboard, and Ctrl+C (or the
// menu's Copy) copies the selection, or the whole text when nothing is selected, as the program
// said it: a line that gives a command is a stop of Tab too, and a click gives any line the keyboard.
// Called once, before the line is first shown.
void ReadWholeOnFocus(QLabel* label, int top);
// What a copy of such a line puts on the clipboard now.
QString StatusCopyText(const QLabel* label);
// Shows such a line's whole text now (ShowStatusText calls it while the line has the focus).
void ShowWholeStatus(QLabel* label);

}  // namespace tlx::ui
