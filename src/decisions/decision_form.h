// The decision form's logic without widgets: one bank's decisions for one quarter shown as rows,
// bank and quarter switches, keyboard moves, scrolling, save and revert. The window binds its
// controls to the public texts and flags here and calls the handlers on its events.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "decisions/bank_decisions.h"
#include "decisions/decision_file_access.h"
#include "decisions/decision_state.h"
#include "decisions/decision_table.h"
#include "decisions/decision_validation.h"
#include "state/bounded_array.h"
#include "state/game_limits.h"
#include "state/model_state.h"
#include "state/period_tables.h"

namespace tlx {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// One bank selector label.
struct BankLabel {
    std::string caption;
    bool visible = true;
    Rgb text{0, 0, 0};
    Rgb back{255, 255, 255};
    bool border = false;
};

// Where the focus goes after a key in a value box: row 0 means it stays where it is, refused
// when the value left was refused.
struct FocusMove {
    int16_t row = 0;
    bool selectAll = false;
    bool refused = false;
};

// The game's names that the form shows: the game's, and each bank's as the settings key it
// (gbankkey), shown when the form switches to the bank.
struct DecisionFormNames {
    std::string game;
    Array1<std::string, 1, kMaxBanks> bankKeys;
};

// The parts of the model state that the form works on. It reads the game's banks and names and
// the economy table (the rate limits follow the shown quarter's market rates); it writes only the
// decisions d of the banks it loads and stores, and the current quarter, which follows the quarter
// it shows, with what follows from it (quarter: the banks in play among it).
struct DecisionFormModel {
    const GameSetup& setup;
    const ModelDataTables& tables;
    CycleState& cycles;
    DecisionValues& d;
    CurrentQuarterParts quarter;
};
inline DecisionFormModel DecisionFormModelOf(ModelState& model) {
    return DecisionFormModel{model, model, model, model.d, CurrentQuarterPartsOf(model)};
}

// The keys that move the focus between value boxes, named as the window toolkit names them
// (Return stands for both Return and the keypad's Enter).
enum class FormKey { Return, Left, Up, Right, Down };

// A bank's block as the questions and messages name it: "Bank 1 in 2.2".
std::string DecisionBlockText(const DecisionBlock& block);

class DecisionForm {
  public:
    static constexpr int kWidth = 760, kHeight = 560;
    static constexpr int kRowHeight = 25;
    static constexpr Rgb kWhite{255, 255, 255}, kGrey{224, 224, 224}, kGreen{0, 128, 0}, kDarkRed{192, 0, 0};

    // The form shows and changes the decisions of the model's array d in the image of table, with
    // the quarter, banks in play and their names of model; file reads and writes the game's
    // decision file, whose troubles it leaves in fileStatus.
    DecisionForm(DecisionFormModel model, DecisionTable& table, DecisionEditState& edit,
                 DecisionStatus& fileStatus, DecisionFileAccess file, DecisionFormNames names);

    // Form_Load: reads the decision file, loads the banks in play for the current quarter, builds
    // the table and shows bank 1.
    void InitDecisionForm();
    void RefreshDecisionGrid();
    void CommitDecisionGrid();

    // Switches to bank index + 1 when it is in play: what is being typed is checked first, and a
    // refused value stops the switch.
    void SwitchBank(int index);
    // The next (step 1) or previous (step -1) bank in play, round from the last to the first.
    void StepBank(int step);
    bool BankInPlay(int index) const;
    // Whether row holds a decision: false for a heading, which takes no typing.
    bool HoldsDecision(int16_t row) const;
    // A value box's text changed by typing: kept for the validation; a message about what was
    // saved or totalled goes, being out of date.
    void BoxEdited(int16_t row, const std::string& text);
    // A quarter typed into the quarter box: one the form edits is shown; another puts the box
    // back to the quarter shown and says why on the status line.
    void QuarterBoxChanged(const std::string& text);
    // The focus left the quarter box: a text that is not the shown quarter's label (one typed
    // short of a quarter, "2." or "22") goes back to it, and the status line says why, in the words
    // of the main window's period box; an emptied box goes back without a word.
    void QuarterBoxLeft();
    void QuarterBoxFocused();
    // "+" and "-" step the quarter and are not typed (keyAscii becomes 0); returns true for them.
    bool QuarterBoxKeyPress(int& keyAscii);
    // A key that moves the focus between value boxes (the window calls it as the key goes down,
    // and for each repeat of a held key): Return, Right and Down check the value left first.
    FocusMove DecBox_KeyUp(int16_t index, FormKey key);
    // The validation as the focus is about to leave value box index; true keeps the focus there.
    // A box left as it was shown or last accepted is not checked: moving through the rows is never
    // refused. Leaving a row of a group whose heading names its total ("Total of 100") says on the
    // status line what the rows now total.
    bool DecBox_validate(int16_t index);
    void ScrollRowsTo(int value);

