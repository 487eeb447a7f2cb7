// The byte images of the parts of a whole (the model state, the game store), for the tests of their
// resets: a part of numbers is written over with a pattern in full, so a member added to it is
// covered without being named; after a reset a part must equal a fresh one or still hold the pattern.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

namespace tlx::test {

constexpr unsigned char kPartPattern = 0xA5;

template <typename Part, typename Whole>
const unsigned char* PartBytes(const Whole& whole) {
    static_assert(std::is_trivially_copyable_v<Part>);
    return reinterpret_cast<const unsigned char*>(static_cast<const Part*>(&whole));
}

template <typename Part, typename Whole>
void FillPartWithPattern(Whole& whole) {
    std::memset(static_cast<void*>(static_cast<Part*>(&whole)), kPartPattern, sizeof(Part));
}

// Whether the part equals a freshly made one byte for byte.
template <typename Part, typename Whole>
bool PartIsFresh(const Whole& whole) {
    const auto fresh = std::make_unique<Part>();
    return std::memcmp(PartBytes<Part>(whole), reinterpret_cast<const unsigned char*>(fresh.get()),
                       sizeof(Part)) == 0;
}

// Whether the part still holds the pattern in every byte.
template <typename Part, typename Whole>
bool PartHoldsPattern(const Whole& whole) {
    const std::vector<unsigned char> pattern(sizeof(Part), kPartPattern);
    return std::memcmp(PartBytes<Part>(whole), pattern.data(), sizeof(Part)) == 0;
}

// Where a part lies in its whole, in bytes from the whole's start.
struct PartSpan {
    size_t begin, end, align;
    bool operator<(const PartSpan& other) const { return begin < other.begin; }
};

template <typename Part, typename Whole>
PartSpan SpanOf(const Whole& whole) {
    const auto begin = static_cast<size_t>(reinterpret_cast<const char*>(static_cast<const Part*>(&whole)) -
                                           reinterpret_cast<const char*>(&whole));
    return {begin, begin + sizeof(Part), alignof(Part)};
}

}  // namespace tlx::test
