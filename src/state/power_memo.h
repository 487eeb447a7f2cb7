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

// One remembered result per slot of a computation from two numbers, looked up by their exact bits:
// the banks' ladders mostly hold the same coupons at the same yields, slot by slot.
template <int N>
class SlotMemo {
  public:
    // The result of compute() for slot (0..N-1) with inputs a and b: computed when the slot last
    // saw other inputs (or none), else the result then.
    template <typename Compute>
    double Get(int slot, double a, double b, Compute compute) {
        Entry& e = entries_.at(static_cast<size_t>(slot));
        const uint64_t ka = std::bit_cast<uint64_t>(a), kb = std::bit_cast<uint64_t>(b);
        if (e.filled && e.a == ka && e.b == kb) return e.value;
        e.value = compute();
        e.a = ka;
        e.b = kb;
        e.filled = true;
        return e.value;
    }

  private:
    struct Entry {
        uint64_t a = 0, b = 0;
        double value = 0;
        bool filled = false;
    };
    std::array<Entry, N> entries_{};
};

}  // namespace tlx
