// The smallest a sheet's texts may print, and the largest size its rows leave room for.
#include "printing/sheet_limits.h"

#include <algorithm>

namespace tlx {

double SmallestSizeShare(double points) {
    return points > 0 ? std::min(1.0, std::max(kSmallestSize, kSmallestPoints / points)) : kSmallestSize;
}

double LargestFittingSize(double rowPitch, double inkPerPoint) {
    return inkPerPoint > 0 ? (rowPitch - kRuleRoom) / inkPerPoint : 0;
}

}  // namespace tlx
