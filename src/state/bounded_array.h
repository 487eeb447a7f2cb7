// Fixed-size arrays with the model's own lower and upper bounds and call syntax: model.oo(b, 43).
// An index outside the bounds throws IndexError, which the running command reports as a failure.
#pragma once

#include <algorithm>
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
// One unsigned compare covers both bounds (an index below lo wraps to a large number); the throw
// is kept off the straight path the model's loops run through.
inline void CheckIndex(int i, int lo, int hi) {
    if (static_cast<unsigned>(i) - static_cast<unsigned>(lo) >
        static_cast<unsigned>(hi) - static_cast<unsigned>(lo)) [[unlikely]]
        ThrowIndexError(i, lo, hi);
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
    // Element (i, Lo2) of row i, its index checked: row(i)[j - Lo2] is element (i, j).
    T* row(int i) {
        detail::CheckIndex(i, Lo1, Hi1);
        return a_.data() + (i - Lo1) * n2;
    }
    const T* row(int i) const {
        detail::CheckIndex(i, Lo1, Hi1);
        return a_.data() + (i - Lo1) * n2;
    }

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

// Whole ranges of a row copied at once, every index checked before the first element moves; each
// element is copied as it stands, as the loop dst(k) = src(k) would copy it.

// dst(k) = src(i, k) for k = first..last.
template <typename T, int Lo, int Hi, int Lo1, int Hi1, int Lo2, int Hi2>
void CopyFromRow(Array1<T, Lo, Hi>& dst, const Array2<T, Lo1, Hi1, Lo2, Hi2>& src, int i, int first,
                 int last) {
    if (last < first) return;
    detail::CheckIndex(first, Lo, Hi), detail::CheckIndex(last, Lo, Hi);
    detail::CheckIndex(first, Lo2, Hi2), detail::CheckIndex(last, Lo2, Hi2);
    const T* from = src.row(i) + (first - Lo2);
    std::copy(from, from + (last - first + 1), dst.data() + (first - Lo));
}

// dst(i, k) = src(k) for k = first..last.
template <typename T, int Lo, int Hi, int Lo1, int Hi1, int Lo2, int Hi2>
void CopyToRow(Array2<T, Lo1, Hi1, Lo2, Hi2>& dst, int i, const Array1<T, Lo, Hi>& src, int first, int last) {
    if (last < first) return;
    detail::CheckIndex(first, Lo, Hi), detail::CheckIndex(last, Lo, Hi);
    detail::CheckIndex(first, Lo2, Hi2), detail::CheckIndex(last, Lo2, Hi2);
    const T* from = src.data() + (first - Lo);
    std::copy(from, from + (last - first + 1), dst.row(i) + (first - Lo2));
}

// dst(i, k) = src(j, k) for k = first..last (rows of two tables of one shape, or of one table).
template <typename T, int Lo1, int Hi1, int Lo2, int Hi2>
void CopyRow(Array2<T, Lo1, Hi1, Lo2, Hi2>& dst, int i, const Array2<T, Lo1, Hi1, Lo2, Hi2>& src, int j,
             int first, int last) {
    if (last < first) return;
    detail::CheckIndex(first, Lo2, Hi2), detail::CheckIndex(last, Lo2, Hi2);
    const T* from = src.row(j) + (first - Lo2);
    T* to = dst.row(i) + (first - Lo2);
    if (to == from) return;  // a row onto itself
    std::copy(from, from + (last - first + 1), to);
}

}  // namespace tlx
