// The decisions' parts of the open game: the decision-file image and the decision form's table of
// rows, the form's editing state, and what the decision-file reader found wrong.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "decisions/decision_row.h"
#include "filesafety/in_place_copy.h"
#include "filesafety/in_place_finish.h"
#include "filesafety/write_advice.h"
#include "state/bounded_array.h"
#include "state/single.h"

namespace tlx {

constexpr int kDecisionValues = 19200;  // values of the decision-file image

// The decision image and the decision form's table, kept by the reset; only the rows' value texts
// (the boxes' contents) are emptied.
struct DecisionTable {
    int16_t gdecyear = 0, gdecquarter = 0;
    int16_t gdecrowcount = 0;  // rows built, 112
    int16_t gdecrow = 0;       // the builder's row, one past the last row after a build
    int16_t gprimeraterow = 0, ghighraterow = 0, gmediumraterow = 0, gconsumerraterow = 0,
            grealestateraterow = 0, gfuturesboughtrow = 0, gfuturessoldrow = 0;
    std::string gdecfile;
    Array1<Single, 0, kDecisionValues - 1> gdecbuf;  // the decision-file image, value 0 first
    Array1<DecisionRow, 1, 255> gdecrows;

    void ClearValueTexts() {
        for (int r = gdecrows.lo; r <= gdecrows.hi; ++r) gdecrows(r).ValueText.clear();
    }
};

// The decision form's editing state, started over by the reset: the bank in the form, the year
// lock, and the loan-rate and money-market limits of the shown quarter, in percent.
struct DecisionEditState {
    int16_t gdecbank = 0;
    int16_t gdecyearlock = 0;
    Single gprimeratemin, gprimeratemax, ghighratemin, ghighratemax, gmediumratemin, gmediumratemax,
        grealestateratemin, grealestateratemax, gconsumerratemin, gconsumerratemax, gmoneymarketmin;
};

// What the decision-file reader found wrong, started over by the reset.
// How the last read of the decision file went: a file that is missing holds no history the form
// could have shown; one that is there but could not be read holds one it must not write over; one
// cut short (fewer bytes than a whole file) lost the decisions after its last byte.
enum class DecisionFileRead { Read, Missing, Unreadable, Short };

struct DecisionStatus {
    std::string gdecstatus;
    DecisionFileRead gdecread = DecisionFileRead::Read;
    uint64_t gdecbytes = 0;  // the size of the file read, for one cut short or too long
    // What a failed save's reason in gdecstatus says to do: the command it names is said after
    // every other note of the message that tells the failure. Each read or save starts it over.
    WriteAdvice gdecwriteadvice;
    // What the saves of the decision file found of an earlier save that was cut off, until the
    // status line of the command that saved tells it.
    InPlaceNotes finishNotes;
    // The folder the last read reached the file in (as the file layer held it), where it reached
    // one: a save that reaches another folder at that path finds a file the form never read.
    std::optional<FileIdentity> gdecfolder;
};

}  // namespace tlx
