// Fixed-size arrays with the model's own lower and upper bounds and call syntax: gs.oo(b, 43).
// An index outside the bounds throws IndexError, which the running command reports as a failure.
#pragma once

#include <array>
#include <stdexcept>
#include <string>

namespace tlx {

class IndexError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

namespace detail {
[[noreturn]] void ThrowIndexError(int index, int lo, int hi);
inline void CheckIndex(int i, int lo, int hi) {
    if (i < lo || i > hi) ThrowIndexError(i, lo, hi);
}
}  // namespace detail

template <typename T, int Lo, int Hi>
class Array1 {
    static_assert(Hi >= Lo);

public:
    static constexpr int lo = Lo, hi = Hi, size = Hi - Lo + 1;
    T& operator()(int i) {
        detail::CheckIndex(i, Lo, Hi);
        return a_[i - Lo];
    }
    const T& operator()(int i) const {
        detail::CheckIndex(i, Lo, Hi);
        return a_[i - Lo];
    }
    void fill(const T& v) { a_.fill(v); }
    T* data() { return a_.data(); }
    const T* data() const { return a_.data(); }

private:
    std::array<T, size> a_{};
};

template <typename T, int Lo1, int Hi1, int Lo2, int Hi2>
class Array2 {
    static_assert(Hi1 >= Lo1 && Hi2 >= Lo2);

public:
    static constexpr int lo1 = Lo1, hi1 = Hi1, lo2 = Lo2, hi2 = Hi2;
    static constexpr int n2 = Hi2 - Lo2 + 1, size = (Hi1 - Lo1 + 1) * n2;
    T& operator()(int i, int j) {
        detail::CheckIndex(i, Lo1, Hi1);
        detail::CheckIndex(j, Lo2, Hi2);
        return a_[(i - Lo1) * n2 + (j - Lo2)];
    }
    const T& operator()(int i, int j) const {
        detail::CheckIndex(i, Lo1, Hi1);
        detail::CheckIndex(j, Lo2, Hi2);
        return a_[(i - Lo1) * n2 + (j - Lo2)];
    }
    void fill(const T& v) { a_.fill(v); }
    T* data() { return a_.data(); }
    const T* data() const { return a_.data(); }

private:
    std::array<T, size> a_{};
};

template <typename T, int Lo1, int Hi1, int Lo2, int Hi2, int Lo3, int Hi3>
class Array3 {
    static_assert(Hi1 >= Lo1 && Hi2 >= Lo2 && Hi3 >= Lo3);

public:
    static constexpr int lo1 = Lo1, hi1 = Hi1, lo2 = Lo2, hi2 = Hi2, lo3 = Lo3, hi3 = Hi3;
    static constexpr int n2 = Hi2 - Lo2 + 1, n3 = Hi3 - Lo3 + 1, size = (Hi1 - Lo1 + 1) * n2 * n3;
    T& operator()(int i, int j, int k) {
        detail::CheckIndex(i, Lo1, Hi1);
        detail::CheckIndex(j, Lo2, Hi2);
        detail::CheckIndex(k, Lo3, Hi3);
        return a_[((i - Lo1) * n2 + (j - Lo2)) * n3 + (k - Lo3)];
    }
    const T& operator()(int i, int j, int k) const {
        detail::CheckIndex(i, Lo1, Hi1);
        detail::CheckIndex(j, Lo2, Hi2);
        detail::CheckIndex(k, Lo3, Hi3);
        return a_[((i - Lo1) * n2 + (j - Lo2)) * n3 + (k - Lo3)];
    }
    void fill(const T& v) { a_.fill(v); }
    T* data() { return a_.data(); }
    const T* data() const { return a_.data(); }

private:
    std::array<T, size> a_{};
};

}  // namespace tlx
