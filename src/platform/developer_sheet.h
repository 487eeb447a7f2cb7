// The developer sheet: a grid of cells that the developer dumps of the model write into, kept as a
// comma-separated file in the program folder so that a spreadsheet opens it.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "state/single.h"

namespace tlx {

class DeveloperSheet {
  public:
    // The sheet of the program folder, "DEVSHEET.CSV".
    static std::string DefaultPath();

    // Opens the sheet at path with the cells it already holds (none when the file is missing).
    explicit DeveloperSheet(std::string path);

    // Sets a cell; rows and columns count from 1, as in a spreadsheet. Cells outside the sheet's
    // bounds (rows 1..65536, columns 1..256) are ignored.
    void Cell(int row, int col, const std::string& text);
    void Cell(int row, int col, const char* text) { Cell(row, col, std::string(text)); }
    // A number, as the shortest text that reads back as the same value.
    void Cell(int row, int col, double value);
    void Cell(int row, int col, Single value);

    std::string CellText(int row, int col) const;

    // Writes the whole sheet, replacing the file as ReplaceFileContents does (a failed or killed
    // write leaves it whole, old or new); false when the write fails.
    bool Save() const;

    static constexpr int kMaxRows = 65536;
    static constexpr int kMaxCols = 256;

  private:
    std::string path_;
    std::map<std::pair<int, int>, std::string> cells_;
};

// A number in one of the dump patterns: zeros before and after the point give the least number of
// integer digits and the exact number of decimals ("000.00000" gives 001.25000, -000.50000; "00"
// gives 07). Rounds to the nearest value of that many decimals.
std::string DumpNumber(double value, const std::string& pattern);

}  // namespace tlx
