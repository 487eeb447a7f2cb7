// The rule that tells a stored value an entry could give from the file's damage.
#include "decisions/stored_decisions.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <vector>

#include "decisions/decision_file_access.h"
#include "decisions/decision_table.h"
#include "decisions/decision_validation.h"

namespace tlx {

namespace {

// The latest maturity of any holding of the game: ten years after its last quarter, 4.4.
constexpr double kLongestMaturity = 14.4;

// What one row of the form takes, with its name, as the form builds it.
struct RowRule {
    int decision = 0;
    double scale = 1;
    AcceptedValues accepted;
    std::string name;
};

// The rows as the form builds them, with the rates bounded only by the model's scale: the market's
// limits of a quarter are the form's rule for what a team types now, not a bound of what a team
// could ever have given. Built once; only read after.
const std::vector<RowRule>& RowRules() {
    static const std::vector<RowRule> rules = [] {
        auto rows = std::make_unique<DecisionTable>();
        DecisionEditState edit;
        for (Single DecisionEditState::*limit :
             {&DecisionEditState::gprimeratemin, &DecisionEditState::ghighratemin,
              &DecisionEditState::gmediumratemin, &DecisionEditState::grealestateratemin,
              &DecisionEditState::gconsumerratemin, &DecisionEditState::gmoneymarketmin})
            edit.*limit = -99.99;
        for (Single DecisionEditState::*limit :
             {&DecisionEditState::gprimeratemax, &DecisionEditState::ghighratemax,
              &DecisionEditState::gmediumratemax, &DecisionEditState::grealestateratemax,
              &DecisionEditState::gconsumerratemax})
            edit.*limit = 99.99;
        auto boxes = std::make_unique<DecisionBoxes>();
        FillDecisionRows(*rows, edit, *boxes);
        std::vector<RowRule> built(static_cast<size_t>(rows->gdecrowcount) + 1);
        for (int16_t r = 1; r <= rows->gdecrowcount; ++r) {
            const DecisionRow& row = rows->gdecrows(r);
            if (row.DecisionNumber <= 0) continue;
            RowRule& rule = built[static_cast<size_t>(r)];
            rule = {row.DecisionNumber, double(row.Scale), AcceptedValuesOf(*rows, r),
                    DecisionRowName(*rows, r)};
            // A sale's maturity, too, is bounded by what the model takes, not by the form's range:
            // the ladders reach ten years ahead (a municipal of Series B bought in 4.4 matures in
            // 14.4), and a team selling a note two years out in 4.1 names 6.1.
            if (IsMaturityRow(row)) rule.accepted.maximum = kLongestMaturity;
        }
        return built;
    }();
    return rules;
}

bool Refuses(const RowRule& rule, Single stored) {
    return rule.decision > 0 && !Accepts(rule.accepted, double(stored) * rule.scale);
}

}  // namespace

bool RowRefusesStored(int16_t row, Single stored) {
    const std::vector<RowRule>& rules = RowRules();
    return row >= 1 && static_cast<size_t>(row) < rules.size() &&
           Refuses(rules[static_cast<size_t>(row)], stored);
}

std::optional<RefusedValue> FirstRefusedValue(const Single* block) {
    const std::vector<RowRule>& rules = RowRules();
    bool onForm[kBlockDecisions + 1] = {};
    for (size_t r = 1; r < rules.size(); ++r) {
        const RowRule& rule = rules[r];
        if (rule.decision <= 0 || rule.decision > kBlockDecisions) continue;
        onForm[rule.decision] = true;
        const Single stored = block[rule.decision - 1];
        if (Refuses(rule, stored))
            return RefusedValue{static_cast<int16_t>(r), rule.decision, double(stored) * rule.scale};
    }
    // The decisions the form has no row for are the model's own places: whatever they hold, a
    // number is no damage, but no number is.
    for (int k = 1; k <= kBlockDecisions; ++k)
        if (!onForm[k] && !std::isfinite(block[k - 1].f())) return RefusedValue{0, k, double(block[k - 1])};
    return std::nullopt;
}

std::string RefusedValueText(const RefusedValue& value) {
    const std::vector<RowRule>& rules = RowRules();
    const bool row = value.row >= 1 && static_cast<size_t>(value.row) < rules.size();
    const std::string name = row ? rules[static_cast<size_t>(value.row)].name
                                 : "value " + std::to_string(value.decision) + " of the block";
    if (!std::isfinite(value.shown)) return name + " = no number";
    // As "%g" writes it, with the point whatever the C library's locale.
    char text[32];
    const auto res = std::to_chars(text, text + sizeof text, value.shown, std::chars_format::general, 6);
    return name + " = " + std::string(text, res.ptr);
}

}  // namespace tlx
