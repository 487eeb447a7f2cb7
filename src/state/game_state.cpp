// Creation and reset of the game state.
#include "state/game_state.h"

#include <type_traits>

namespace tlx {

std::unique_ptr<GameState> MakeGameState() {
    return std::make_unique<GameState>();
}

namespace {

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

}  // namespace

void ResetModelState(ModelState& ms) {
    ResetFromFresh<ModelWork>(ms);
    ResetFromFresh<RunModelState>(ms);
    static_cast<RunOutcome&>(ms) = RunOutcome{};
}

// Starts the cleared parts over by value, in place (the Run command resets before every replay, and
// building a new store of several megabytes each time cost more than the replay of a quarter). The
// parts not named here are kept whole; of the decision table only the rows' value texts are emptied.
void ResetGameState(GameState& gs) {
    ResetModelState(gs);
    ResetFromFresh<DecisionEditState>(gs);
    static_cast<PrintSettings&>(gs) = PrintSettings{};
    static_cast<PrintOutcome&>(gs) = PrintOutcome{};
    static_cast<DecisionStatus&>(gs) = DecisionStatus{};
    static_cast<FileNotes&>(gs) = FileNotes{};
    static_cast<WindowFlags&>(gs) = WindowFlags{};
    gs.DecisionTable::ClearValueTexts();
}

}  // namespace tlx