    // "&Save to Disk": checks what is being typed, stores the shown bank and saves the changed
    // blocks onto the file as it is now. False, with the reason on the status line, when a box
    // holds a refused value, the file could not be written, or another copy of the program saved
    // a block this form changed too (that block's values here are kept, unsaved).
    bool SaveToDisk();
    // "Save and &Return": as Save; true when the form may close.
    bool SaveAndReturn();
    // "Re&vert to Saved": reads the file again and shows the quarter of the quarter box; works
    // whatever the boxes hold. A text left short of a quarter in the quarter box goes back to the
    // quarter shown first, as when the box is left, and that quarter is reverted.
    void RevertToSaved();
    // "Discard Changes": shows the shown bank's decisions of the shown quarter as the file held
    // them at the last read or save, dropping what was typed since and what a bank or quarter
    // switch stored of them unsaved. Other banks and quarters keep their changes. When the shown
    // bank and quarter hold none, the status line says so and names the banks and quarters that
    // do.
    void DiscardChanges();
    // The window activated again: the command of a refusal of the file on the status line is weighed
    // again against the files and processes as they are now (StillNeeded). What its cause no longer
    // calls for goes, the words stay; a file that could not be read and that may be read now, no
    // cause of its refusal left, is told to be readable now, by Revert to Saved.
    void WeighStatusAgain();

    // The quarter switch shared by the quarter box's handlers; the cycle is kept within the
    // quarters of the decision file. The shown bank's values are stored first; a refused value
    // in a box stops the switch.
    void SwitchQuarter(int cycle);
    // The cycle shown: the current one, kept within -1..16.
    int ShownCycle() const;
    // Scrolls the rows so that row r is wholly in view.
    void EnsureRowVisible(int r);

    // The bank-quarter blocks with changes not yet saved: those stored in the image and the shown
    // one when its boxes hold changes. Empty when closing the form loses nothing.
    std::vector<DecisionBlock> UnsavedBlocks() const;
    bool HasUnsavedChanges() const { return !UnsavedBlocks().empty(); }
    // The unsaved blocks as the questions name them: "Bank 1 in 2.2, Bank 2 in 2.3".
    std::string UnsavedText() const;
    // What Discard Changes would drop: the shown bank's block as the questions name it ("Bank 1
    // in 2.3") when it holds changes not saved, typed or stored; "" when it holds none.
    std::string DiscardedText() const;

    // Texts and looks of the controls.
    DecisionBoxes boxes;
    std::string decYear;  // the quarter box
    std::string label1;   // game name
    std::string label3;   // shown bank's name
    // What went wrong with the file, why the value in the focused box is refused, or what was
    // done (saved, totalled); empty when there is nothing to say.
    std::string status;
    // The command status ends with, alone, as it was formed (empty: status gives none): the line is
    // known to give one from this, whatever names or folders its words hold.
    std::string statusCommand;
    // Whether status tells of a fault (a refused value, a file that could not be read or saved)
    // rather than of what was done.
    bool StatusIsError() const {
        return statusKind_ == StatusKind::File || statusKind_ == StatusKind::Refusal;
    }
    // Shows a failure of a command on the status line.
    void ShowError(const std::string& text);
    // Whether the value boxes show the game's decisions. Not when the decision file is there but
    // could not be read, nor in the quarters that a run game's missing file held: the boxes are
    // then empty and take no typing, and the status line says why. Nor for a shown bank whose
    // decisions of the shown quarter a cut of the file took, or that hold a value that is no number
    // (ShownBlockHidden): its boxes are empty but take typing, and a value typed makes the block an
    // entered one, as a new quarter's, whose other rows then show what a save writes for them.
    bool ValuesShown() const;
    // Whether the value boxes take typing: wherever the file's decisions are known, lost ones too.
    bool TakesTyping() const;
    // Whether the shown bank's decisions of the shown quarter are no team's (BankDecisionsUnknown):
    // lost in a cut of the decision file or holding a value no entry could give, and not typed again.
    bool ShownBlockUnknown() const;
    // Whether the shown bank's decisions of the shown quarter are not shown (BankDecisionsHidden):
    // lost in a cut or holding a value that is no number, and not typed again.
    bool ShownBlockHidden() const;
    // Whether row's box shows a value no entry could give (RowRefusesStored): the file's damage,
    // shown as the file holds it and marked, until a value is typed over it.
    bool RowMarked(int16_t row) const;
    std::array<BankLabel, kMaxBanks> blab;
    int rowCount = 0;  // rows laid out, 1..rowCount
    int frameHeight = 0;
    int frameTop = 0;
    int scrollValue = 1;
    static constexpr int kScrollMin = 1, kScrollMax = 112, kSmallChange = 1, kLargeChange = 10;

