// The developer sheet as a comma-separated file: cells are read back when the sheet is opened and
// the whole grid is written on save.
#include "platform/developer_sheet.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <vector>

#include "platform/profile_file.h"
#include "platform/program_info.h"

namespace tlx {

namespace {

// Rows 1..kMaxRows and columns 1..kMaxCols, both ends included; Cell drops any write outside them,
// so the constructor keeps only the part of an over-large file that fits.
bool InBounds(int row, int col) {
    return row >= 1 && row <= DeveloperSheet::kMaxRows && col >= 1 && col <= DeveloperSheet::kMaxCols;
}

// Text with no comma, quote or line break goes out as it is; otherwise it is wrapped in quotes
// with each quote doubled, so a"b,c becomes "a""b,c", which ParseCsv reads back as the same text.
std::string Quote(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char ch : text) {
        if (ch == '"') out += '"';
        out += ch;
    }
    out += '"';
    return out;
}

// Splits comma-separated text into rows of fields; quoted fields may hold commas, quotes
// (doubled) and line breaks.
std::vector<std::vector<std::string>> ParseCsv(const std::string& bytes) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;
    // Tells whether the current line has taken any byte yet, so a last line without a line break
    // still counts while a file ending in a break gets no extra empty row.
    bool any = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char ch = bytes[i];
        any = true;
        if (quoted) {
            if (ch == '"') {
                // Inside quotes a doubled quote is one literal quote and a lone quote ends the
                // quoted part; bytes after it still join the same field.
                if (i + 1 < bytes.size() && bytes[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += ch;
            }
        } else if (ch == '"') {
            quoted = true;
        } else if (ch == ',') {
            row.push_back(std::move(field));
            field.clear();
        } else if (ch == '\r' || ch == '\n') {
            // CR LF counts as one break, so the CR LF lines that Save writes read back with no
            // empty rows between them; a blank line becomes a row of one empty field.
            if (ch == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            row.push_back(std::move(field));
            field.clear();
            rows.push_back(std::move(row));
            row.clear();
            any = false;
        } else {
            field += ch;
        }
    }
    if (any) {
        row.push_back(std::move(field));
        rows.push_back(std::move(row));
    }
    return rows;
}

template <typename T>
std::string ShortestText(T value) {
    // NaN and the infinities get fixed words; a finite value goes through to_chars with no format,
    // which gives the shortest text that parses back to exactly the same value, such as 0.1 as
    // "0.1".
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

}  // namespace

std::string DeveloperSheet::DefaultPath() {
    return (std::filesystem::path(ProgramFolder()) / "DEVSHEET.CSV").string();
}

DeveloperSheet::DeveloperSheet(std::string path) : path_(std::move(path)) {
    std::string bytes;
    // A missing or unreadable file leaves the sheet empty, with the path still kept for Save.
    if (!ReadFileContents(PlaceGameFile(path_), &bytes)) return;
    const auto rows = ParseCsv(bytes);
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            // Parsed rows and fields count from 0 and cells from 1, so the file's first field is
            // cell (1,1); empty fields are skipped, keeping cells_ free of empty text.
            if (!rows[r][c].empty()) Cell(static_cast<int>(r) + 1, static_cast<int>(c) + 1, rows[r][c]);
        }
    }
}

void DeveloperSheet::Cell(int row, int col, const std::string& text) {
    if (!InBounds(row, col)) return;
    // Empty text removes the cell, so cells_ never holds an empty string and only cells with text
    // widen the grid Save writes.
    if (text.empty()) {
        cells_.erase({row, col});
    } else {
        cells_[{row, col}] = text;
    }
}

void DeveloperSheet::Cell(int row, int col, double value) {
    Cell(row, col, ShortestText(value));
}

void DeveloperSheet::Cell(int row, int col, Single value) {
    Cell(row, col, ShortestText(value.f()));
}

std::string DeveloperSheet::CellText(int row, int col) const {
    auto it = cells_.find({row, col});
    return it == cells_.end() ? std::string() : it->second;
}

bool DeveloperSheet::Save() const {
    // The grid runs from (1,1) to the largest row and largest column of any set cell: one cell at
    // (3,2) gives three lines of two fields, the first two just a comma. An empty sheet writes an
    // empty file.
    int rows = 0, cols = 0;
    for (const auto& [key, text] : cells_) {
        rows = std::max(rows, key.first);
        cols = std::max(cols, key.second);
    }
    std::string out;
    // The map orders keys by row, then column, as the loops below do, so one forward iterator
    // meets each set cell just when its position comes up.
    auto it = cells_.begin();
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            if (c > 1) out += ',';
            if (it != cells_.end() && it->first == std::make_pair(r, c)) {
                out += Quote(it->second);
                ++it;
            }
        }
        out += "\r\n";
    }
    return ReplaceFileContents(PlaceGameFile(path_), out);
}

std::string DumpNumber(double value, const std::string& pattern) {
    const auto point = pattern.find('.');
    // "000.00000" has its point at 3, giving 3 integer digits and 5 decimals; a pattern with no
    // point gives its length in digits and no decimals.
    const int intDigits = static_cast<int>(point == std::string::npos ? pattern.size() : point);
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(pattern.size() - point - 1);
    if (!std::isfinite(value)) return ShortestText(value);
    // With the point whatever the C library's locale.
    char buf[512];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed, decimals);
    if (res.ec != std::errc{}) return ShortestText(value);
    std::string digits(buf, res.ptr);
    const auto dot = digits.find('.');
    const int have = static_cast<int>(dot == std::string::npos ? digits.size() : dot);
    // 1.25 with "000.00000" formats as "1.25000", with one integer digit, so two zeros go in
    // front: "001.25000". More digits than the pattern asks for are kept.
    if (have < intDigits) digits.insert(0, static_cast<size_t>(intDigits - have), '0');
    // A value that rounds to zero shows no sign.
    bool zero = digits.find_first_not_of("0.") == std::string::npos;
    return (value < 0 && !zero ? "-" : "") + digits;
}

}  // namespace tlx
