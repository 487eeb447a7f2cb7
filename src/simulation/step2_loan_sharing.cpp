// Model step 2, competitive mode: each competing group's pool of new loans shared out between its
// banks by their loan rates, the new commercial loans above each bank's limits, and the spill-over
// of refused loans to the banks of the group that are still below their limits.
#include <algorithm>
#include <cmath>

#include "decisions/decision_numbers.h"
#include "simulation/step2_blocks.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

namespace {

// Sets gcompgroups from the bank count and the group size; returns false when either is 0 or
// negative, in which case there are no groups and nothing is shared (no division by zero).
bool FormGroups(ModelState& model) {
    const int banks = model.gintparm(SwitchBanks);
    const int size = model.gintparm(SwitchGroupSize);
    model.gcompgroups = 0;
    if (banks <= 0 || size <= 0) return false;
    model.gcompgroups = ToInt16(double(banks) / double(size));  // nearest, halves to even
    return true;
}

// Sets ggroupfirst and ggrouplast for group g and returns the number of banks in it. A group
// never reaches past the last bank in play: when the group size does not divide the bank count,
// the last group holds only the banks that are left (and may be empty).
int SelectGroup(ModelState& model, int g) {
    const int size = model.gintparm(SwitchGroupSize);
    const int banks = model.gintparm(SwitchBanks);
    model.ggroupfirst = ToInt16((g - 1) * size + 1);
    model.ggrouplast = ToInt16(std::min(g * size, banks));
    return std::max(0, model.ggrouplast - model.ggroupfirst + 1);
}

}  // namespace

double EffectiveLoanRate(const ModelState& model, int b, int c) {
    const double rate = model.d(b, PrimeLoanRate - 1 + c);
    if (c > 3) return rate;
    return rate / (1 - MaxS(0, model.d(b, CompensatingBalance) - model.P(280 + c)));
}

void ShareNewLoans(ModelState& model) {
    if (!FormGroups(model)) return;
    for (int g = 1; g <= model.gcompgroups; ++g) {
        const int n = SelectGroup(model, g);
        if (n == 0) continue;
        const int first = model.ggroupfirst, last = model.ggrouplast;
        for (int c = 1; c <= 5; ++c) {
            model.gpoolsum(c) = 0;
            model.gratesum(c) = 0;
        }
        for (int c = 1; c <= 5; ++c) {
            for (int b = first; b <= last; ++b) {
                model.gpoolsum(c) += model.oo(b, NewLoans - 1 + c);
                model.gratesum(c) += EffectiveLoanRate(model, b, c);
            }
        }
        // Weight of each bank: its own new loans times (group average rate / its rate)^1.5.
        for (int c = 1; c <= 5; ++c) {
            model.gratesum(c) = model.gratesum(c) / n;
            for (int j = 1; j <= n; ++j) {
                const int b = first + j - 1;
                const double r = EffectiveLoanRate(model, b, c);
                model.gcompfactor(c, j) = std::pow(model.gratesum(c) / r, 1.5) *
                                          model.oo(b, NewLoans - 1 + c) / MaxS(model.gpoolsum(c), 0.0001);
            }
        }
        for (int c = 1; c <= 5; ++c) {
            double f = 0;
            for (int j = 1; j <= n; ++j) f += model.gcompfactor(c, j);
            for (int j = 1; j <= n; ++j) {
                const int b = first + j - 1;
                model.oo(b, NewLoans - 1 + c) = model.gpoolsum(c) * model.gcompfactor(c, j) / MaxS(f, 0.0001);
            }
        }
    }
}

void RefuseLoansAboveLimits(ModelState& model) {
    const int banks = model.gintparm(SwitchBanks);
    for (int m = 1; m <= banks; ++m) {
        for (int c = 1; c <= 3; ++c) {
            model.oo(m, LoansRefused - 1 + c) =
                MaxS(0, model.oo(m, NewLoans - 1 + c) - model.d(m, MaxNewLoansPrime - 1 + c));
        }
    }
}

void SpillRefusedLoans(ModelState& model) {
    if (!FormGroups(model)) return;
    for (int g = 1; g <= model.gcompgroups; ++g) {
        if (SelectGroup(model, g) == 0) continue;
        const int first = model.ggroupfirst, last = model.ggrouplast;
        for (int c = 1; c <= 3; ++c) {
            model.gratesum(c) = 0;
            model.gpoolsum(c) = 0;
        }
        for (int b = first; b <= last; ++b) {
            for (int c = 1; c <= 3; ++c) {
                model.gratesum(c) += model.oo(b, NewLoans - 1 + c);      // the group's new loans
                model.gpoolsum(c) += model.oo(b, LoansRefused - 1 + c);  // the group's refused loans
            }
        }
        // The thresholds compare in single precision, so refused loans of exactly 0.01 count as
        // a bank at its limit.
        for (int c = 1; c <= 3; ++c) {
            if (!(model.gpoolsum(c).f() >= 0.001f)) continue;
            for (int b = first; b <= last; ++b) {
                if (model.oo(b, LoansRefused - 1 + c).f() < 0.01f) {
                    model.oo(b, NewLoans - 1 + c) =
                        model.oo(b, NewLoans - 1 + c) +
                        model.gpoolsum(c) * model.oo(b, NewLoans - 1 + c) / MaxS(model.gratesum(c), 0.0001);
                }
            }
        }
    }
}

}  // namespace tlx
