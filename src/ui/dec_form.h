// The decision form window: binds its controls to the decision form's logic (DecisionForm) and
// validates a value box as the focus is about to leave it.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QWindow>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/game_state.h"
#include "decisions/decision_form.h"
#include "decisions/form_keys.h"
#include "state/game_limits.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QMouseEvent;
class QPushButton;
class QScrollBar;
class QWidget;

namespace tlx::ui {

class DecForm : public QDialog {
    Q_OBJECT

  public:
    // Loading the form runs its set-up: the decision file is read and bank 1 of the current
    // quarter is shown.
    explicit DecForm(GameState& gs, QWidget* parent = nullptr);
    ~DecForm() override;

    DecisionForm& logic() { return *logic_; }
    QLineEdit* valueBox(int row) const { return box_.at(row); }
    QLineEdit* labelBox(int row) const { return lab_.at(row); }
    QLineEdit* remarkBox(int row) const { return rem_.at(row); }
    QLineEdit* quarterBox() const { return decYear_; }
    QLabel* bankLabel(int index) const { return blab_.at(index); }
    QLabel* statusLabel() const { return status_; }
    QScrollBar* scrollBar() const { return vscroll_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* saveAndReturnButton() const { return saveReturn_; }
    QPushButton* revertButton() const { return revert_; }
    QPushButton* discardButton() const { return discard_; }

    // Closing through the frame (or Alt+F4) asks Save / Discard / Cancel when changes are not
    // saved, and closes at once when there are none.
    void reject() override;

    // Its window activated again: the command of the file's refusal on the status line is weighed
    // again against the files as they are now (DecisionForm::WeighStatusAgain).
    void WeighStatusAgain();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void BuildControls();
    void Sync();
    // The status line in its colour, and the bank labels' colours.
    void SyncStatus();
    // Gives given pixels of the rows' view to the status line: the view ends that much higher, and
    // the buttons and the line's place move up with it.
    void PlaceBottom(int given);
    // Runs a command that shows other values (a bank switch, Discard Changes, Revert to Saved), and
    // selects the focused box's new text.
    void RunShowingNewValues(const std::function<void()>& handler);
    // Before Revert to Saved or Discard Changes drops what was typed: asks, naming what would be
    // dropped ("<drops><what>. Discard them and <then>?"), and discards once the answer is
    // Discard; at once when what is "".
    void AskToDiscard(const QString& drops, const std::string& what, const QString& then,
                      const std::function<void()>& discard);
    // Runs a handler of the logic, reports a failure in the status line, and shows the result.
    void Run(const std::function<void()>& handler);
    // The row of value box w, 0 when w is none.
    int BoxRow(const QObject* w) const;
    // The row of the value box that has the focus, 0 when none has.
    int FocusedRow() const;
    // Validates the focused value box before the focus leaves it; false keeps the focus there.
    bool LeaveValueBox(QWidget* to);
    void MoveFocusTo(int row, bool selectAll);
    // A row key in value box row: the focus moves to the value it leads to, unless the value
    // left is refused.
    void MoveByKey(int row, FormKey key);
    void ButtonClicked(QPushButton* button, const std::function<void()>& action);

    // The parts of eventFilter, by what the event does; each returns true where it takes the event.
    // A click on a control first lets the value box being left check its value.
    bool MousePressed(QObject* watched, QWidget* w, const QMouseEvent& mouse);
    bool WheelTurned(QWidget* w, QEvent* event);
    void FocusArrived(QWidget* w, Qt::FocusReason reason);
    bool KeyPressed(QWidget* w, const QKeyEvent& key);
    FormBox BoxOf(const QObject* w) const;
    // Selects the whole text of box once its own focus handling is done, unless a key came first.
    void SelectSoon(QLineEdit* box);

    std::unique_ptr<DecisionForm> logic_;
    QLabel* label1_ = nullptr;
    QLabel* label3_ = nullptr;
    QLabel* status_ = nullptr;
    QLineEdit* decYear_ = nullptr;
    std::array<QLabel*, kMaxBanks> blab_{};
    QWidget* tab_ = nullptr;
    QWidget* frame_ = nullptr;
    QScrollBar* vscroll_ = nullptr;
    std::vector<QLineEdit*> lab_, box_, rem_;  // index = row, 0 unused
    // Which value boxes show a value no entry could give, marked as the file's damage.
    std::vector<bool> marked_;
    QPushButton* discard_ = nullptr;
    QPushButton* revert_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* saveReturn_ = nullptr;
    bool syncing_ = false;
    bool shownBefore_ = false;          // shown once: a later show event is a restore
    QPointer<QWindow> filteredWindow_;  // the window whose clicks are caught as they enter
    FormKeys keys_;
    QElapsedTimer clock_;  // the time of keys and refusals
};

}  // namespace tlx::ui
