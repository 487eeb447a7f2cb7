// Builds the period tables once at start-up: the year, quarter and label year.quarter of every cycle.
#include "state/period_tables.h"

#include <charconv>
#include <cmath>
#include <string>

#include "state/game_limits.h"

namespace tlx {

void InitPeriodTables(ModelState& model) {
    for (int c = -1; c <= 25; ++c) {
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
    model.gnumberofbanks = 1;
}

}  // namespace tlx
