// The decision form's keyboard rules: what a key does in a value box or the quarter box, when a
// value box whose value was refused holds out the characters typed on at once, which row keys are
// down, and when the whole text of a box is selected as the focus arrives. Plain logic that the
// window feeds with its keys, clicks and focus changes, and whose answers it carries out.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "decisions/decision_form.h"

namespace tlx {

// The box a key, a click or the focus went to: a value box (row > 0), the quarter box, or none of
// the form's boxes (row 0, not the quarter box).
struct FormBox {
    int row = 0;
    bool quarter = false;
};

// A key going down or coming up, as the form sees it.
struct FormKeyEvent {
    int code = 0;                 // the toolkit's key code: pairs a press with its release
    std::optional<FormKey> move;  // the key as one that moves between values; none for others
    bool autoRepeat = false;
    std::string typed;  // the character it types into a box; "" for one that edits or
                        // moves within it, or is pressed with Ctrl, Alt or Meta
    int64_t atMs = 0;   // when it is handled, on a clock of the window's
};

enum class KeyAction {
    Pass,         // the box handles the key as its own
    Move,         // a row key: the focus moves to the value it leads to
    Swallow,      // taken, and nothing is done
    HoldOut,      // typed on at once after a refusal: not taken, the tone sounds, the status tells it
    StepQuarter,  // + or - in the quarter box steps the quarter
};

// How the focus came to a box: by a key or by the program, by a click, or back from another
// window or a question panel over the form.
enum class FocusWay { Key, Click, Return };

// What becomes of the text of a box the focus arrived in.
enum class Selection {
    Keep,       // as it was
    SelectAll,  // all of it, once the box's own focus handling is done, unless a key came first
    OnRelease,  // all of it as the mouse button comes up, unless the drag selected part of it
};

class FormKeys {
  public:
    // holdOutMs: how soon after a refusal (or the last key held out after it) a character counts
    // as typed on at once; the desktop's double-click interval.
    explicit FormKeys(int holdOutMs) : holdOutMs_(holdOutMs) {}

    // A key went down in box; status is the form's status line as it stands.
    KeyAction KeyPressed(FormBox box, const FormKeyEvent& key, const std::string& status);
    // A key came up in box: true when the release is the form's (a row key acted as it went down).
    bool KeyReleased(FormBox box, const FormKeyEvent& key);

    // The value of row was refused as the focus was to leave it, at atMs.
    void Refused(int row, int64_t atMs);
    // A mouse button went down on box.
    void Pressed(FormBox box);
    // A command put other values in the boxes (another bank's, the file's): what was refused is
    // gone.
    void ValuesReplaced() { refusedRow_ = 0; }

    // The focus arrived in box. For the quarter box, SelectAll means the box is entered anew.
    Selection FocusArrived(FormBox box, FocusWay way);
    // The focus left the quarter box: true when that ends the typing of a quarter.
    static bool EndsQuarterTyping(FocusWay way) { return way != FocusWay::Return; }
    // A mouse button came up in box: true when its whole text is to be selected (if the drag
    // selected none of it).
    bool Released(FormBox box);

    // The keys pressed in the value and quarter boxes so far: a deferred selection is made only if
    // none came since.
    unsigned keysTyped() const { return keysTyped_; }
    // The status line with what was held out after the refusal it tells, as long as it stands.
    std::string StatusText(const std::string& status);

    int refusedRow() const { return refusedRow_; }
    bool RowKeyDown(int code) const { return rowKeysDown_.count(code) > 0; }

  private:
    int holdOutMs_;
    int refusedRow_ = 0;         // value box whose value was refused, taking no typing
    int64_t refusedAtMs_ = 0;    // the refusal, or the last key held out after it
    std::string heldOut_;        // the characters held out after the refusal
    std::string heldOutAfter_;   // the status of the refusal they were held out after
    int selectOnRelease_ = 0;    // value box given the focus by the click being made
    std::set<int> rowKeysDown_;  // the row keys that went down in the form, still down
    unsigned keysTyped_ = 0;
    bool quarterEntered_ = false;
};

}  // namespace tlx
