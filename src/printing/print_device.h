// The printer as the report pages' primitives see it: page size, font, text width, text, lines,
// new sheet and end of document. The Qt printer and the recording device of the tests implement it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "filesafety/in_place_finish.h"
#include "filesafety/write_advice.h"

namespace tlx {

// How a text is aligned on its anchor: by its left edge (a row's label), its centre or its right
// end (a column's heading, a title).
enum class TextAlign { Left, Centre, Right };

// What a page knows about a text it places, for a device that lays a whole page out before it
// draws: the position the text is aligned on (its left edge, its right end, its centre or its
// decimal point) and how, its width in the current font, whether it is a formatted value, and
// whether it stands on its own (the page's header and title), sharing its size with no other text.
struct TextPlacement {
    double anchor = 0;
    double width = 0;
    bool number = false;
    TextAlign align = TextAlign::Left;
    bool standalone = false;
};

// The sheet the pages are drawn for, in points: Letter paper's printable area with quarter-inch
// margins (8 by 10.5 inches). A device spreads it over its own page.
inline constexpr double kLayoutWidthPoints = 8.0 * 72;
inline constexpr double kLayoutHeightPoints = 10.5 * 72;

struct PrintFont {
    std::string name;
    double size = 10;  // points
    bool bold = false, italic = false, underline = false;

    bool operator==(const PrintFont&) const = default;
};

// The vertical measures of the current font, in device units: from the top of a text to its
// baseline, how far the font's tallest and deepest glyphs reach above and below the baseline, and
// how many device units make a point. All 0 when the device cannot tell.
struct FontExtents {
    double ascent = 0, inkAbove = 0, inkBelow = 0, unitsPerPoint = 0;
};

class PrintDevice {
  public:
    virtual ~PrintDevice() = default;

    // Name of the printer that the next document goes to.
    virtual std::string DeviceName() const = 0;
    // Starts a job on that printer. The document itself opens with the first drawing, so a job
    // that draws nothing leaves no sheet and no file behind.
    virtual void BeginDocument() = 0;
    // The title the printer's queue shows for the job begun last; given before its first sheet.
    virtual void SetJobTitle(const std::string& title) { (void)title; }
    // A new sheet.
    virtual void NewPage() = 0;
    // Ends the job (nothing happens when nothing was drawn); the job is written out by the time
    // this returns, and Error tells how it went.
    virtual void EndDocument() = 0;
    // Ends the job, which the device may go on writing out while the caller lays out the next one
    // (a PDF file takes longer to write than its pages take to lay out). How it went is told by
    // FinishDocuments. A device that writes as it draws ends the job at once.
    virtual void EndDocumentLater() {
        EndDocument();
        ended_.push_back(Error());
    }
    // Waits until every job ended with EndDocumentLater is written out, and tells for each, in the
    // order they were ended, what went wrong (empty when nothing did).
    virtual std::vector<std::string> FinishDocuments() { return std::exchange(ended_, {}); }
    // What the writes of the files of the jobs written out so far found of earlier writes of them
    // that were cut off, for the print's status line; taken once.
    virtual InPlaceNotes TakeFoundNotes() { return {}; }
    // What the failed writes of those files said to do beyond their words (a full disk's folder);
    // taken once.
    virtual WriteAdvice TakeWriteAdvice() { return {}; }
    // Ends a job that stopped part way: what it drew is dropped where the device can drop it, so
    // that a file the job would have replaced stays as it was.
    virtual void AbortDocument() { EndDocument(); }
    // Printable width and height in the device's own units.
    virtual double PageWidth() const = 0;
    virtual double PageHeight() const = 0;

    virtual void SetFont(const PrintFont& font) = 0;
    virtual PrintFont Font() const = 0;
    // Width of the text in the current font, in device units.
    virtual double TextWidth(const std::string& text) = 0;
    virtual FontExtents Extents() { return {}; }
    // How far the glyphs of this text reach above and below the baseline in the current font
    // (device units): digits stand on the baseline, a bracket or a "g" reaches below it.
    virtual FontExtents TextInk(const std::string& text) {
        (void)text;
        return Extents();
    }
    // Draws the text with its top-left corner at (x, y) of the printable area.
    virtual void DrawText(double x, double y, const std::string& text) = 0;
    // The same text with its glyphs scaled by xScale across and by yScale up and down about its
    // baseline, so that it takes xScale times its width; the top of a full-size text is at y.
    virtual void DrawScaledText(double x, double y, const std::string& text, double xScale,
                                double yScale) = 0;
    // DrawText, told where the text is aligned; a device that composes pages may condense it.
    virtual void PlaceText(double x, double y, const std::string& text, const TextPlacement&) {
        DrawText(x, y, text);
    }
    virtual void DrawLine(double x1, double y1, double x2, double y2) = 0;
    // How the page placed the text drawn next on a composed sheet (its alignment, whether it is a
    // value, whether it stands on its own); a device that checks the layout keeps it.
    virtual void NoteText(const TextPlacement& placement) { (void)placement; }

    // Lets the window system handle pending events, user input excluded.
    virtual void PumpEvents() {}
    // What went wrong in the last job (a file that could not be written, a printer that refused
    // it); empty when nothing did.
    virtual std::string Error() const { return {}; }
    // A font asked for that the device does not have, and the face it draws instead; empty when it
    // has every font it was asked for.
    virtual std::string FontNote() const { return {}; }

  private:
    std::vector<std::string> ended_;
};

}  // namespace tlx
