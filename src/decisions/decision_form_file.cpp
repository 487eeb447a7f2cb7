// The decision form's dealings with the decision file: reading it, saving and reverting, and
// telling what the file holds that is no team's decisions (lost in a cut, or values no entry could
// give), on the status line, on the bank's label and in the rows.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "decisions/bank_decisions.h"
#include "decisions/decision_file_damage.h"
#include "decisions/decision_form.h"
#include "decisions/stored_decisions.h"
#include "filesafety/advice_now.h"
#include "messages/sentence.h"
#include "messages/way_out.h"
#include "state/game_limits.h"
#include "state/period_tables.h"

namespace tlx {

void DecisionForm::SetStatus(const std::string& text, StatusKind kind, const std::string& command) {
    status = text;
    statusKind_ = kind;
    statusCommand = command;
    refusal_ = {};
}

void DecisionForm::ShowFileStatus(const std::string& words, const WriteAdvice& advice, bool ofRead) {
    lostSaid_ = false;
    std::string command;
    const std::string text = words + SaidWayOut(advice, &command);
    SetStatus(text, text.empty() ? StatusKind::None : StatusKind::File, command);
    refusal_ = {words, advice, ofRead};
}

void DecisionForm::WeighStatusAgain() {
    if (statusKind_ != StatusKind::File || (!refusal_.read && SaidWayOut(refusal_.advice).empty())) return;
    std::string command;
    const std::string wayOut = SaidWayOut(StillNeeded(refusal_.advice), &command);
    // Every cause of a refused read gone: the file reads as it stands, once the teacher asks.
    const std::string readable = refusal_.read && wayOut.empty() && MayReadNow(table_.gdecfile)
                                     ? "; it can be read now: Revert to Saved reads it"
                                     : "";
    status = refusal_.words + readable + wayOut;
    statusCommand = command;
}

int DecisionForm::RunWithoutFile() const {
    return fileStatus_.gdecread == DecisionFileRead::Missing ? runThrough_ : 0;
}

void DecisionForm::NoteQuartersRun() {
    // Taken as the file is read: the quarter the form shows moves the game's current quarter, and
    // a form switched to 4.4 has not run the game to 4.3.
    runThrough_ = QuartersRunThrough(model_.setup.ghighcycle, model_.cycles.gcurrentcycle);
}

std::string DecisionForm::CutShortStatus() const {
    const DecisionFileRead read = fileStatus_.gdecread;
    if (read != DecisionFileRead::Short && read != DecisionFileRead::Read) return "";
    const uint64_t bytes = read == DecisionFileRead::Short ? fileStatus_.gdecbytes : 4 * kDecisionValues;
    const int banks = model_.setup.ggamebanks;
    const std::string text = DecisionFileDamageText(model_.cycles, table_, banks, runThrough_, bytes);
    return text.empty() ? "" : "The decision file " + table_.gdecfile + " " + text;
}

std::string DecisionForm::ReadStatusText(WriteAdvice* advice) const {
    *advice = {};
    // The decisions it lost are not shown as a new file's values: the teacher would take them for
    // the teams' decisions and save them over the backup's. Values no entry could give are shown as
    // the file holds them, marked, to be typed over.
    if (const std::string cut = CutShortStatus(); !cut.empty()) {
        const int banks = model_.setup.ggamebanks;
        bool hidden = !LostBlocks(model_.cycles, table_, banks).empty(), marked = false;
        for (const DecisionBlock& b : DamagedBlocks(model_.cycles, table_, banks)) {
            const bool noNumber =
                BlockHoldsNoNumber(&table_.gdecbuf(DecisionBlockStart(b.year, b.quarter, b.bank)));
            hidden = hidden || noNumber;
            marked = marked || !noNumber;
        }
        // A file that lost only the places of banks this game does not have lost nothing to type.
        if (!hidden && !marked) return cut + "; Save to Disk writes it whole";
        // Here the teams' papers are typed in, the way back named first.
        return cut + ": " + (hidden ? "the decisions lost or holding no number are not shown" : "") +
               (hidden && marked ? ", and " : "") +
               (marked ? "the values no entry could give are marked in their rows" : "") +
               ". Type them here from the teams' papers, or " + kRestoreDecisionsFromBackup +
               " and Revert to Saved; Save to Disk writes what is typed here, and keeps the rest as the file "
               "holds it";
    }
    if (const std::string absent = RunWithoutFile() != 0 ? AbsentFolderOf(table_.gdecfile) : "";
        !absent.empty())
        return AsSentence(AbsentFolderText(absent, table_.gdecfile)) +
               ": the decisions of the quarters run are not shown, and nothing is saved until it is there";
    if (const int reached = RunWithoutFile(); reached != 0)
        return "The decision file " + table_.gdecfile + " is missing, though the game has been run to " +
               CycleText(reached) + ": the decisions of the quarters run are not shown. " +
               AsSentence(kRestoreDecisionsFromBackup) +
               "; Save to Disk asks before it makes a new file whose earlier quarters are all zero";
    *advice = fileStatus_.gdecwriteadvice;
    return fileStatus_.gdecstatus;
}

void DecisionForm::ShowError(const std::string& text) {
    lostSaid_ = false;
    SetStatus(text, StatusKind::File);
}

bool DecisionForm::FileValuesShown() const {
    if (fileStatus_.gdecread == DecisionFileRead::Unreadable) return false;
    const int reached = RunWithoutFile();
    return reached == 0 || ShownCycle() > reached;
}

bool DecisionForm::ShownBlockUnknown() const {
    return edit_.gdecbank >= 1 && edit_.gdecbank <= kMaxBanks &&
           BankDecisionsUnknown(model_.d, edit_.gdecbank);
}

bool DecisionForm::ShownBlockHidden() const {
    return edit_.gdecbank >= 1 && edit_.gdecbank <= kMaxBanks &&
           BankDecisionsHidden(model_.d, edit_.gdecbank);
}

bool DecisionForm::ValuesShown() const {
    return FileValuesShown() && !ShownBlockHidden();
}

bool DecisionForm::TakesTyping() const {
    return FileValuesShown();
}

bool DecisionForm::RowMarked(int16_t row) const {
    if (!ValuesShown() || !HoldsDecision(row) || edit_.gdecbank < 1 || edit_.gdecbank > kMaxBanks)
        return false;
    return RowRefusesStored(row, model_.d(edit_.gdecbank, table_.gdecrows(row).DecisionNumber));
}

void DecisionForm::TellShownBlock() {
    if (ShownBlockUnknown() && FileValuesShown()) {
        if (!lostSaid_) {
            beforeLost_ = status;
            beforeLostKind_ = statusKind_;
            beforeLostCommand_ = statusCommand;
            beforeLostRefusal_ = refusal_;
        }
        const int bank = edit_.gdecbank, c = ShownCycle();
        std::string told;
        if (BankDecisionsLost(model_.d, bank)) {
            told = LostBanksText(model_.cycles, c, {bank}, runThrough_) +
                   ": they are not shown; type them here from the team's papers, or " +
                   kRestoreDecisionsFromBackup + " and Revert to Saved";
        } else if (ShownBlockHidden()) {
            told = DamagedBanksText(model_.cycles, c, model_.d, {bank}) +
                   ", which no team gave: they are not shown; type them again from the team's papers, or " +
                   kRestoreDecisionsFromBackup + " and Revert to Saved";
        } else {
            told = DamagedBanksText(model_.cycles, c, model_.d, {bank}) +
                   ", which no team gave: they are marked in their rows; type the team's values over them, "
                   "or " +
                   kRestoreDecisionsFromBackup + " and Revert to Saved";
        }
        SetStatus(AsSentence(told), StatusKind::File);
        lostSaid_ = true;
    } else if (lostSaid_) {
        SetStatus(beforeLost_, beforeLostKind_, beforeLostCommand_);
        refusal_ = beforeLostRefusal_;
        lostSaid_ = false;
    }
}

bool DecisionForm::SaveToDisk() {
    valueRefused_ = !CheckTypedValues();
    if (valueRefused_) {
        // The refusal says why the focus stays; the save it stopped is said too, or the teacher
        // may take the file for written.
        SetStatus(status + "; nothing was saved: correct the value and save again", statusKind_);
        return false;
    }
    StoreShownBank();
    // A run game's history without its file is restored, not written anew from zeros, unless
    // the teacher, told so, saves again.
    // Nor into a folder that is not there: a save would make nothing, and the history is not lost.
    if (const std::string absent = RunWithoutFile() != 0 ? AbsentFolderOf(table_.gdecfile) : "";
        !absent.empty()) {
        ShowFileStatus("Not saved: " + AbsentFolderText(absent, table_.gdecfile));
        return false;
    }
    if (const int reached = RunWithoutFile(); reached != 0 && !newFileTold_) {
        newFileTold_ = true;
        ShowFileStatus("Not saved: the decision file " + table_.gdecfile +
                       " is missing, though the game has been run to " + CycleText(reached) + ". " +
                       AsSentence(kRestoreDecisionsFromBackup) +
                       " and Revert to Saved; or Save again to make a new file in which every quarter before "
                       "this form's "
                       "changes is zero, so that the next Run fails at the first of them");
        return false;
    }
    // A file cut short is saved at once: what was typed here is the teacher's work and reaches the
    // disk; what the file lost and was not typed again is written marked as lost, which the save
    // says, so that a Run of a quarter they belonged to fails at the first of them rather than pass
    // them for the teams'.
    const bool wasCutShort = fileStatus_.gdecread == DecisionFileRead::Short;
    const uint64_t shortBytes = fileStatus_.gdecbytes;
    std::vector<DecisionBlock> conflicts;
    if (!file_.SaveChanged(table_, fileStatus_, base_, &conflicts)) {
        // The command that lets this teacher write the file, where one would, is the last word.
        ShowFileStatus(fileStatus_.gdecstatus, fileStatus_.gdecwriteadvice);
        return false;
    }
    // The file is there now, and the image holds it.
    fileStatus_.gdecread = DecisionFileRead::Read;
    // The image now also holds what other copies saved in the blocks this form left alone.
    LoadShownQuarter();
    if (conflicts.empty()) {
        // Say so: a silent save leaves the teacher wondering whether the typing reached the disk.
        // A short file filled, or a long one's tail kept, is said with it.
        const int banks = model_.setup.ggamebanks;
        const std::vector<DecisionBlock> lost = LostBlocks(model_.cycles, table_, banks);
        const std::string stillLost =
            lost.empty() ? ""
                         : LostBlocksText(model_.cycles, lost, banks) +
                               ", lost in the cut, stay lost until they are typed again: a Run of a quarter "
                               "with them fails at the first of them; type them from the teams' papers, or "
                               "restore the file from a backup " +
                               kBackupGuide + ".";
        const std::string cut = " It had been cut short (" + std::to_string(shortBytes) + " of its " +
                                std::to_string(kDecisionValues * sizeof(float)) + " bytes) and is whole now";
        const std::string filled = wasCutShort          ? cut + (stillLost.empty() ? "." : "; " + stillLost)
                                   : !stillLost.empty() ? " " + AsSentence(stillLost)
                                   : fileStatus_.gdecstatus.empty() ? ""
                                                                    : " " + fileStatus_.gdecstatus + ".";
        // Values no entry could give were kept as the file held them, where nothing was typed over them.
        const std::vector<DecisionBlock> damaged = DamagedBlocks(model_.cycles, table_, banks);
        const std::string stillDamaged =
            damaged.empty()
                ? ""
                : " It still holds values no entry could give in " +
                      LostBlocksText(model_.cycles, damaged, banks) +
                      ", which no team gave: a Run refuses them until the teams' values are typed over them, "
                      "or the file is restored from a backup " +
                      kBackupGuide + ".";
        ShowInfo("Decisions saved to " + table_.gdecfile + "." + filled + stillDamaged, false);
        return true;
    }
    std::string which;
    for (const DecisionBlock& c : conflicts) {
        if (!which.empty()) which += ", ";
        which += DecisionBlockText(c);
    }
    // Every other value is saved. Where both changed a decision, the other copy's value stays in
    // the file and this form's stays on screen: the teacher chooses, by saving again (this form's
    // values win) or reverting (the other copy's win).
    ShowFileStatus("Not all saved: another copy of the program changed the same decisions of " + which +
                   ". Save again to put the values shown here in the file, or Revert to Saved to see "
                   "the other copy's.");
    return false;
}

bool DecisionForm::SaveAndReturn() {
    if (SaveToDisk()) return true;
    // A value refused in its box keeps the form open: it is the teacher's typing, not yet a decision.
    if (valueRefused_) return false;
    // A save refused with nothing unsaved loses nothing by returning, as Escape returns then: the
    // teacher asked to go back, and the file holds every value the form shows.
    return !HasUnsavedChanges();
}

void DecisionForm::RevertToSaved() {
    // The quarter reverted is the one the rows show: a text left short of a quarter in the quarter
    // box goes back to it first, and is told as when the box is left; the revert keeps that said.
    QuarterBoxLeft();
    const bool quarterTold = statusKind_ == StatusKind::Refusal && status == quarterSaid_;
    // A quarter box that holds no quarter of years 0..4 reverts the quarter shown.
    const double v = ReadLeadingNumber(decYear);
    const double year = std::floor(v);
    const double quarter = std::fmod(std::nearbyint(v * 10), 10.0);
    if (year >= 0 && year <= 4 && quarter >= 1 && quarter <= 4) {
        table_.gdecyear = static_cast<int16_t>(year);
        table_.gdecquarter = static_cast<int16_t>(quarter);
    }
    file_.Read(table_, fileStatus_);
    base_ = CopyDecisionImage(table_);
    newFileTold_ = false;
    NoteQuartersRun();
    // What the file read lost, the shown block among it, is told whole first.
    LoadShownQuarter();
    WriteAdvice refused;
    const std::string read = ReadStatusText(&refused);
    ShowFileStatus(read, refused, fileStatus_.gdecread == DecisionFileRead::Unreadable);
    if (quarterTold && status.empty()) KeepShownQuarter(quarterSaid_);
}

void DecisionForm::DiscardChanges() {
    if (DiscardedText().empty()) {
        // Nothing here to drop: a silent click would leave the teacher believing the changes of
        // another bank or quarter gone, until the close question names them.
        const std::string here = DecisionBlockText({table_.gdecyear, table_.gdecquarter, edit_.gdecbank}) +
                                 " has no unsaved changes";
        const std::string elsewhere = UnsavedText();
        ShowInfo(elsewhere.empty() ? here + ", nor has any other bank or quarter."
                                   : here + ". Unsaved changes: " + elsewhere +
                                         "; Revert to Saved drops them all, Save to Disk saves them.",
                 true);
        return;
    }
    DropRefusal();
    // What a bank or quarter switch stored goes too: the bank shows what the file held at the last
    // read or save, so that no change of it is left behind unseen, waiting to be saved.
    if (ShownBankStoredUnsaved()) {
        const int start = DecisionBlockStart(table_.gdecyear, table_.gdecquarter, edit_.gdecbank);
        std::memcpy(table_.gdecbuf.data() + start, base_.data() + start, kBlockDecisions * sizeof(Single));
    }
    LoadBankDecisions(table_, model_.d, edit_.gdecbank, table_.gdecyear, table_.gdecquarter);
    RefreshDecisionGrid();
    ColourBanks();
    TellShownBlock();
}

}  // namespace tlx
