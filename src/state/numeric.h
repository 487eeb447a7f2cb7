// The small numeric helpers shared by the model and the report pages, exact to the bit, and the
// one conversion from double to the model's 16-bit integers.
#pragma once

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

// Int(x) of the model: rounds down, never towards zero.
double Int(double x);

Single Round4(Single x);
Single Round3(Single x);
Single Round2(Single x);
Single MaxS(Single a, Single b);
Single MinS(Single a, Single b);
int16_t MinI(int16_t a, int16_t b);
Single Min3S(Single a, Single b, Single c);
Single Min4S(Single a, Single b, Single c, Single d);
Single ModS(Single a, Single b);

}  // namespace tlx
