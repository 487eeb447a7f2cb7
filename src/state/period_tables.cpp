// Builds the period tables once at start-up: the year, quarter and label year.quarter of every
// cycle; writes a label as text; and derives what follows from the current quarter.
#include "state/period_tables.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "state/game_limits.h"

namespace tlx {

void InitPeriodTables(ModelState& model) {
    for (int c = kFirstCycle; c <= kLastTableCycle; ++c) {
        const int year = static_cast<int>(std::floor((c + 3) / 4.0));
        const int quarter = ((c - 1) % 4 + 4) % 4 + 1;
        model.gcycleyear(c) = static_cast<int16_t>(year);
        model.gcyclequarter(c) = static_cast<int16_t>(quarter);
        // The label is the single nearest to the decimal year.quarter (2.1 is 2.0999999...).
        // Parsed locale-free from its decimal text.
        const std::string text = std::to_string(year) + "." + std::to_string(quarter);
        float label = 0.0f;
        std::from_chars(text.data(), text.data() + text.size(), label);
        model.gcyclelabel(c) = label;
    }
    for (int k = 1; k <= kMaxBanks; ++k) model.gbankname(k) = "Bank" + std::to_string(k);
    model.ggamebanks = 1;
    model.gnumberofbanks = 1;
}

std::string QuarterLabelText(double label) {
    char buf[64];
    double scaled = std::round(label * 10.0);
    if (scaled == 0.0) scaled = 0.0;  // no "-0.0"
    const auto r = std::to_chars(buf, buf + sizeof buf, scaled / 10.0, std::chars_format::fixed, 1);
    return std::string(buf, r.ptr);
}

std::string CycleLabelText(const CycleState& cycles, int cycle) {
    if (cycle < kFirstCycle || cycle > kLastTableCycle) return "";
    return QuarterLabelText(cycles.gcyclelabel(cycle));
}

Single FirstRunLabel(const CycleState& cycles) {
    return cycles.gcyclelabel(1);
}

Single LastDecidedLabel(const CycleState& cycles) {
    return cycles.gcyclelabel(kLastDecidedCycle);
}

void SetCurrentPeriod(CycleState& cycles, Single& gcurcycle, int cycle) {
    cycles.gcuryear = cycles.gcycleyear(cycle);
    cycles.gcurquarter = cycles.gcyclequarter(cycle);
    gcurcycle = cycles.gcyclelabel(cycle);
}

int BanksInPlayAt(const CycleState& cycles, int gamebanks, int cycle) {
    // Both labels single precision: the label 2.2 itself is not below 2.2.
    if (cycles.gcyclelabel(std::clamp(cycle, kFirstCycle, kLastCurrentCycle)) < 2.2f) return 1;
    return std::clamp(gamebanks, 1, kMaxBanks);
}

void SetCurrentCycle(CurrentQuarterParts quarter, int cycle) {
    CycleState& cycles = quarter.cycles;
    const int cc = std::clamp(cycle, kFirstCycle, kLastCurrentCycle);
    cycles.gcurrentcycle = static_cast<int16_t>(cc);
    SetCurrentPeriod(cycles, quarter.gcurcycle, cc);
    for (int k = 1; k <= 64; ++k) {
        const int j = (k - 1) % 4 + 1;
        const int n = (k - 1) / 4;
        quarter.gperiodlabel(k) =
            (double(cycles.gcycleyear(cc + j)) + n) + double(cycles.gcyclequarter(cc + j)) * 0.1;
    }
    quarter.gnumberofbanks = static_cast<int16_t>(BanksInPlayAt(cycles, quarter.ggamebanks, cc));
}

void SetCurrentCycle(ModelState& model, int cycle) {
    SetCurrentCycle(CurrentQuarterPartsOf(model), cycle);
}

}  // namespace tlx
