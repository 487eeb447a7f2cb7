// Small helpers the windows share: text conversion, the windows' font, centring, and the hook
// through which a modal dialog is run (tests replace it so no nested event loop blocks them).
#pragma once

#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <string>

class QAbstractButton;
class QKeyEvent;
class QMessageBox;
class QMouseEvent;
class QRadioButton;
class QWidget;

namespace tlx::ui {

inline QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
inline std::string S(const QString& s) {
    return s.toStdString();
}

// Every window's size.
constexpr int kWindowWidth = 760;
constexpr int kWindowHeight = 560;

// The font of the windows' controls.
QFont WindowFont();

// Places a top-level window at the centre of the screen it is on.
void CentreOnScreen(QWidget* w);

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

// The control that holds the focus shows it from the moment the window opens, not only after the
// first Tab: a teacher on the keyboard sees at once where the next key goes, and so does a focus
// the program puts on a control or gives back as a dialog closes. A list of the window shows the
// entry its cursor is on with a frame of its own, as plain as a focused button's, whether that
// entry is chosen or not. Called as the window is shown.
void ShowFocusAtOnce(QWidget* window);

// An Alt+letter with no command behind it types nothing into the window's text boxes (those it
// has now): a key that was meant for a command never edits a value.
void NoAltTyping(QWidget* window);

// Held while a command runs: the keyboard focus ends where it was when the command started,
// however the command disabled, hid or showed controls on its way, so the next key goes where
// the user left it (a Space after a run never lands on Exit). When the command left that control
// off (a failed run turns Print Reports off), the focus goes to the control safe returns (none:
// wherever the window put it), not to the next control still on, which may end the program.
class KeepFocus {
  public:
    // The focus in the given window (its focus child, even while a menu holds the keyboard).
    explicit KeepFocus(QWidget* window, std::function<QWidget*()> safe = {});
    ~KeepFocus();
    KeepFocus(const KeepFocus&) = delete;
    KeepFocus& operator=(const KeepFocus&) = delete;

  private:
    QPointer<QWidget> widget_;
    std::function<QWidget*()> safe_;
};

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

// A plain text (a name) as a tooltip shows it: as typed, even with "<" or "&" in it.
QString PlainToolTip(const QString& text);

// Shows a text whole in a label of fixed size: the font steps down to minPixelSize until the text
// fits, and only then is the text cut with an ellipsis. Whenever it is shown smaller or cut, the
// label's tooltip holds the whole text.
void SetFittedText(QLabel* label, const QString& text, int minPixelSize = 9);

// Shows a text on a word-wrapped status line at its place: the label grows down from its top to
// the lines the text needs, from minHeight up to maxHeight; a text that needs more gives way in
// the file and folder names it holds first (each keeps its start and its end, so the words after
// it stay), and is cut after the last word that fits, with an ellipsis, only when that is not enough. A piece
// wider than the line (a long folder name) is shortened within, keeping its start and its end. Whenever
// anything is cut, the tooltip holds the whole text. The status line never shows part of a line. Returns true
// when the text is shown whole.
bool ShowStatusText(QLabel* label, const QString& text, int minHeight, int maxHeight);

// A status line that ShowStatusText shows, readable whole without a mouse and without hovering:
// while it shows only part of its text it is a stop of Tab (and a click gives it the focus), and
// while it has the focus it shows the whole text, long names wrapped rather than shortened, grown
// up over the controls above it as far as top (in its parent) allows; as the focus leaves it
// is laid out as before. Called once, before the line is first shown.
void ReadWholeOnFocus(QLabel* label, int top);
// Shows such a line's whole text now (ShowStatusText calls it while the line has the focus).
void ShowWholeStatus(QLabel* label);

// Sets the text of a message box, which may name a file or a folder, so that the box fits the
// screen: plain text (a name shows as typed), selectable; a piece wider than the box's line (a
// long folder name) is shortened within, keeping its start and its end with an ellipsis between,
// as the status lines do, and a text taller than the screen allows gives up lines from its
// middle. Whenever anything is shortened, the whole text is under the box's "Show Details...".
// Each of its answers gets its access key (S, D, C, O...), which chooses it with Alt or alone.
// Every message box of the windows takes its text through here, after its buttons are given.
void SetMessageText(QMessageBox& box, const QString& text);

// A label that acts when the left button is released over it, as a link does. One that takes the
// keyboard focus acts on Return, Enter and Space too and shows the pointing hand; one that does
// not is passed over by Tab (the decision form's bank labels, which have keys of their own).
class ClickLabel : public QLabel {
  public:
    enum class Focus { None, Keyboard };
    ClickLabel(const QString& text, QWidget* parent, std::function<void()> onClick,
               Focus focus = Focus::None);

  protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    std::function<void()> onClick_;
};

// The question a window with unsaved changes asks before it closes: "Changes not saved: <what>.
// Save them before <closing>?" with Save (the default), Discard and Cancel (Escape). Returns the
// button chosen.
int AskSaveBeforeClosing(QWidget* parent, const QString& what, const QString& closing);

// Runs a modal dialog and returns its result; by default QDialog::exec().
using DialogRunner = std::function<int(QDialog&)>;
int RunDialog(const DialogRunner& runner, QDialog& dialog);

}  // namespace tlx::ui
