// The smallest a sheet's texts may print, and the largest size its rows leave room for.
#include "printing/sheet_limits.h"

#include <algorithm>

#include "printing/print_device.h"
#include "printing/print_primitives.h"

namespace tlx {

double SmallestSizeShare(double points) {
    return points > 0 ? std::min(1.0, std::max(kSmallestSize, kSmallestPoints / points)) : kSmallestSize;
}

double LargestGridRowSize(double inkPerPoint) {
    // A grid row holds the glyphs' reach and a rule's room between two rows.
    const double rowPitch = kLayoutHeightPoints / kGridRows;
    return inkPerPoint > 0 ? (rowPitch - kRuleRoom) / inkPerPoint : 0;
}

}  // namespace tlx
