// The print's parts of the open game: the game's printer, the print switches and pattern of its
// settings, whether the last print run failed, and the reports-reload flag; and the report printer
// and font the settings name, which a print run is handed as values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "filesafety/in_place_finish.h"
#include "filesafety/write_advice.h"
#include "state/single.h"

namespace tlx {

// The game's printer and the system's default printer, kept by the reset.
struct PrinterChoice {
    std::string gprintername, gdefaultprinter;
};

// The report printer and font that the settings name for every game, handed to a print run as
// values (the print never reads the settings file itself).
struct ReportPrinterChoice {
    std::string printer, font;
    double fontSize = 0;  // in points; 0, or any size the reports do not print in, prints in 10
    // Why the reports print in another size than the settings name; empty when they print in it.
    std::string fontSizeNote;
};

// The print switches and pattern of the settings, started over by the reset (the settings
// reader sets them again).
struct PrintSettings {
    std::string gprintdate, gprintheader, gprintreverse, gprintcover, gonecopyperplayer;
    std::string gbreakupbybank = " ";
    std::string gpattern;
};

// Whether the last print run failed and its first problem, in the system's words, started over by
// the reset.
struct PrintOutcome {
    int16_t gprintfailed = 0;
    // The About box shows it as "Print Error"; only the reset sets it (a failed run's reason is
    // gprintproblem), so it reads 0 there, as it always has.
    int16_t gprinterror = 0;
    std::string gprintproblem;
    std::vector<std::string> gprintunwritten;  // the files the last run could not write, in run order
    // The report font the printer does not have, and the face it printed in instead; empty when
    // the reports printed in the font named.
    std::string gprintfontnote;
    // The names the CSV files could not write as they are (CodePageNote); empty when none.
    std::string gprintcsvnote;
    // Print runs started in this sitting: a report dialog that closes with the count where it was
    // printed nothing, whatever an earlier dialog's run left in the fields above.
    int gprintruns = 0;
    // What the run's saves of its files found of an earlier save that was cut off, until the status
    // line of the print tells it.
    InPlaceNotes finishNotes;
    // What the run's failed writes of its files said to do beyond their words (the folder of a full
    // disk, whose contents are to be looked at): joined with the refused files' commands when told.
    WriteAdvice writeAdvice;
};

// The reports-reload flag, kept by the reset.
struct ReportsReload {
    int16_t greportsreload = 0;
};

}  // namespace tlx
