// The decision form's handlers over the model state, the decision image and the form's texts.
#include "decisions/decision_form.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#include "decisions/bank_decisions.h"
#include "decisions/decision_file_damage.h"
#include "decisions/decision_numbers.h"
#include "decisions/decision_validation.h"
#include "decisions/rate_limits.h"
#include "messages/way_out.h"
#include "platform/number_format.h"
#include "platform/text_trim.h"
#include "state/game_limits.h"
#include "state/period_tables.h"

namespace tlx {

namespace {
// A bank's block as the questions and messages name it: "Bank 1 in 2.2".
std::string BlockText(const DecisionBlock& b) {
    return "Bank " + std::to_string(b.bank) + " in " + std::to_string(b.year) + "." +
           std::to_string(b.quarter);
}

}  // namespace

DecisionForm::DecisionForm(DecisionFormModel model, DecisionTable& table, DecisionEditState& edit,
                           DecisionStatus& fileStatus, DecisionFileAccess file, DecisionFormNames names)
    : model_(model),
      table_(table),
      edit_(edit),
      fileStatus_(fileStatus),
      file_(std::move(file)),
      names_(std::move(names)) {
    for (int i = 0; i < kMaxBanks; ++i) blab[i].caption = "Bank " + std::to_string(i + 1);
}

int DecisionForm::ShownCycle() const {
    return std::clamp<int>(model_.cycles.gcurrentcycle, kFirstCycle, kLastDecidedCycle);
}

std::string DecisionForm::CycleText(int cycle) const {
    return CycleLabelText(model_.cycles, cycle);
}

void DecisionForm::InitDecisionForm() {
    scrollValue = kScrollMin;
    frameTop = -(scrollValue * kRowHeight);

    file_.Read(table_, fileStatus_);
    base_ = CopyDecisionImage(table_);
    newFileTold_ = false;
    NoteQuartersRun();
    ShowFileStatus(ReadStatusText());

    // A current quarter after 4.4 (once 4.4 has run) opens on 4.4: later quarters have no place
    // in the decision file.
    const int cycle = ShownCycle();
    edit_.gdecbank = 1;
    table_.gdecyear = model_.cycles.gcycleyear(cycle);
    table_.gdecquarter = model_.cycles.gcyclequarter(cycle);
    // Bank 1 is loaded last, and always: with no bank in play it still shows its own decisions.
    const int banks = std::clamp<int>(model_.setup.gnumberofbanks, 1, kMaxBanks);
    for (int b = banks; b >= 1; --b)
        LoadBankDecisions(table_, model_.d, b, table_.gdecyear, table_.gdecquarter);

    BuildDecisionTable(model_.tables, table_, edit_, boxes);

    edit_.gdecyearlock = 1;
    decYear = CycleText(cycle);
    edit_.gdecyearlock = 0;

    label1 = names_.game;
    label3 = model_.setup.gbankname(1);
    blab[0].back = kWhite;
    blab[0].border = false;
    frameHeight = table_.gdecrowcount * kRowHeight;
    rowCount = table_.gdecrowcount;

    RefreshDecisionGrid();
    for (int b = 1; b <= kMaxBanks; ++b) blab[b - 1].visible = b <= model_.setup.gnumberofbanks;
    ColourBanks();
    for (int b = 1; b <= std::min<int>(model_.setup.gnumberofbanks, kMaxBanks); ++b)
        blab[b - 1].border = false;
}

// Green when the bank's five loan rates are all given, dark red otherwise: a run stops at a
// bank whose rates are missing, or whose decisions a cut of the file took or hold a value that is
// no number (a NaN rate is no rate given).
void DecisionForm::ColourBank(int b) {
    // Decisions not known are not known to lack their rates either.
    if (!FileValuesShown()) {
        blab[b - 1].text = Rgb{};
        return;
    }
    if (BankDecisionsUnknown(model_.d, b)) {
        blab[b - 1].text = kDarkRed;
        return;
    }
    bool complete = true;
    for (int k : {PrimeLoanRate, HighLoanRate, MediumLoanRate, RealEstateLoanRate, ConsumerLoanRate})
        complete = complete && model_.d(b, k) != 0;
    blab[b - 1].text = complete ? kGreen : kDarkRed;
}

void DecisionForm::ColourBanks() {
    for (int b = 1; b <= std::min<int>(model_.setup.gnumberofbanks, kMaxBanks); ++b) ColourBank(b);
}

void DecisionForm::RefreshDecisionGrid() {
    lostTyped_ = false;
    ComputeRateLimits(model_.tables, table_, edit_);
    for (int r = 1; r <= table_.gdecrow; ++r) {
        DecisionRow& row = table_.gdecrows(r);
        if (row.DecisionNumber <= 0) continue;
        row.Value = double(model_.d(edit_.gdecbank, row.DecisionNumber)) * double(row.Scale);
        shownValue_[r] = std::bit_cast<uint32_t>(row.Value.f());
        shownDecision_[r] = std::bit_cast<uint32_t>(model_.d(edit_.gdecbank, row.DecisionNumber).f());
        // Zeros in place of decisions the file holds but could not give would be taken for them.
        row.ValueText = ValuesShown() ? FormatNumber(row.Value, row.Format) : std::string();
        boxes.DecBox(r) = row.ValueText;
        acceptedText_[r] = row.ValueText;
        if (ApplyRateRowRule(table_, edit_, static_cast<int16_t>(r))) boxes.DecRem(r) = row.Remark;
    }
}

void DecisionForm::CommitDecisionGrid() {
    for (int r = 1; r <= table_.gdecrow; ++r) {
        const DecisionRow& row = table_.gdecrows(r);
        if (row.DecisionNumber <= 0) continue;
        // A row left as shown keeps the stored value bit for bit: shown times its scale and back
        // need not give the same single (and a large value shown in percent overflows), also when
        // its shown text went through the validation.
        if (std::bit_cast<uint32_t>(row.Value.f()) == shownValue_[r]) {
            model_.d(edit_.gdecbank, row.DecisionNumber) = std::bit_cast<float>(shownDecision_[r]);
            continue;
        }
        const double stored = double(row.Value) / double(row.Scale);
        if (!std::isfinite(stored) || std::fabs(stored) > std::numeric_limits<float>::max()) continue;
        model_.d(edit_.gdecbank, row.DecisionNumber) = stored;
    }
    // A lost or damaged block typed again is entered, as a new quarter's: the rates not typed are
    // not given, and no value that is no number is left in it.
    if (lostTyped_) ClearValuesNoNumber(model_.d, edit_.gdecbank);
    StoreBankDecisions(table_, model_.d, edit_.gdecbank, table_.gdecyear, table_.gdecquarter);
}

bool DecisionForm::GridChanged() const {
    if (lostTyped_) return true;
    for (int r = 1; r <= table_.gdecrow; ++r) {
        const DecisionRow& row = table_.gdecrows(r);
        if (row.DecisionNumber > 0 && std::bit_cast<uint32_t>(row.Value.f()) != shownValue_[r]) return true;
    }
    return false;
}

void DecisionForm::StoreShownBank() {
    if (GridChanged()) CommitDecisionGrid();
}

bool DecisionForm::CheckTypedValues() {
    for (int r = 1; r <= table_.gdecrow; ++r) {
        if (table_.gdecrows(r).DecisionNumber <= 0 || boxes.DecBox(r) == acceptedText_[r]) continue;
        if (DecBox_validate(static_cast<int16_t>(r))) return false;
    }
    return true;
}

void DecisionForm::LoadShownQuarter() {
    const int banks = std::clamp<int>(model_.setup.gnumberofbanks, 1, kMaxBanks);
    for (int b = banks; b >= 1; --b)
        if (b != edit_.gdecbank) LoadBankDecisions(table_, model_.d, b, table_.gdecyear, table_.gdecquarter);
    LoadBankDecisions(table_, model_.d, edit_.gdecbank, table_.gdecyear, table_.gdecquarter);
    RefreshDecisionGrid();
    ColourBanks();
    TellShownBlock();
}

std::vector<DecisionBlock> DecisionForm::UnsavedBlocks() const {
    std::vector<DecisionBlock> blocks;
    const DecisionBlock shown{table_.gdecyear, table_.gdecquarter, edit_.gdecbank};
    const bool typed = ShownBankTyped();
    for (int year = 0; year <= 4; ++year) {
        for (int quarter = 1; quarter <= 4; ++quarter) {
            for (int bank = 1; bank <= kMaxBanks; ++bank) {
                const DecisionBlock block{year, quarter, bank};
                const int start = DecisionBlockStart(year, quarter, bank);
                const bool stored = base_.size() == static_cast<size_t>(kDecisionValues) &&
                                    std::memcmp(table_.gdecbuf.data() + start, base_.data() + start,
                                                kBlockDecisions * sizeof(Single)) != 0;
                if (stored || (typed && block == shown)) blocks.push_back(block);
            }
        }
    }
    return blocks;
}

bool DecisionForm::ShownBankTyped() const {
    bool typed = GridChanged();
    for (int r = 1; r <= table_.gdecrow && !typed; ++r)
        typed = table_.gdecrows(r).DecisionNumber > 0 && boxes.DecBox(r) != acceptedText_[r];
    return typed;
}

bool DecisionForm::ShownBankStoredUnsaved() const {
    const int start = DecisionBlockStart(table_.gdecyear, table_.gdecquarter, edit_.gdecbank);
    return start >= 0 && base_.size() == static_cast<size_t>(kDecisionValues) &&
           std::memcmp(table_.gdecbuf.data() + start, base_.data() + start,
                       kBlockDecisions * sizeof(Single)) != 0;
}

std::string DecisionForm::DiscardedText() const {
    if (!ShownBankTyped() && !ShownBankStoredUnsaved()) return "";
    return BlockText({table_.gdecyear, table_.gdecquarter, edit_.gdecbank});
}

void DecisionForm::EnsureRowVisible(int r) {
    if (r < scrollValue)
        ScrollRowsTo(r - 1);
    else if (r > scrollValue + 10)
        ScrollRowsTo(r - 10);
}

void DecisionForm::DropRefusal() {
    if (statusKind_ != StatusKind::Refusal && statusKind_ != StatusKind::Note) return;
    status.clear();
    statusKind_ = StatusKind::None;
}

void DecisionForm::ShowFileStatus(const std::string& text) {
    lostSaid_ = false;
    status = text;
    statusKind_ = text.empty() ? StatusKind::None : StatusKind::File;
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

std::string DecisionForm::ReadStatusText() const {
    // The decisions it lost are not shown as a new file's values: the teacher would take them for
    // the teams' decisions and save them over the backup's.
    if (const std::string cut = CutShortStatus(); !cut.empty())
        return cut + ": they are not shown. " + AsSentence(kRestoreDecisionsFromBackup) +
               " and Revert to Saved, or type them again from the teams' papers; Save to Disk writes what "
               "is typed here, and keeps the rest lost";
    if (const std::string absent = RunWithoutFile() != 0 ? AbsentFolderOf(table_.gdecfile) : "";
        !absent.empty())
        return AsSentence(AbsentFolderText(absent, table_.gdecfile)) +
               ": the decisions of the quarters run are not shown, and nothing is saved until it is there";
    if (const int reached = RunWithoutFile(); reached != 0)
        return "The decision file " + table_.gdecfile + " is missing, though the game has been run to " +
               CycleText(reached) + ": the decisions of the quarters run are not shown. " +
               AsSentence(kRestoreDecisionsFromBackup) +
               "; Save to Disk asks before it makes a new file whose earlier quarters are all zero";
    return fileStatus_.gdecstatus + SaidWayOut(fileStatus_.gdecwriteadvice);
}

void DecisionForm::ShowInfo(const std::string& text, bool note) {
    lostSaid_ = false;
    status = text;
    statusKind_ = note ? StatusKind::Note : StatusKind::Saved;
}

void DecisionForm::ShowError(const std::string& text) {
    lostSaid_ = false;
    status = text;
    statusKind_ = StatusKind::File;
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

bool DecisionForm::ValuesShown() const {
    return FileValuesShown() && !ShownBlockUnknown();
}

bool DecisionForm::TakesTyping() const {
    return FileValuesShown();
}

void DecisionForm::TellShownBlock() {
    if (ShownBlockUnknown() && FileValuesShown()) {
        if (!lostSaid_) {
            beforeLost_ = status;
            beforeLostKind_ = statusKind_;
        }
        const int year = table_.gdecyear, quarter = table_.gdecquarter, bank = edit_.gdecbank;
        const std::string told =
            BankDecisionsLost(model_.d, bank)
                ? LostBlockText({year, quarter, bank}) + ", and are not shown"
                : NoNumberBanksText(year, quarter, {bank}) + ", which no team gave: they are not shown";
        status = AsSentence(told) + ": type them again from the team's papers, or " +
                 kRestoreDecisionsFromBackup + " and Revert to Saved";
        statusKind_ = StatusKind::File;
        lostSaid_ = true;
    } else if (lostSaid_) {
        status = beforeLost_;
        statusKind_ = beforeLostKind_;
        lostSaid_ = false;
    }
}

void DecisionForm::BoxEdited(int16_t row, const std::string& text) {
    if (!TakesTyping()) return;
    boxes.DecBox(row) = text;
    if (statusKind_ == StatusKind::Saved || statusKind_ == StatusKind::Note) {
        status.clear();
        statusKind_ = StatusKind::None;
    }
}

bool DecisionForm::BankInPlay(int index) const {
    return index >= 0 && index < std::clamp<int>(model_.setup.gnumberofbanks, 1, kMaxBanks);
}

bool DecisionForm::HoldsDecision(int16_t row) const {
    return row >= 1 && row <= table_.gdecrowcount && table_.gdecrows(row).DecisionNumber > 0;
}

void DecisionForm::StepBank(int step) {
    const int banks = std::clamp<int>(model_.setup.gnumberofbanks, 1, kMaxBanks);
    SwitchBank(((edit_.gdecbank - 1 + step) % banks + banks) % banks);
}

std::string DecisionForm::UnsavedText() const {
    std::string which;
    for (const DecisionBlock& b : UnsavedBlocks()) {
        if (!which.empty()) which += ", ";
        which += BlockText(b);
    }
    return which;
}

void DecisionForm::SwitchBank(int index) {
    if (!BankInPlay(index)) return;
    // The value still being typed is checked as Enter would check it, and kept; a refused one
    // stops the switch.
    if (!CheckTypedValues()) return;
    DropRefusal();
    StoreShownBank();
    edit_.gdecbank = static_cast<int16_t>(index + 1);
    label3 = names_.bankKeys(edit_.gdecbank);
    LoadBankDecisions(table_, model_.d, edit_.gdecbank, table_.gdecyear, table_.gdecquarter);
    RefreshDecisionGrid();
    ColourBanks();
    for (int b = 1; b <= std::min<int>(model_.setup.gnumberofbanks, kMaxBanks); ++b) {
        blab[b - 1].border = true;
        blab[b - 1].back = kGrey;
    }
    blab[edit_.gdecbank - 1].back = kWhite;
    blab[edit_.gdecbank - 1].border = false;
    TellShownBlock();
}

void DecisionForm::SwitchQuarter(int cycle) {
    const int c = std::clamp(cycle, kFirstCycle, kLastDecidedCycle);
    edit_.gdecyearlock = 1;
    // What was typed for the shown bank goes with it into the image, as on a bank switch; a
    // refused value keeps the quarter.
    if (!CheckTypedValues()) {
        decYear = CycleText(ShownCycle());
        edit_.gdecyearlock = 0;
        return;
    }
    DropRefusal();
    StoreShownBank();
    // The banks in play follow the quarter (one before 2.2): the labels show those of the new one,
    // and a bank that left play gives way to bank 1.
    SetCurrentCycle(model_.quarter, c);
    if (!BankInPlay(edit_.gdecbank - 1)) {
        edit_.gdecbank = 1;
        label3 = names_.bankKeys(1);
        blab[0].back = kWhite;
        blab[0].border = false;
    }
    for (int b = 1; b <= kMaxBanks; ++b) blab[b - 1].visible = b <= model_.setup.gnumberofbanks;
    decYear = CycleText(c);
    table_.gdecyear = model_.cycles.gcycleyear(c);
    table_.gdecquarter = model_.cycles.gcyclequarter(c);
    // Every bank in play of the new quarter, so that the bank labels show its decisions.
    LoadShownQuarter();
    edit_.gdecyearlock = 0;
}

void DecisionForm::QuarterBoxChanged(const std::string& text) {
    decYear = text;
    if (edit_.gdecyearlock) return;
    if (text.size() < 3) return;
    const TypedQuarter typed = ReadQuarterBox(text);
    if (!typed.v) {
        KeepShownQuarter(typed.refused);
        return;
    }
    if (const std::optional<int> c = CycleOfTypedQuarter(model_.cycles, *typed.v)) {
        SwitchQuarter(*c);
        // A value that is no quarter's label took the quarter before it: the box shows which.
        if (const std::string note = TakenQuarterNote(model_.cycles, text, *typed.v, *c); !note.empty())
            ShowInfo(note, true);
    }
}

void DecisionForm::QuarterBoxLeft() {
    if (edit_.gdecyearlock || decYear == CycleText(ShownCycle())) return;
    // A text left short of a quarter ("2.", "22") names none: the box shows the quarter the rows
    // show again, and says why unless it was only emptied.
    if (TrimBlanksAndTabs(decYear).empty()) {
        PutBackShownQuarter();
        return;
    }
    const TypedQuarter typed = ReadQuarterBox(decYear);
    KeepShownQuarter(typed.v ? QuarterStaysText(model_.cycles, NoQuarterText(decYear), ShownCycle())
                             : typed.refused);
}

TypedQuarter DecisionForm::ReadQuarterBox(const std::string& text) const {
    // From "LowD" on, within the quarters the decision file holds: none before 1.1.
    const float first = std::max(FirstRunLabel(model_.cycles).f(), model_.cycles.glowd.f());
    return ReadTypedQuarter(model_.cycles, text, first, LastDecidedLabel(model_.cycles).f(), ShownCycle());
}

void DecisionForm::KeepShownQuarter(const std::string& why) {
    // As the main window says of a quarter its period box cannot take.
    status = why;
    statusKind_ = StatusKind::Refusal;
    quarterSaid_ = why;
    PutBackShownQuarter();
}

void DecisionForm::PutBackShownQuarter() {
    edit_.gdecyearlock = 1;
    decYear = CycleText(ShownCycle());
    edit_.gdecyearlock = 0;
}

void DecisionForm::QuarterBoxFocused() {
    if (model_.cycles.gcyclelabel(ShownCycle()).f() < model_.cycles.glowd.f()) SwitchQuarter(kDefaultCycle);
}

bool DecisionForm::QuarterBoxKeyPress(int& keyAscii) {
    const int shown = ShownCycle();
    if (keyAscii == '+') {
        keyAscii = 0;
        SwitchQuarter(model_.cycles.gcyclelabel(shown).f() < LastDecidedLabel(model_.cycles).f() ? shown + 1
                                                                                                 : shown);
        return true;
    }
    if (keyAscii == '-') {
        keyAscii = 0;
        SwitchQuarter(model_.cycles.gcyclelabel(shown).f() > model_.cycles.glowd.f() ? shown - 1 : shown);
        return true;
    }
    return false;
}

bool DecisionForm::DecBox_validate(int16_t index) {
    if (index < 1 || index > table_.gdecrowcount || table_.gdecrows(index).DecisionNumber <= 0) return false;
    // What was not typed in is not checked: a value the file already holds, or an empty rate row
    // of a new quarter, is for the bank colours and the run's check to report, and moving through
    // the rows must never trap the focus. Anything else, an emptied box too, is checked here, by
    // whatever route the box is left: a key, a click, a bank or quarter switch, a save.
    const bool typed = boxes.DecBox(index) != acceptedText_[index];
    if (typed) {
        // The tone alone is often silent on a desktop: the status line says why the focus stays.
        bool cancel = false;
        std::string why;
        tlx::DecBox_validate(table_, edit_, model_.d, boxes, index, cancel, &why);
        if (cancel) {
            status = why;
            statusKind_ = StatusKind::Refusal;
            return true;
        }
        // The box shows the value as stored, as a switch back to the bank would: a pasted value's
        // blanks, tabs or line breaks go, the digits take the row's format, and an emptied box
        // shows the 0 it now holds.
        const DecisionRow& row = table_.gdecrows(index);
        // A value taken in a block a cut took makes it typed again, whatever the value.
        if (ShownBlockUnknown()) lostTyped_ = true;
        boxes.DecBox(index) = FormatNumber(row.Value, row.Format);
        acceptedText_[index] = boxes.DecBox(index);
        // The futures rule may have cleared the other futures row on the form.
        for (int16_t r : {table_.gfuturesboughtrow, table_.gfuturessoldrow})
            if (r > 0) acceptedText_[r] = boxes.DecBox(r);
        // The bank's label follows its rates as they are entered.
        if (edit_.gdecbank >= 1 && edit_.gdecbank <= kMaxBanks) ColourBank(edit_.gdecbank);
    }
    if (typed || !boxes.DecBox(index).empty()) DropRefusal();
    // A total cannot be checked row by row: the teacher is told, not stopped.
    if (const auto group = TotalledRowsOf(table_, index);
        group && ValuesShown() && statusKind_ != StatusKind::File && statusKind_ != StatusKind::Refusal)
        ShowInfo(TotalText(table_, *group), true);
    return false;
}

FocusMove DecisionForm::DecBox_KeyUp(int16_t index, FormKey key) {
    const int count = table_.gdecrowcount;
    if (key == FormKey::Return || key == FormKey::Right || key == FormKey::Down) {
        if (index >= count) return {};
        if (DecBox_validate(index)) {
            EnsureRowVisible(index);
            return {0, false, true};
        }
        int r = index + 1;
        while (r <= count && table_.gdecrows(r).Kind.empty()) ++r;
        FocusMove move;
        if (r <= count) move = {static_cast<int16_t>(r), true};
        if (r > scrollValue + 10) ScrollRowsTo(r - 2);
        // The row with the focus stays in view, also when the rows were scrolled away from it.
        EnsureRowVisible(move.row > 0 ? move.row : index);
        return move;
    }
    if (key == FormKey::Left || key == FormKey::Up) {
        if (index <= 1) return {};
        if (index < scrollValue + 2 && scrollValue >= kSmallChange + 1)
            ScrollRowsTo(scrollValue - kSmallChange);
        int r = index - 1;
        while (r >= 1 && table_.gdecrows(r).Kind.empty()) --r;
        EnsureRowVisible(r >= 1 ? r : index);
        if (r >= 1) return {static_cast<int16_t>(r), true};
    }
    return {};
}

void DecisionForm::ScrollRowsTo(int value) {
    scrollValue = std::clamp(value, kScrollMin, kScrollMax);
    frameTop = -(scrollValue * kRowHeight);
}

bool DecisionForm::SaveToDisk() {
    valueRefused_ = !CheckTypedValues();
    if (valueRefused_) {
        // The refusal says why the focus stays; the save it stopped is said too, or the teacher
        // may take the file for written.
        status += "; nothing was saved: correct the value and save again";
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
                       "this form's changes is zero, so that the next Run fails at the first of them");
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
        ShowFileStatus(fileStatus_.gdecstatus + SaidWayOut(fileStatus_.gdecwriteadvice));
        return false;
    }
    // The file is there now, and the image holds it.
    fileStatus_.gdecread = DecisionFileRead::Read;
    // The image now also holds what other copies saved in the blocks this form left alone.
    LoadShownQuarter();
    if (conflicts.empty()) {
        // Say so: a silent save leaves the teacher wondering whether the typing reached the disk.
        // A short file filled, or a long one's tail kept, is said with it.
        const std::vector<DecisionBlock> lost = LostBlocks(model_.cycles, table_, model_.setup.ggamebanks);
        const std::string stillLost =
            lost.empty() ? ""
                         : LostBlocksText(model_.cycles, lost, model_.setup.ggamebanks) +
                               ", lost in the cut, stay lost until they are typed again: a Run of a quarter "
                               "with them fails at the first of them; the teams' decisions are in a backup " +
                               kBackupGuide + ".";
        const std::string cut = " It had been cut short (" + std::to_string(shortBytes) + " of its " +
                                std::to_string(kDecisionValues * sizeof(float)) + " bytes) and is whole now";
        const std::string filled = wasCutShort          ? cut + (stillLost.empty() ? "." : "; " + stillLost)
                                   : !stillLost.empty() ? " " + AsSentence(stillLost)
                                   : fileStatus_.gdecstatus.empty() ? ""
                                                                    : " " + fileStatus_.gdecstatus + ".";
        // Blocks holding values that are no number were kept as the file held them.
        const std::vector<DecisionBlock> damaged =
            NoNumberBlocks(model_.cycles, table_, model_.setup.ggamebanks);
        const std::string stillDamaged =
            damaged.empty() ? ""
                            : " It still holds values that are no numbers in " +
                                  LostBlocksText(model_.cycles, damaged, model_.setup.ggamebanks) +
                                  ", which no team gave: a Run refuses them until they are typed again; the "
                                  "teams' decisions are in a backup " +
                                  kBackupGuide + ".";
        ShowInfo("Decisions saved to " + table_.gdecfile + "." + filled + stillDamaged, false);
        return true;
    }
    std::string which;
    for (const DecisionBlock& c : conflicts) {
        if (!which.empty()) which += ", ";
        which += BlockText(c);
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
    ShowFileStatus(ReadStatusText());
    if (quarterTold && status.empty()) KeepShownQuarter(quarterSaid_);
}

void DecisionForm::DiscardChanges() {
    if (DiscardedText().empty()) {
        // Nothing here to drop: a silent click would leave the teacher believing the changes of
        // another bank or quarter gone, until the close question names them.
        const std::string here =
            BlockText({table_.gdecyear, table_.gdecquarter, edit_.gdecbank}) + " has no unsaved changes";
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
