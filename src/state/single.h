// Single-precision storage with the model's arithmetic rule: every expression is evaluated in
// double precision and rounded to the nearest float once, when it is stored.
#pragma once

namespace tlx {

class Single {
  public:
    constexpr Single() = default;
    constexpr Single(double v) : v_(static_cast<float>(v)) {}  // NOLINT: implicit by design

    constexpr operator double() const { return v_; }  // NOLINT: implicit by design
    constexpr float f() const { return v_; }

    constexpr Single& operator=(double v) {
        v_ = static_cast<float>(v);
        return *this;
    }
    // Compound assignment rounds after each step, as an accumulator stored after every addition.
    constexpr Single& operator+=(double v) { return *this = double(v_) + v; }
    constexpr Single& operator-=(double v) { return *this = double(v_) - v; }
    constexpr Single& operator*=(double v) { return *this = double(v_) * v; }
    constexpr Single& operator/=(double v) { return *this = double(v_) / v; }

  private:
    float v_ = 0.0f;
};

static_assert(sizeof(Single) == 4, "Single must stay a 4-byte value");

}  // namespace tlx
