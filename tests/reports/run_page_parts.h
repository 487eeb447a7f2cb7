// The parts the report pages print from, taken from a real run of a fixture game.
#pragma once

#include <memory>

#include "support/page_parts.h"
#include "support/run_checks.h"

namespace tlx::test {

// Runs the game up to cycle (the options' "CurrentCycle" when -1) and keeps what the pages print
// from: the model state as the run left it, the print settings and the printed quarter.
inline std::unique_ptr<PageParts> RunPageParts(const FixtureGame& game, int cycle = -1) {
    const auto ran = game.Run(cycle);
    auto parts = MakePageParts();
    parts->model = ran->model;
    parts->print = ran->print;
    return parts;
}

}  // namespace tlx::test
