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
bool FormGroups(ModelState& gs) {
    const int banks = gs.gintparm(SwitchBanks);
    const int size = gs.gintparm(SwitchGroupSize);
    gs.gcompgroups = 0;
    if (banks <= 0 || size <= 0) return false;
    gs.gcompgroups = ToInt16(double(banks) / double(size));  // nearest, halves to even
    return true;
}

// Sets ggroupfirst and ggrouplast for group g and returns the number of banks in it. A group
// never reaches past the last bank in play: when the group size does not divide the bank count,
// the last group holds only the banks that are left (and may be empty).
int SelectGroup(ModelState& gs, int g) {
    const int size = gs.gintparm(SwitchGroupSize);
    const int banks = gs.gintparm(SwitchBanks);
    gs.ggroupfirst = ToInt16((g - 1) * size + 1);
    gs.ggrouplast = ToInt16(std::min(g * size, banks));
    return std::max(0, gs.ggrouplast - gs.ggroupfirst + 1);
}

}  // namespace

double EffectiveLoanRate(const ModelState& gs, int b, int c) {
    const double rate = gs.d(b, PrimeLoanRate - 1 + c);
    if (c > 3) return rate;
    return rate / (1 - MaxS(0, gs.d(b, CompensatingBalance) - gs.P(280 + c)));
}

void ShareNewLoans(ModelState& gs) {
    if (!FormGroups(gs)) return;
    for (int g = 1; g <= gs.gcompgroups; ++g) {
        const int n = SelectGroup(gs, g);
        if (n == 0) continue;
        const int first = gs.ggroupfirst, last = gs.ggrouplast;
        for (int c = 1; c <= 5; ++c) {
            gs.gpoolsum(c) = 0;
            gs.gratesum(c) = 0;
        }
        for (int c = 1; c <= 5; ++c) {
            for (int b = first; b <= last; ++b) {
                gs.gpoolsum(c) += gs.oo(b, NewLoans - 1 + c);
                gs.gratesum(c) += EffectiveLoanRate(gs, b, c);
            }
        }
        // Weight of each bank: its own new loans times (group average rate / its rate)^1.5.
        for (int c = 1; c <= 5; ++c) {
            gs.gratesum(c) = gs.gratesum(c) / n;
            for (int j = 1; j <= n; ++j) {
                const int b = first + j - 1;
                const double r = EffectiveLoanRate(gs, b, c);
                gs.gcompfactor(c, j) = std::pow(gs.gratesum(c) / r, 1.5) * gs.oo(b, NewLoans - 1 + c) /
                                       MaxS(gs.gpoolsum(c), 0.0001);
            }
        }
        for (int c = 1; c <= 5; ++c) {
            double f = 0;
            for (int j = 1; j <= n; ++j) f += gs.gcompfactor(c, j);
            for (int j = 1; j <= n; ++j) {
                const int b = first + j - 1;
                gs.oo(b, NewLoans - 1 + c) = gs.gpoolsum(c) * gs.gcompfactor(c, j) / MaxS(f, 0.0001);
            }
        }
    }
}

void RefuseLoansAboveLimits(ModelState& gs) {
    const int banks = gs.gintparm(SwitchBanks);
    for (int m = 1; m <= banks; ++m) {
        for (int c = 1; c <= 3; ++c) {
            gs.oo(m, LoansRefused - 1 + c) =
                MaxS(0, gs.oo(m, NewLoans - 1 + c) - gs.d(m, MaxNewLoansPrime - 1 + c));
        }
    }
}

void SpillRefusedLoans(ModelState& gs) {
    if (!FormGroups(gs)) return;
    for (int g = 1; g <= gs.gcompgroups; ++g) {
        if (SelectGroup(gs, g) == 0) continue;
        const int first = gs.ggroupfirst, last = gs.ggrouplast;
        for (int c = 1; c <= 3; ++c) {
            gs.gratesum(c) = 0;
            gs.gpoolsum(c) = 0;
        }
        for (int b = first; b <= last; ++b) {
            for (int c = 1; c <= 3; ++c) {
                gs.gratesum(c) += gs.oo(b, NewLoans - 1 + c);      // the group's new loans
                gs.gpoolsum(c) += gs.oo(b, LoansRefused - 1 + c);  // the group's refused loans
            }
        }
        // The thresholds compare in single precision, so refused loans of exactly 0.01 count as
        // a bank at its limit.
        for (int c = 1; c <= 3; ++c) {
            if (!(gs.gpoolsum(c).f() >= 0.001f)) continue;
            for (int b = first; b <= last; ++b) {
                if (gs.oo(b, LoansRefused - 1 + c).f() < 0.01f) {
                    gs.oo(b, NewLoans - 1 + c) =
                        gs.oo(b, NewLoans - 1 + c) +
                        gs.gpoolsum(c) * gs.oo(b, NewLoans - 1 + c) / MaxS(gs.gratesum(c), 0.0001);
                }
            }
        }
    }
}

}  // namespace tlx
