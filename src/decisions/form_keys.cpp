// The decision form's keyboard rules.
#include "decisions/form_keys.h"

namespace tlx {

namespace {

// The characters in UTF-8 text.
size_t Characters(const std::string& s) {
    size_t n = 0;
    for (const char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

KeyAction FormKeys::KeyPressed(FormBox box, const FormKeyEvent& key, const std::string& status) {
    if (box.quarter) {
        ++keysTyped_;
        // + and - step the quarter a quarter forward or back.
        return key.typed == "+" || key.typed == "-" ? KeyAction::StepQuarter : KeyAction::Pass;
    }
    if (box.row <= 0) return KeyAction::Pass;
    ++keysTyped_;
    if (key.move) {
        // A row key moves as it goes down, so that every key typed after it, even one pressed
        // before it comes up, lands in the value it leads to. A held key moves a value per repeat,
        // as long as it went down in the form: the Return that answered a question over the form
        // is none of its.
        if (!key.autoRepeat)
            rowKeysDown_.insert(key.code);
        else if (!RowKeyDown(key.code))
            return KeyAction::Swallow;
        return KeyAction::Move;
    }
    if (box.row != refusedRow_) return KeyAction::Pass;
    // A value refused on the way out takes no character typed on at once after the refusal,
    // before it could be seen: those were meant for the next value. Typing after a pause, or a key
    // that edits or moves within the box, takes it up again.
    if (!key.typed.empty() && key.atMs - refusedAtMs_ < holdOutMs_) {
        refusedAtMs_ = key.atMs;
        if (heldOut_.empty()) heldOutAfter_ = status;
        heldOut_ += key.typed;
        return KeyAction::HoldOut;
    }
    refusedRow_ = 0;
    return KeyAction::Pass;
}

bool FormKeys::KeyReleased(FormBox box, const FormKeyEvent& key) {
    // A row key acted as it went down: its release is the form's.
    if (box.row <= 0 || !key.move) return false;
    if (!key.autoRepeat) rowKeysDown_.erase(key.code);
    return true;
}

void FormKeys::Refused(int row, int64_t atMs) {
    refusedRow_ = row;
    refusedAtMs_ = atMs;
}

void FormKeys::Pressed(FormBox box) {
    // A click on the refused box takes it up again.
    if (box.row > 0 && box.row == refusedRow_) refusedRow_ = 0;
}

Selection FormKeys::FocusArrived(FormBox box, FocusWay way) {
    if (box.row > 0) {
        if (box.row != refusedRow_) refusedRow_ = 0;
        // Every arrival in a value box selects its text, so typing replaces the value: by a key at
        // once, by a click as the button comes up (the press places the cursor). Coming back from
        // another window or a question keeps what was selected.
        if (way == FocusWay::Click) {
            selectOnRelease_ = box.row;
            return Selection::OnRelease;
        }
        return way == FocusWay::Key ? Selection::SelectAll : Selection::Keep;
    }
    // Coming back from a question is no entry into the quarter box; the first focus, as the form
    // is shown, always is.
    if (box.quarter && (way != FocusWay::Return || !quarterEntered_)) {
        quarterEntered_ = true;
        return Selection::SelectAll;
    }
    return Selection::Keep;
}

bool FormKeys::Released(FormBox box) {
    // A click into a value box selects its text, as Enter and the arrows do.
    if (box.row <= 0 || box.row != selectOnRelease_) return false;
    selectOnRelease_ = 0;
    return true;
}

std::string FormKeys::StatusText(const std::string& status) {
    // The characters held out after a refusal are told with it, as long as it stands: for a
    // machine where no tone is heard.
    if (status != heldOutAfter_) heldOut_.clear();
    if (heldOut_.empty()) return status;
    return status + "; \"" + heldOut_ + "\", typed at once after it, " +
           (Characters(heldOut_) > 1 ? "were" : "was") + " not taken";
}

}  // namespace tlx
