// The period box: the quarter it shows, stepped with "+" and "-", typed, or followed to where
// another copy of the program moved the game.
#include "commands/main_commands_period_box.h"

#include <optional>
#include <string>

#include "commands/main_commands.h"
#include "decisions/decision_validation.h"
#include "gamefiles/options_settings.h"
#include "platform/profile_file.h"
#include "platform/text_trim.h"
#include "state/game_limits.h"
#include "state/period_tables.h"

namespace tlx {

std::string PeriodBoxText(const CycleState& cycles) {
    return CycleLabelText(cycles, cycles.gcurrentcycle);
}

bool PeriodBoxKeyPress(ModelState& model, char key) {
    const int c = model.gcurrentcycle;
    if (key == '+') {
        if (c < kHighestStoredCycle) SetCurrentCycle(model, c + 1);
        return true;
    }
    if (key == '-') {
        if (c > kFirstCycle && model.gcyclelabel(c).f() > model.glowp.f()) SetCurrentCycle(model, c - 1);
        return true;
    }
    return false;
}

PeriodTyped PeriodBoxLostFocus(ModelState& model, const std::string& text) {
    const CycleState& cycles = model;
    if (TrimBlanksAndTabs(text).empty()) return {};
    const TypedQuarter typed = ReadTypedQuarter(
        cycles, text, cycles.glowp.f(), cycles.gcyclelabel(kHighestStoredCycle).f(), cycles.gcurrentcycle);
    if (!typed.v) return {false, typed.refused};
    const std::optional<int> cycle = CycleOfTypedQuarter(cycles, *typed.v);
    // Only below 1.2, with a "LowP" set that low: at or below the first label no quarter is taken.
    if (!cycle)
        return {false,
                QuarterStaysText(cycles,
                                 "Quarter " + std::string(TrimBlanksAndTabs(text)) + " comes before " +
                                     CycleLabelText(cycles, 2) + ", the first quarter the period box takes",
                                 cycles.gcurrentcycle)};
    SetCurrentCycle(model, *cycle);
    return {true, TakenQuarterNote(cycles, text, *typed.v, *cycle)};
}

bool MainCommands::FollowFileQuarter() {
    if (running_ || !HasGame() || gs_.settings.ginifile.empty() || quarterFromForm_) return false;
    const ProfileSnapshot file(gs_.settings.ginifile);
    if (!file.Read()) return false;
    const std::optional<std::string> now = FindCurrentCycle(file.Text(), gs_.settings.gsection);
    // Unchanged since this copy read or wrote it, or left behind on purpose here.
    if (now == gs_.settings.gfilecurrentcycle ||
        gs_.model.gcurrentcycle != StoredCycle(gs_.settings.gfilecurrentcycle))
        return false;
    gs_.settings.gfilecurrentcycle = now;
    const int cycle = StoredCycle(now);
    if (cycle == gs_.model.gcurrentcycle) return false;
    // A run made here that could be printed still can: the game moved on from where it left it,
    // as when another copy's quarter was kept at the end of the run.
    if (PrintEnabled()) gs_.run.standsAt = static_cast<int16_t>(cycle);
    SetCurrentCycle(gs_.model, cycle);
    view_.period = PeriodBoxText(gs_.model);
    // What the game's files hold (the standing notes) still holds at the new quarter, but for how
    // far the game was run beyond the quarter it stood at, which the other copy's run changed.
    line_.Lead("Another copy of the program moved the game to Quarter " + view_.period +
               ", which the period box now shows");
    line_.Take(LineNote::RunFurther);
    ShowPrintOffReason(false);
    return true;
}

void MainCommands::PeriodKey(char key, bool* swallowed, const std::optional<std::string>& typed) {
    *swallowed = key == '+' || key == '-';
    if (running_ || !HasGame() || !*swallowed) return;
    // The step goes from the quarter the box shows: one typed there is taken first, and a refused
    // one steps nowhere.
    if (typed && !PeriodLeave(*typed)) return;
    if (PeriodBoxKeyPress(gs_.model, key)) {
        view_.period = PeriodBoxText(gs_.model);
        PeriodSaid({});
        ShowPrintOffReason();
    }
}

bool MainCommands::PeriodLeave(const std::string& text) {
    if (running_ || !HasGame()) return true;
    const PeriodTyped typed = PeriodBoxLostFocus(gs_.model, text);
    view_.period = PeriodBoxText(gs_.model);
    PeriodSaid(typed.said);
    if (!typed.taken) return false;
    ShowPrintOffReason(typed.said.empty());
    return true;
}

void MainCommands::PeriodSaid(const std::string& said) {
    // What the line said of the last label typed goes: a refusal once a quarter is taken, a note
    // of the quarter taken once another is.
    line_.Take(LineNote::Period);
    if (!said.empty()) line_.Say(said, {}, LineNote::Period);
}

}  // namespace tlx
