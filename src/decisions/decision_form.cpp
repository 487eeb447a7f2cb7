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
#include "platform/number_format.h"
#include "platform/text_trim.h"
#include "state/game_limits.h"
#include "state/period_tables.h"

namespace tlx {

std::string DecisionBlockText(const DecisionBlock& b) {
    return "Bank " + std::to_string(b.bank) + " in " + QuarterLabelText(b.year + b.quarter / 10.0);
}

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
    WriteAdvice refused;
    const std::string read = ReadStatusText(&refused);
    ShowFileStatus(read, refused, fileStatus_.gdecread == DecisionFileRead::Unreadable);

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
// bank whose rates are missing, or whose decisions a cut of the file took or hold a value no entry
// could give (a NaN rate is no rate given, nor is a prime rate of 150).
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

void DecisionForm::ShowTypedAgain(int16_t typed) {
    lostTyped_ = true;
    ClearValuesNoNumber(model_.d, edit_.gdecbank);
    for (int r = 1; r <= table_.gdecrow; ++r) {
        DecisionRow& row = table_.gdecrows(r);
        // The row typed, and one the futures rule changed or still being typed, keep what they show.
        if (row.DecisionNumber <= 0 || r == typed || boxes.DecBox(r) != acceptedText_[r] ||
            std::bit_cast<uint32_t>(row.Value.f()) != shownValue_[r])
            continue;
        // Shown as a switch back to the bank would show it, and stored as shown: the save writes it.
        const Single stored = model_.d(edit_.gdecbank, row.DecisionNumber);
        row.Value = double(stored) * double(row.Scale);
        shownValue_[r] = std::bit_cast<uint32_t>(row.Value.f());
        shownDecision_[r] = std::bit_cast<uint32_t>(stored.f());
        row.ValueText = FormatNumber(row.Value, row.Format);
        boxes.DecBox(r) = row.ValueText;
        acceptedText_[r] = row.ValueText;
    }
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
    return DecisionBlockText({table_.gdecyear, table_.gdecquarter, edit_.gdecbank});
}

void DecisionForm::EnsureRowVisible(int r) {
    if (r < scrollValue)
        ScrollRowsTo(r - 1);
    else if (r > scrollValue + 10)
        ScrollRowsTo(r - 10);
}

void DecisionForm::DropRefusal() {
    if (statusKind_ != StatusKind::Refusal && statusKind_ != StatusKind::Note) return;
    SetStatus("", StatusKind::None);
}

void DecisionForm::ShowInfo(const std::string& text, bool note) {
    lostSaid_ = false;
    SetStatus(text, note ? StatusKind::Note : StatusKind::Saved);
}

void DecisionForm::BoxEdited(int16_t row, const std::string& text) {
    if (!TakesTyping()) return;
    boxes.DecBox(row) = text;
    if (statusKind_ == StatusKind::Saved || statusKind_ == StatusKind::Note) SetStatus("", StatusKind::None);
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
        which += DecisionBlockText(b);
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
    SetStatus(why, StatusKind::Refusal);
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
        // Asked before the value reaches the block: the value typed may be its only one no number.
        const bool hidden = ShownBlockHidden() && FileValuesShown();
        tlx::DecBox_validate(table_, edit_, model_.d, boxes, index, cancel, &why);
        if (cancel) {
            SetStatus(why, StatusKind::Refusal);
            return true;
        }
        // The box shows the value as stored, as a switch back to the bank would: a pasted value's
        // blanks, tabs or line breaks go, the digits take the row's format, and an emptied box
        // shows the 0 it now holds.
        const DecisionRow& row = table_.gdecrows(index);
        boxes.DecBox(index) = FormatNumber(row.Value, row.Format);
        acceptedText_[index] = boxes.DecBox(index);
        // The futures rule may have cleared the other futures row on the form.
        for (int16_t r : {table_.gfuturesboughtrow, table_.gfuturessoldrow})
            if (r > 0) acceptedText_[r] = boxes.DecBox(r);
        // A value taken in a block not shown makes it typed again, whatever the value.
        if (hidden) ShowTypedAgain(index);
        // The bank's label follows its rates as they are entered, and the line the block: a value
        // typed over one no entry could give may leave the block the team's.
        if (edit_.gdecbank >= 1 && edit_.gdecbank <= kMaxBanks) ColourBank(edit_.gdecbank);
    }
    if (typed || !boxes.DecBox(index).empty()) DropRefusal();
    if (typed) TellShownBlock();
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

}  // namespace tlx
