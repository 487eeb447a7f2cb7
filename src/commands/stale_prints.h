// Which printed quarters of the open game no longer show what a Run of them gives now, worked out
// from the game's files whenever it is asked, so that a restart or a later message loses nothing.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "commands/game_state.h"
#include "filesafety/write_advice.h"

namespace tlx {

struct StalePrints {
    // Quarters (cycles) whose CSV files in the program folder differ from what a Run of the
    // quarter writes now: the decisions or options they were printed with changed since.
    std::vector<int> changed;
    // Quarters printed without CSV files, whose PDF files are older than the decision file's last
    // change: nothing but the file times tells of them, so they are said to be possibly out of date.
    std::vector<int> olderThanDecisions;
    // Of those, what stands at a CSV file's name that is no print of the class (another account's
    // link or pipe, an outsider's file), as the teacher is shown it, by quarter: such a quarter may
    // well have been printed with CSV files, which that entry took the place of.
    std::vector<std::pair<int, std::vector<std::string>>> csvNamesTaken;
    // What takes away the entries csvNamesTaken names, run by whoever may remove them: the command
    // the line that shows the note ends with.
    WriteAdvice takenAdvice;
    // How many quarters' prints this check laid out anew: a quarter whose print is kept from an
    // earlier check (nothing it is made from changed since) is compared with the files, not laid out.
    int laidOut = 0;
};

// What the check is asked about: the open game as the window holds it, copied, so that the check
// can be worked out on another thread while the window goes on with the game.
struct StalePrintsAsk {
    GameSettings settings;
    GameCatalogue catalogue;
    CycleState cycles;  // the quarters' labels, and the quarter the period box shows
};
StalePrintsAsk StalePrintsAskOf(const GameState& gs);

// Looks at the report files of every quarter 1.1..4.4 of the open game (named after its name as the
// catalogue holds it) in the program folder, by their names in the folder held: a link at a
// report's name is not followed, and a file is believed only where an account of the game's class
// made it (ReportFiles). A quarter with CSV files is compared with what a print of it writes now, from
// a replay of the game's files as they are now as a Run replays it, its pages laid out silently (kept
// for this process under everything the print is made from, and worked out again only where that
// changed): a bank in play whose file holds other bytes makes the quarter stale. A quarter whose
// replay fails, or a game whose decision file is missing, cut short or unreadable, is named in
// neither list (those are told on their own). Writes no file (but for the settings' write-backs of
// every settings read). Safe on any thread, beside others: it reads only what it is given and the
// files. givenUp, when given, is asked between quarters: once it says true the check stops and
// returns nothing.
std::optional<StalePrints> FindStalePrints(const StalePrintsAsk& ask,
                                           const std::function<bool()>& givenUp = {});

// What the status line says of them: "the printed reports of 2.3, 2.4 and 3.1 no longer show what
// a Run gives now, as decisions or options changed since they were printed: print each again (...)";
// empty when no quarter is stale. The note gives no command: the one that takes away what it names
// (takenAdvice) goes last on the line, joined with the line's own.
std::string StalePrintsText(const CycleState& cycles, const StalePrints& stale);

// The check of the open game worked out here and now, and what the status line says of it; advice,
// where given, learns what takes away what the note names.
std::string StalePrintsNote(const GameState& gs, WriteAdvice* advice = nullptr);

}  // namespace tlx
