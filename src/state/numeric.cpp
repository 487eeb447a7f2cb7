// The index-error thrower of the bounded arrays and the conversion to 16-bit integers; the
// rounding, minimum, maximum and remainder helpers are inline in numeric.h.
#include "state/numeric.h"

#include <cmath>
#include <string>

#include "state/bounded_array.h"

namespace tlx {

namespace detail {
void ThrowIndexError(int index, int lo, int hi) {
    throw IndexError("index " + std::to_string(index) + " outside " + std::to_string(lo) + ".." +
                     std::to_string(hi));
}
}  // namespace detail

int16_t ToInt16(double v) {
    if (!(v >= -32768.5 && v <= 32767.5)) throw OverflowError("value does not fit a 16-bit integer");
    const double r = std::nearbyint(v);  // default rounding mode: half to even
    if (r < -32768.0 || r > 32767.0) throw OverflowError("value does not fit a 16-bit integer");
    return static_cast<int16_t>(r);
}

}  // namespace tlx
