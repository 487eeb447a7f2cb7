// The notes under the report font and size.
#include "printing/font_notes.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "messages/sentence.h"
#include "printing/print_primitives.h"
#include "printing/sheet_limits.h"

namespace tlx {

namespace {

// A number as the notes show it, in the printf format given.
std::string Shown(double value, const char* format) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The size bank pages print at in such a face, when it is less than the size chosen.
std::string SizeNote(const std::string& sizeText, double inkPerPoint) {
    const double size = ReportFontSizeOf(sizeText);
    const double largest = LargestGridRowSize(inkPerPoint);
    if (largest <= 0 || size <= largest + 0.05) return {};
    return "Bank pages print at most " + Shown(std::floor(largest * 10) / 10, "%.1f") +
           " points in this font: their lines are too close for " +
           (FontSizeOfText(sizeText) ? sizeText : Shown(size, "%g")) + ".";
}

}  // namespace

std::string ReportFontNote(const std::vector<std::string>& notes, const std::string& sizeText,
                           double inkPerPoint) {
    std::string note;
    for (std::string part : notes) {
        if (part.empty()) continue;
        note += (note.empty() ? "" : " ") + AsSentence(part) + ".";
    }
    const std::string size = SizeNote(sizeText, inkPerPoint);
    return note + (note.empty() || size.empty() ? "" : " ") + size;
}

}  // namespace tlx
