// Starting a part of a whole over by value: the model state's and the game store's resets assign
// each part that starts over a fresh value, so a member added to a part needs no list of its own.
#pragma once

#include <type_traits>

namespace tlx {

// A part with padding at its end could share those bytes with the next part; then its copy would
// not move its whole byte image, and a byte image written over it would reach into the next part.
template <typename Part>
struct TailProbe : Part {
    char next;
};
template <typename Part>
constexpr bool kNoTailPadding = sizeof(TailProbe<Part>) > sizeof(Part);

// Starts a part of numbers over by copying a fresh one kept in static storage: the model state is
// over a hundred kilobytes, more than a temporary on the stack should hold (a sanitizer build enlarges
// every frame), and one copy of a prepared image is faster than clearing its tables one by one.
template <typename Part, typename Whole>
void ResetFromFresh(Whole& whole) {
    static_assert(std::is_trivially_copyable_v<Part>);
    static_assert(kNoTailPadding<Part>, "order the part's members so that it ends without padding");
    static const Part fresh{};
    static_cast<Part&>(whole) = fresh;
}

// Starts a part of texts or other objects over by assigning a fresh value.
template <typename Part, typename Whole>
void ResetByValue(Whole& whole) {
    static_cast<Part&>(whole) = Part{};
}

}  // namespace tlx
