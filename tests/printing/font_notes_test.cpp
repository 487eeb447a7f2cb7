// The notes under the report font and size: the font's notes as sentences, then the size bank
// pages print at when their rows leave no room for the size chosen.
#include "printing/font_notes.h"

#include <gtest/gtest.h>

namespace tlx {
namespace {

TEST(FontNotesTest, TellsWhatThePagesPrintInstead) {
    const std::string noBold = "the font Ornate has no bold face: headings print in a bold drawn from it";
    const struct {
        std::vector<std::string> notes;
        const char* size;
        double ink;  // a face's glyphs, per point; bank rows leave room for 9.8 points at 1.0, 8.16 at 1.2
        const char* told;
    } cases[] = {
        {{}, "9", 1.0, ""},
        // Within a twentieth of a point of the room: as chosen.
        {{}, "9.8", 1.0, ""},
        {{},
         "10",
         1.0,
         "Bank pages print at most 9.8 points in this font: their lines are too close for 10."},
        // The size as the teacher typed it.
        {{},
         "10.50",
         1.2,
         "Bank pages print at most 8.1 points in this font: their lines are too close for 10.50."},
        {{"", noBold}, "8", 1.2, "The font Ornate has no bold face: headings print in a bold drawn from it."},
        // A size that is none prints at 10 points, and the note says so in those.
        {{"the settings file's FONTSIZE=abc is no size", "", noBold},
         "abc",
         1.2,
         "The settings file's FONTSIZE=abc is no size. The font Ornate has no bold face: headings print in a "
         "bold drawn from it. Bank pages print at most 8.1 points in this font: their lines are too close "
         "for 10."},
    };
    for (const auto& c : cases) EXPECT_EQ(ReportFontNote(c.notes, c.size, c.ink), c.told) << c.size;
}

}  // namespace
}  // namespace tlx
