// The options dialog's controls that the settings reader sets, as plain data: the Qt dialog binds
// its widgets to these fields, so the reader works the same with or without a window.
#pragma once

#include <string>
#include <vector>

namespace tlx {

struct OptionsModel {
    int Check1 = 0;                     // "Print Date and Time on Reports": 0 clear, 1 ticked
    int Gcompflagx = 0;                 // "Competitive Mode": 0 or 1
    std::string CompQtr;                // first competitive quarter, one decimal, or empty
    bool Option1 = false;               // "One per Player" (false does not select "One per Bank")
    std::vector<std::string> PrnCombo;  // printer names
};

}  // namespace tlx
