// The decision form's handlers over the game state and the form's texts.
#include "decisions/decision_form.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>
#include <limits>

#include "decisions/decision_numbers.h"
#include "decisions/decision_validation.h"
#include "decisions/rate_limits.h"
#include "printing/number_format.h"
#include "state/economy.h"

namespace tlx {

DecisionForm::DecisionForm(GameState& gs, DecisionFileAccess file) : gs_(gs), file_(std::move(file)) {
    for (int i = 0; i < 8; ++i) blab[i].caption = "Bank " + std::to_string(i + 1);
}

int DecisionForm::ShownCycle() const {
    return std::clamp<int>(gs_.gcurrentcycle, -1, kLastCycle);
}

std::string DecisionForm::CycleText(int cycle) const {
    return FormatNumber(gs_.gcyclelabel(cycle), "0.0");
}

void DecisionForm::InitDecisionForm() {
    scrollValue = kScrollMin;
    frameTop = -(scrollValue * kRowHeight);

    file_.Read(gs_, gs_.ggamenumber);
    ShowFileStatus(gs_.gdecstatus);

    // A current quarter after 4.4 (once 4.4 has run) opens on 4.4: later quarters have no place
    // in the decision file.
    const int cycle = ShownCycle();
    gs_.gdecbank = 1;
    gs_.gdecyear = gs_.gcycleyear(cycle);
    gs_.gdecquarter = gs_.gcyclequarter(cycle);
    // Bank 1 is loaded last, and always: with no bank in play it still shows its own decisions.
    const int banks = std::clamp<int>(gs_.gnumberofbanks, 1, 8);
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
    for (int b = 1; b <= 8; ++b) blab[b - 1].visible = b <= gs_.gnumberofbanks;
    for (int b = 1; b <= std::min<int>(gs_.gnumberofbanks, 8); ++b) {
        ColourBank(b);
        blab[b - 1].border = false;
    }
}

// Green when the bank's five loan rates are all given, dark red otherwise: a run stops at a
// bank whose rates are missing.
void DecisionForm::ColourBank(int b) {
    bool complete = true;
    for (int k : {PrimeLoanRate, HighLoanRate, MediumLoanRate, RealEstateLoanRate, ConsumerLoanRate})
        complete = complete && gs_.d(b, k) != 0;
    blab[b - 1].text = complete ? kGreen : kDarkRed;
}

void DecisionForm::RefreshDecisionGrid() {
    ComputeRateLimits(gs_);
    for (int r = 1; r <= gs_.gdecrow; ++r) {
        DecisionRow& row = gs_.gdecrows(r);
        if (row.DecisionNumber <= 0) continue;
        row.Value = double(gs_.d(gs_.gdecbank, row.DecisionNumber)) * double(row.Scale);
        shownValue_[r] = std::bit_cast<uint32_t>(row.Value.f());
        row.ValueText = FormatNumber(row.Value, row.Format);
        boxes.DecBox(r) = row.ValueText;
        if (ApplyRateRowRule(gs_, static_cast<int16_t>(r))) boxes.DecRem(r) = row.Remark;
    }
}

void DecisionForm::CommitDecisionGrid() {
    for (int r = 1; r <= gs_.gdecrow; ++r) {
        const DecisionRow& row = gs_.gdecrows(r);
        if (row.DecisionNumber <= 0) continue;
        // A row left as shown keeps the stored value bit for bit: shown times its scale and back
        // need not give the same single (and a large value shown in percent overflows).
        if (std::bit_cast<uint32_t>(row.Value.f()) == shownValue_[r]) continue;
        const double stored = double(row.Value) / double(row.Scale);
        if (!std::isfinite(stored) || std::fabs(stored) > std::numeric_limits<float>::max()) continue;
        gs_.d(gs_.gdecbank, row.DecisionNumber) = stored;
    }
    file_.StoreBank(gs_, gs_.gdecbank, gs_.gdecyear, gs_.gdecquarter);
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

void DecisionForm::Blab_Click(int index) {
    if (index < 0 || index > 7) return;
    DropRefusal();
    file_.StoreBank(gs_, gs_.gdecbank, gs_.gdecyear, gs_.gdecquarter);
    gs_.gdecbank = static_cast<int16_t>(index + 1);
    label3 = gs_.gbankkey(gs_.gdecbank);
    file_.LoadBank(gs_, gs_.gdecbank, gs_.gdecyear, gs_.gdecquarter);
    RefreshDecisionGrid();
    for (int b = 1; b <= std::min<int>(gs_.gnumberofbanks, 8); ++b) {
        ColourBank(b);
        blab[b - 1].border = true;
        blab[b - 1].back = kGrey;
    }
    blab[gs_.gdecbank - 1].back = kWhite;
    blab[gs_.gdecbank - 1].border = false;
}

void DecisionForm::SwitchQuarter(int cycle) {
    const int c = std::clamp(cycle, -1, kLastCycle);
    DropRefusal();
    gs_.gcurrentcycle = static_cast<int16_t>(c);
    gs_.gdecyearlock = 1;
    decYear = CycleText(c);
    gs_.gdecyear = gs_.gcycleyear(c);
    gs_.gdecquarter = gs_.gcyclequarter(c);
    // The shown bank's typed values are not stored first: what was typed since the last bank
    // switch or save is left behind with the quarter.
    file_.LoadBank(gs_, gs_.gdecbank, gs_.gdecyear, gs_.gdecquarter);
    LoadEconomyBlocks(gs_, ShownQuarterBlock(gs_));
    RefreshDecisionGrid();
    gs_.gdecyearlock = 0;
}

void DecisionForm::DecYear_Change(const std::string& text) {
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

void DecisionForm::DecYear_GotFocus() {
    if (gs_.gcyclelabel(ShownCycle()).f() < gs_.glowd.f()) SwitchQuarter(6);
}

bool DecisionForm::DecYear_KeyPress(int& keyAscii) {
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
    } else if (typed) {
        DropRefusal();
    }
    return cancel;
}

FocusMove DecisionForm::DecBox_KeyUp(int16_t index, int keyCode) {
    const int count = gs_.gdecrowcount;
    if (keyCode == kKeyEnter || keyCode == kKeyRight || keyCode == kKeyDown) {
        if (index >= count) return {};
        if (DecBox_validate(index)) return {};
        int r = index + 1;
        while (r <= count && gs_.gdecrows(r).Kind.empty()) ++r;
        FocusMove move;
        if (r <= count) move = {static_cast<int16_t>(r), true};
        if (r > scrollValue + 10) VScroll1_Change(r - 2);
        return move;
    }
    if (keyCode == kKeyLeft || keyCode == kKeyUp) {
        if (index <= 1) return {};
        if (index < scrollValue + 2 && scrollValue >= kSmallChange + 1)
            VScroll1_Change(scrollValue - kSmallChange);
        int r = index - 1;
        while (r >= 1 && gs_.gdecrows(r).Kind.empty()) --r;
        if (r >= 1) return {static_cast<int16_t>(r), false};
    }
    return {};
}

void DecisionForm::VScroll1_Change(int value) {
    scrollValue = std::clamp(value, kScrollMin, kScrollMax);
    frameTop = -(scrollValue * kRowHeight);
}

bool DecisionForm::Save_Click() {
    CommitDecisionGrid();
    const bool ok = file_.Write(gs_, gs_.ggamenumber);
    ShowFileStatus(ok ? std::string{} : gs_.gdecstatus);
    return ok;
}

bool DecisionForm::Command1_Click() {
    return Save_Click();
}

void DecisionForm::Command3_Click() {
    // A quarter box that holds no quarter of years 0..4 reverts the quarter shown.
    const double v = ReadLeadingNumber(decYear);
    const double year = std::floor(v);
    const double quarter = std::fmod(std::nearbyint(v * 10), 10.0);
    if (year >= 0 && year <= 4 && quarter >= 1 && quarter <= 4) {
        gs_.gdecyear = static_cast<int16_t>(year);
        gs_.gdecquarter = static_cast<int16_t>(quarter);
    }
    file_.Read(gs_, gs_.ggamenumber);
    ShowFileStatus(gs_.gdecstatus);
    file_.LoadBank(gs_, gs_.gdecbank, gs_.gdecyear, gs_.gdecquarter);
    RefreshDecisionGrid();
}

}  // namespace tlx
