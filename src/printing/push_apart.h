// Moving the two sides of neighbouring pairs apart, as the columns of a row and the facing ends of
// a row's rules are moved: each side gives half of what is missing, and the other what one cannot.
#pragma once

#include <algorithm>
#include <vector>

namespace tlx {

// Moves the sides of each pair apart until no pair misses more than tolerance, in at most passes
// rounds over the pairs (moving one pair can take the room a pair already settled needs). missing(p)
// tells how far pair p is still short, room(p) how far its first and its second side may still
// move (a pair of doubles), and move(p, first, second) moves them by so much.
template <class Pair, class Missing, class Room, class Move>
void PushApart(const std::vector<Pair>& pairs, int passes, double tolerance, Missing missing, Room room,
               Move move) {
    for (int pass = 0; pass < passes; ++pass) {
        bool moved = false;
        for (const Pair& p : pairs) {
            const double need = missing(p);
            if (need <= tolerance) continue;
            const auto [first, second] = room(p);
            double a = std::min(need / 2, first), b = std::min(need / 2, second);
            a += std::min(need - a - b, first - a);
            b += std::min(need - a - b, second - b);
            if (a + b <= tolerance) continue;
            move(p, a, b);
            moved = true;
        }
        if (!moved) break;
    }
}

}  // namespace tlx
