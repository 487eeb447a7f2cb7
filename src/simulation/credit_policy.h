// The factor of the general credit policy (decision 120, 1 tight .. 4 loose) that scales loan
// losses and non-accruing loans: a looser policy books more of both.
#pragma once

namespace tlx {

inline double GeneralCreditPolicyFactor(double policy) {
    if (policy == 1) return -0.1;
    if (policy == 2) return -0.045;
    if (policy == 3) return 0.055;
    if (policy == 4) return 0.225;
    return 0;
}

}  // namespace tlx