  private:
    void ColourBank(int b);
    void ColourBanks();
    // Runs every value box whose text was typed since it was last shown or accepted through the
    // validation; false, with the reason on the status line, when one is refused.
    bool CheckTypedValues();
    // True when a row's value differs from the one shown by the last refresh.
    bool GridChanged() const;
    // True when the shown bank's boxes hold values typed since they were last shown: accepted
    // (GridChanged) or still in a box.
    bool ShownBankTyped() const;
    // True when the image holds changes of the shown bank's block that are not in the file.
    bool ShownBankStoredUnsaved() const;
    // Stores the shown bank's values into the image when any changed.
    void StoreShownBank();
    // Loads the banks in play for the shown quarter, the shown bank last, and shows it.
    void LoadShownQuarter();
    // A refusal or a total names rows whose texts are about to be rewritten: it goes with them.
    void DropRefusal();
    // A trouble of the file on the status line: its words, then the command advice calls for, last;
    // ofRead where a read of the file refused it.
    void ShowFileStatus(const std::string& words, const WriteAdvice& advice = {}, bool ofRead = false);
    void ShowInfo(const std::string& text, bool note);
    // What the last read of the decision file says, its refusal's advice put in *advice (none for
    // another trouble), whose command the line says last.
    std::string ReadStatusText(WriteAdvice* advice) const;
    // The quarter the game has been run to when its decision file is missing (a history lost,
    // not a new game's), else 0.
    int RunWithoutFile() const;
    // Takes the quarter the game has been run to (runThrough_) as the file is read.
    void NoteQuartersRun();
    // "The decision file <path> is cut short (...): ..." (DecisionFileDamageText), for a file read
    // short or holding blocks lost in an earlier cut or values no entry could give; empty for any
    // other.
    std::string CutShortStatus() const;
    // Whether the file's decisions of the shown quarter are known: not when the file could not be
    // read, nor in the quarters a run game's missing file held.
    bool FileValuesShown() const;
    // The status line tells of the shown bank's block while it is lost, and gives back what it
    // said before once the bank shown is not.
    void TellShownBlock();
    std::string CycleText(int cycle) const;
    // The quarter box's text read as both quarter boxes read a typed label: the quarters it
    // takes lie from "LowD" on, and within those the decision file holds (1.1 to 4.4).
    TypedQuarter ReadQuarterBox(const std::string& text) const;
    // The quarter box goes back to the quarter shown, and the status line says why.
    void KeepShownQuarter(const std::string& why);
    void PutBackShownQuarter();

    DecisionFormModel model_;
    DecisionTable& table_;
    DecisionEditState& edit_;
    DecisionStatus& fileStatus_;
    // The file's refusal the status line tells, kept to be weighed again (WeighStatusAgain): its
    // words, what its command is formed from, and whether a read of the file was refused.
    struct FileRefusalShown {
        std::string words;
        WriteAdvice advice;
        bool read = false;
    };
    FileRefusalShown refusal_;
    // What the status line holds: a file's trouble stays until the file is read or saved again, a
    // refusal until the box is valid or rewritten, a saved message until the next change, a
    // total until the next change or switch.
    enum class StatusKind { None, File, Refusal, Saved, Note };
    // Every change of the status line: its text, what it tells, and the command it ends with.
    void SetStatus(const std::string& text, StatusKind kind, const std::string& command = {});
    // Whether the last save was stopped by a value refused in its box (the form stays open then).
    bool valueRefused_ = false;
    StatusKind statusKind_ = StatusKind::None;
    DecisionFileAccess file_;
    DecisionFormNames names_;
    // Bits of each row's value and decision as last shown, so that a save stores only the rows
    // that changed and the others keep their bytes.
    std::array<uint32_t, 256> shownValue_{};
    std::array<uint32_t, 256> shownDecision_{};
    // Each value box's text as last shown or accepted: a box holding another text is being typed
    // in, or holds a refused value.
    std::array<std::string, 256> acceptedText_{};
    // What the status line last said of a text the quarter box did not take.
    std::string quarterSaid_;
    // The image as the file held it at the last read or save: the blocks that differ from it are
    // this form's changes.
    DecisionImage base_;
    // Whether the teacher was told, at a save, that the game's run history has no file and a save
    // makes a new one whose earlier quarters are zero: the next save then makes it.
    bool newFileTold_ = false;
    // The quarter the game had been run to when the form last read the file (QuartersRunThrough),
    // 0 for a game with nothing run.
    int runThrough_ = 0;
    // A value was accepted in the shown bank's block that was not shown (ShownBlockHidden): the
    // block is typed again, and the next store makes it an entered one, whatever values were typed.
    bool lostTyped_ = false;
    // The first value typed into a block not shown makes it an entered one: its other rows show
    // what a save writes for them (a new quarter's value where it held no number).
    void ShowTypedAgain(int16_t typed);
    // The status line tells of the shown lost block; what it said before, to give back.
    bool lostSaid_ = false;
    std::string beforeLost_, beforeLostCommand_;
    FileRefusalShown beforeLostRefusal_;
    StatusKind beforeLostKind_ = StatusKind::None;
};

}  // namespace tlx
