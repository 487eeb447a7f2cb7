// The decision form's handlers over the game state and the form's texts.
#include "decisions/decision_form.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "decisions/decision_numbers.h"
#include "decisions/decision_validation.h"
#include "decisions/rate_limits.h"
#include "printing/number_format.h"
#include "state/economy.h"
#include "state/game_limits.h"

namespace tlx {

DecisionForm::DecisionForm(GameState& gs, DecisionFileAccess file) : gs_(gs), file_(std::move(file)) {
    for (int i = 0; i < kMaxBanks; ++i) blab[i].caption = "Bank " + std::to_string(i + 1);
}

int DecisionForm::ShownCycle() const {
    return std::clamp<int>(gs_.gcurrentcycle, -1, kLastDecidedCycle);
}

std::string DecisionForm::CycleText(int cycle) const {
    return FormatNumber(gs_.gcyclelabel(cycle), "0.0");
}

void DecisionForm::InitDecisionForm() {
    scrollValue = kScrollMin;
    frameTop = -(scrollValue * kRowHeight);

    file_.Read(gs_, gs_.ggamenumber);
    base_ = CopyDecisionImage(gs_);
    ShowFileStatus(gs_.gdecstatus);

    // A current quarter after 4.4 (once 4.4 has run) opens on 4.4: later quarters have no place
    // in the decision file.
    const int cycle = ShownCycle();
    gs_.gdecbank = 1;
    gs_.gdecyear = gs_.gcycleyear(cycle);
    gs_.gdecquarter = gs_.gcyclequarter(cycle);
    // Bank 1 is loaded last, and always: with no bank in play it still shows its own decisions.
    const int banks = std::clamp<int>(gs_.gnumberofbanks, 1, kMaxBanks);
    for (int b = banks; b >= 1; --b) file_.LoadBank(gs_, b, gs_.gdecyear, gs_.gdecquarter);

    BuildDecisionTable(gs_, boxes);

    gs_.gdecyearlock = 1;
    decYear = CycleText(cycle);
    gs_.gdecyearlock = 0;

    label1 = gs_.ggamename1;
    label3 = gs_.gbankname(1);
    blab[0].back = kWhite;
    blab[0].border = false;
    frameHeight = gs_.gdecrowcount * kRowHeight;
    rowCount = gs_.gdecrowcount;

    RefreshDecisionGrid();
    for (int b = 1; b <= kMaxBanks; ++b) blab[b - 1].visible = b <= gs_.gnumberofbanks;
    ColourBanks();
    for (int b = 1; b <= std::min<int>(gs_.gnumberofbanks, kMaxBanks); ++b) blab[b - 1].border = false;
}

// Green when the bank's five loan rates are all given, dark red otherwise: a run stops at a
// bank whose rates are missing.
void DecisionForm::ColourBank(int b) {
    bool complete = true;
    for (int k : {PrimeLoanRate, HighLoanRate, MediumLoanRate, RealEstateLoanRate, ConsumerLoanRate})
        complete = complete && gs_.d(b, k) != 0;
    blab[b - 1].text = complete ? kGreen : kDarkRed;
}

void DecisionForm::ColourBanks() {
    for (int b = 1; b <= std::min<int>(gs_.gnumberofbanks, kMaxBanks); ++b) ColourBank(b);
}

void DecisionForm::RefreshDecisionGrid() {
    ComputeRateLimits(gs_);
    for (int r = 1; r <= gs_.gdecrow; ++r) {
        DecisionRow& row = gs_.gdecrows(r);
        if (row.DecisionNumber <= 0) continue;
        row.Value = double(gs_.d(gs_.gdecbank, row.DecisionNumber)) * double(row.Scale);
        shownValue_[r] = std::bit_cast<uint32_t>(row.Value.f());
        shownDecision_[r] = std::bit_cast<uint32_t>(gs_.d(gs_.gdecbank, row.DecisionNumber).f());
        row.ValueText = FormatNumber(row.Value, row.Format);
        boxes.DecBox(r) = row.ValueText;
        acceptedText_[r] = row.ValueText;
        if (ApplyRateRowRule(gs_, static_cast<int16_t>(r))) boxes.DecRem(r) = row.Remark;
    }
}

void DecisionForm::CommitDecisionGrid() {
    for (int r = 1; r <= gs_.gdecrow; ++r) {
        const DecisionRow& row = gs_.gdecrows(r);
        if (row.DecisionNumber <= 0) continue;
        // A row left as shown keeps the stored value bit for bit: shown times its scale and back
        // need not give the same single (and a large value shown in percent overflows), also when
        // its shown text went through the validation.
        if (std::bit_cast<uint32_t>(row.Value.f()) == shownValue_[r]) {
            gs_.d(gs_.gdecbank, row.DecisionNumber) = std::bit_cast<float>(shownDecision_[r]);
            continue;
        }
        const double stored = double(row.Value) / double(row.Scale);
        if (!std::isfinite(stored) || std::fabs(stored) > std::numeric_limits<float>::max()) continue;
        gs_.d(gs_.gdecbank, row.DecisionNumber) = stored;
    }
    file_.StoreBank(gs_, gs_.gdecbank, gs_.gdecyear, gs_.gdecquarter);
}

bool DecisionForm::GridChanged() const {
    for (int r = 1; r <= gs_.gdecrow; ++r) {
        const DecisionRow& row = gs_.gdecrows(r);
        if (row.DecisionNumber > 0 && std::bit_cast<uint32_t>(row.Value.f()) != shownValue_[r]) return true;
    }
    return false;
}

void DecisionForm::StoreShownBank() {
    if (GridChanged()) CommitDecisionGrid();
}

bool DecisionForm::CheckTypedValues() {
    for (int r = 1; r <= gs_.gdecrow; ++r) {
        if (gs_.gdecrows(r).DecisionNumber <= 0 || boxes.DecBox(r) == acceptedText_[r]) continue;
        if (DecBox_validate(static_cast<int16_t>(r))) return false;
    }
    return true;
}

void DecisionForm::LoadShownQuarter() {
    const int banks = std::clamp<int>(gs_.gnumberofbanks, 1, kMaxBanks);
    for (int b = banks; b >= 1; --b)
        if (b != gs_.gdecbank) file_.LoadBank(gs_, b, gs_.gdecyear, gs_.gdecquarter);
    file_.LoadBank(gs_, gs_.gdecbank, gs_.gdecyear, gs_.gdecquarter);
    RefreshDecisionGrid();
    ColourBanks();
}

std::vector<DecisionBlock> DecisionForm::UnsavedBlocks() const {
    std::vector<DecisionBlock> blocks;
    const DecisionBlock shown{gs_.gdecyear, gs_.gdecquarter, gs_.gdecbank};
    bool typed = GridChanged();
    for (int r = 1; r <= gs_.gdecrow && !typed; ++r)
        typed = gs_.gdecrows(r).DecisionNumber > 0 && boxes.DecBox(r) != acceptedText_[r];
    for (int year = 0; year <= 4; ++year) {
        for (int quarter = 1; quarter <= 4; ++quarter) {
            for (int bank = 1; bank <= kMaxBanks; ++bank) {
                const DecisionBlock block{year, quarter, bank};
                const int start = DecisionBlockStart(year, quarter, bank);
                const bool stored = base_.size() == static_cast<size_t>(kDecisionValues) &&
                                    std::memcmp(gs_.gdecbuf.data() + start, base_.data() + start,
                                                kBlockDecisions * sizeof(Single)) != 0;
                if (stored || (typed && block == shown)) blocks.push_back(block);
            }
        }
    }
    return blocks;
}

void DecisionForm::EnsureRowVisible(int r) {
    if (r < scrollValue)
        ScrollRowsTo(r - 1);
    else if (r > scrollValue + 10)
        ScrollRowsTo(r - 10);
}

void DecisionForm::DropRefusal() {
    if (!refusalShown_) return;
    status.clear();
    refusalShown_ = false;
}

void DecisionForm::ShowFileStatus(const std::string& text) {
    status = text;
    refusalShown_ = false;
}

void DecisionForm::SwitchBank(int index) {
    if (index < 0 || index > 7) return;
    // The value still being typed is checked as Enter would check it, and kept; a refused one
    // stops the switch.
    if (!CheckTypedValues()) return;
    DropRefusal();
    StoreShownBank();
    gs_.gdecbank = static_cast<int16_t>(index + 1);
    label3 = gs_.gbankkey(gs_.gdecbank);
    file_.LoadBank(gs_, gs_.gdecbank, gs_.gdecyear, gs_.gdecquarter);
    RefreshDecisionGrid();
    ColourBanks();
    for (int b = 1; b <= std::min<int>(gs_.gnumberofbanks, kMaxBanks); ++b) {
        blab[b - 1].border = true;
        blab[b - 1].back = kGrey;
    }
    blab[gs_.gdecbank - 1].back = kWhite;
    blab[gs_.gdecbank - 1].border = false;
}

void DecisionForm::SwitchQuarter(int cycle) {
    const int c = std::clamp(cycle, -1, kLastDecidedCycle);
    gs_.gdecyearlock = 1;
    // What was typed for the shown bank goes with it into the image, as on a bank switch; a
    // refused value keeps the quarter.
    if (!CheckTypedValues()) {
        decYear = CycleText(ShownCycle());
        gs_.gdecyearlock = 0;
        return;
    }
    DropRefusal();
    StoreShownBank();
    gs_.gcurrentcycle = static_cast<int16_t>(c);
    decYear = CycleText(c);
    gs_.gdecyear = gs_.gcycleyear(c);
    gs_.gdecquarter = gs_.gcyclequarter(c);
    LoadEconomyBlocks(gs_, ShownQuarterBlock(gs_));
    // Every bank in play of the new quarter, so that the bank labels show its decisions.
    LoadShownQuarter();
    gs_.gdecyearlock = 0;
}

void DecisionForm::QuarterBoxChanged(const std::string& text) {
    decYear = text;
    if (gs_.gdecyearlock) return;
    if (text.size() < 3) return;
    const Single v = ReadLeadingNumber(text);
    const double whole = std::nearbyint(double(v));
    const bool accepted = v.f() <= 4.4f && v.f() >= gs_.glowd.f() && std::fmod(whole, 10.0) != 0;
    if (accepted) {
        for (int c = 2; c <= 24; ++c) {
            if (gs_.gcyclelabel(c - 1).f() < v.f() && v.f() < gs_.gcyclelabel(c + 1).f()) {
                SwitchQuarter(c);
                return;
            }
        }
        return;
    }
    gs_.gdecyearlock = 1;
    decYear = CycleText(ShownCycle());
    gs_.gdecyearlock = 0;
}

void DecisionForm::QuarterBoxFocused() {
    if (gs_.gcyclelabel(ShownCycle()).f() < gs_.glowd.f()) SwitchQuarter(6);
}

bool DecisionForm::QuarterBoxKeyPress(int& keyAscii) {
    const int shown = ShownCycle();
    if (keyAscii == '+') {
        keyAscii = 0;
        SwitchQuarter(gs_.gcyclelabel(shown).f() < 4.4f ? shown + 1 : shown);
        return true;
    }
    if (keyAscii == '-') {
        keyAscii = 0;
        SwitchQuarter(gs_.gcyclelabel(shown).f() > gs_.glowd.f() ? shown - 1 : shown);
        return true;
    }
    return false;
}

bool DecisionForm::DecBox_validate(int16_t index) {
    // The tone alone is often silent on a desktop: the status line says why the focus stays.
    bool cancel = false;
    std::string why;
    const bool typed = !boxes.DecBox(index).empty();
    tlx::DecBox_validate(gs_, boxes, index, cancel, &why);
    if (cancel) {
        status = why;
        refusalShown_ = true;
        return true;
    }
    if (typed) DropRefusal();
    acceptedText_[index] = boxes.DecBox(index);
    // The futures rule may have cleared the other futures row on the form.
    for (int16_t r : {gs_.gfuturesboughtrow, gs_.gfuturessoldrow})
        if (r > 0) acceptedText_[r] = boxes.DecBox(r);
    return false;
}

FocusMove DecisionForm::DecBox_KeyUp(int16_t index, FormKey key) {
    const int count = gs_.gdecrowcount;
    if (key == FormKey::Return || key == FormKey::Right || key == FormKey::Down) {
        if (index >= count) return {};
        if (DecBox_validate(index)) {
            EnsureRowVisible(index);
            return {};
        }
        int r = index + 1;
        while (r <= count && gs_.gdecrows(r).Kind.empty()) ++r;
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
        while (r >= 1 && gs_.gdecrows(r).Kind.empty()) --r;
        EnsureRowVisible(r >= 1 ? r : index);
        if (r >= 1) return {static_cast<int16_t>(r), false};
    }
    return {};
}

void DecisionForm::ScrollRowsTo(int value) {
    scrollValue = std::clamp(value, kScrollMin, kScrollMax);
    frameTop = -(scrollValue * kRowHeight);
}

bool DecisionForm::SaveToDisk() {
    if (!CheckTypedValues()) return false;
    StoreShownBank();
    std::vector<DecisionBlock> conflicts;
    if (!file_.SaveChanged(gs_, gs_.ggamenumber, base_, &conflicts)) {
        ShowFileStatus(gs_.gdecstatus);
        return false;
    }
    // The image now also holds what other copies saved in the blocks this form left alone.
    LoadShownQuarter();
    if (conflicts.empty()) {
        // Say so: a silent save leaves the teacher wondering whether the typing reached the disk.
        ShowFileStatus("Decisions saved to " + gs_.gdecfile + ".");
        return true;
    }
    std::string which;
    for (const DecisionBlock& c : conflicts) {
        if (!which.empty()) which += ", ";
        which += "Bank " + std::to_string(c.bank) + " in " + std::to_string(c.year) + "." +
                 std::to_string(c.quarter);
    }
    // The other copy's values stay in the file and this form's stay on screen: the teacher
    // chooses, by saving again (this form's values win) or reverting (the other copy's win).
    ShowFileStatus("Not saved: " + which + (conflicts.size() == 1 ? " was" : " were") +
                   " saved meanwhile by another copy of the program. Save again to put the values "
                   "shown here in the file, or Revert to Saved to see the other copy's.");
    return false;
}

bool DecisionForm::SaveAndReturn() {
    return SaveToDisk();
}

void DecisionForm::RevertToSaved() {
    // A quarter box that holds no quarter of years 0..4 reverts the quarter shown.
    const double v = ReadLeadingNumber(decYear);
    const double year = std::floor(v);
    const double quarter = std::fmod(std::nearbyint(v * 10), 10.0);
    if (year >= 0 && year <= 4 && quarter >= 1 && quarter <= 4) {
        gs_.gdecyear = static_cast<int16_t>(year);
        gs_.gdecquarter = static_cast<int16_t>(quarter);
    }
    file_.Read(gs_, gs_.ggamenumber);
    base_ = CopyDecisionImage(gs_);
    ShowFileStatus(gs_.gdecstatus);
    LoadShownQuarter();
}

void DecisionForm::DiscardChanges() {
    DropRefusal();
    file_.LoadBank(gs_, gs_.gdecbank, gs_.gdecyear, gs_.gdecquarter);
    RefreshDecisionGrid();
    ColourBanks();
}

}  // namespace tlx
