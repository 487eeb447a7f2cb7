// Where the keyboard focus shows, and where it stays while a command runs.
#pragma once

#include <QPointer>
#include <functional>

class QWidget;

namespace tlx::ui {

// The control that holds the focus shows it from the moment the window opens, not only after the
// first Tab: a teacher on the keyboard sees at once where the next key goes, and so does a focus
// the program puts on a control or gives back as a dialog closes. A list of the window shows the
// entry its cursor is on with a frame of its own, as plain as a focused button's, whether that
// entry is chosen or not. Called as the window is shown.
void ShowFocusAtOnce(QWidget* window);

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

}  // namespace tlx::ui
