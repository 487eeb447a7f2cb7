// What the teacher is told under the report font and size chosen: what the reports print in
// instead of what was chosen, and why.
#pragma once

#include <string>
#include <vector>

namespace tlx {

// One text: the notes on the font chosen (each a clause, empty when there is nothing to say: the
// stored size the reports cannot print in, a face this machine lacks, a face without bold), each
// made a sentence, then, when the rows of a bank page leave no room for the size chosen (sizeText,
// as the settings file holds it) in a face whose glyphs, regular and bold, reach inkPerPoint of the
// size from the top of the tallest to the bottom of the deepest, the size such pages print at
// instead. Empty when all is as chosen.
std::string ReportFontNote(const std::vector<std::string>& notes, const std::string& sizeText,
                           double inkPerPoint);

}  // namespace tlx
