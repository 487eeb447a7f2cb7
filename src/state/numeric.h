// The small numeric helpers shared by the model and the report pages, exact to the bit, and the
// one conversion from double to the model's 16-bit integers.
#pragma once

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "state/single.h"

namespace tlx {

// A value that does not fit a 16-bit counter or setting (or is not a number).
class OverflowError : public std::overflow_error {
  public:
    using std::overflow_error::overflow_error;
};

// An arithmetic failure of the model (a result that is not a number, a loop that does not settle);
// the run that meets one stops and reports it.
class ArithmeticError : public std::runtime_error {
  public:
    explicit ArithmeticError(const std::string& what, int bank = 0) : std::runtime_error(what), bank_(bank) {}
    int bank() const { return bank_; }  // the bank whose figures failed, 0 when not one bank's

  private:
    int bank_;
};

// Rounds half to even and refuses values outside -32768..32767 (and NaN) with OverflowError.
int16_t ToInt16(double v);

// The helpers below are inline: the model calls them hundreds of thousands of times a run.

// Int(x) of the model: rounds down, never towards zero.
inline double Int(double x) {
    return std::floor(x);
}

namespace detail {
inline Single RoundTo(Single x, double s) {
    return std::floor(double(x) * s + 0.5) / s;
}
}  // namespace detail

inline Single Round4(Single x) {
    return detail::RoundTo(x, 10000.0);
}
inline Single Round3(Single x) {
    return detail::RoundTo(x, 1000.0);
}
inline Single Round2(Single x) {
    return detail::RoundTo(x, 100.0);
}

inline Single MaxS(Single a, Single b) {
    return double(a) > double(b) ? a : b;
}
inline Single MinS(Single a, Single b) {
    return double(a) < double(b) ? a : b;
}
inline int16_t MinI(int16_t a, int16_t b) {
    return a < b ? a : b;
}

inline Single Min3S(Single a, Single b, Single c) {
    Single m = a;
    if (double(b) < double(m)) m = b;
    if (double(c) < double(m)) m = c;
    return m;
}

inline Single Min4S(Single a, Single b, Single c, Single d) {
    Single m = Min3S(a, b, c);
    if (double(d) < double(m)) m = d;
    return m;
}

inline Single ModS(Single a, Single b) {
    if (double(b) == 0.0) return 0.0;
    const double q = std::floor(double(a) / double(b));
    return double(a) - q * double(b);
}

}  // namespace tlx
