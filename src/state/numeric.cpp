// Rounding, minimum, maximum and remainder helpers; see numeric.h.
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

double Int(double x) { return std::floor(x); }

namespace {
Single RoundTo(Single x, double s) { return std::floor(double(x) * s + 0.5) / s; }
}  // namespace

Single Round4(Single x) { return RoundTo(x, 10000.0); }
Single Round3(Single x) { return RoundTo(x, 1000.0); }
Single Round2(Single x) { return RoundTo(x, 100.0); }

Single MaxS(Single a, Single b) { return double(a) > double(b) ? a : b; }
Single MinS(Single a, Single b) { return double(a) < double(b) ? a : b; }
int16_t MinI(int16_t a, int16_t b) { return a < b ? a : b; }

Single Min3S(Single a, Single b, Single c) {
    Single m = a;
    if (double(b) < double(m)) m = b;
    if (double(c) < double(m)) m = c;
    return m;
}

Single Min4S(Single a, Single b, Single c, Single d) {
    Single m = Min3S(a, b, c);
    if (double(d) < double(m)) m = d;
    return m;
}

Single ModS(Single a, Single b) {
    if (double(b) == 0.0) return 0.0;
    const double q = std::floor(double(a) / double(b));
    return double(a) - q * double(b);
}

}  // namespace tlx
