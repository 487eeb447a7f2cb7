// A memo of pow(base, n) for whole exponents 1..N, looked up by the exact bits of the base. The
// banks of a game share the yield curve and most ladder rates, so the model asks for the same
// power many times a quarter; the memo returns the very value std::pow returned the first time.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace tlx {

template <int N, int Ways>
class PowerMemo {
    static_assert(N >= 1 && Ways >= 1);

  public:
    // std::pow(base, n) to the bit. The empty memo holds base +0 everywhere, whose power for n >= 1
    // is +0, so it needs no flag of its own; -0 has other bits and another power for odd n.
    double Pow(double base, int n) {
        if (n < 1 || n > N) [[unlikely]]
            return std::pow(base, n);
        const uint64_t key = std::bit_cast<uint64_t>(base);
        Entry& e = entries_[n];
        for (int w = 0; w < Ways; ++w) {
            if (e.key[w] == key) return e.value[w];
        }
        const double value = std::pow(base, n);
        const int w = e.next;
        e.key[w] = key;
        e.value[w] = value;
        e.next = static_cast<uint8_t>((w + 1) % Ways);
        return value;
    }

  private:
    struct Entry {
        std::array<uint64_t, Ways> key{};
        std::array<double, Ways> value{};
        uint8_t next = 0;
    };
    std::array<Entry, N + 1> entries_{};
};

}  // namespace tlx
