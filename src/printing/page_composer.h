// The page composer stands between the report pages and the printer. It holds a sheet's texts and
// rules until the sheet is complete, then composes it in stages and draws it:
// - the size search chooses the size the sheet prints at: the largest its rows leave room for at
//   which no text prints lower, nor any figure narrower, than at a smaller chosen size; a text that
//   cannot be condensed enough makes the whole sheet smaller (size_search.h);
// - each row is condensed so that no text runs into its neighbour or past the printable edge
//   (row_condensing.h);
// - the sheet keeps its tables whole: its figures keep one size and a column of figures one
//   narrowing, the labels of a table keep one size, a column of figures that fits only narrowed
//   where the page put it moves into free room beside it when that leaves it wider, the headings
//   of columns too narrow for them print smaller alone, and a label gives way to a rule beside it
//   that is not its own (composed_sheet.h);
// - the rules of a row move together off the glyphs they would strike, and neighbouring rules are
//   kept apart (rule_placement.h).
#pragma once

#include <string>
#include <vector>

#include "printing/print_device.h"
#include "printing/sheet_item.h"

namespace tlx {

class PageComposer : public PrintDevice {
  public:
    explicit PageComposer(PrintDevice& target) : target_(target) {}

    std::string DeviceName() const override { return target_.DeviceName(); }
    void BeginDocument() override;
    void SetJobTitle(const std::string& title) override { target_.SetJobTitle(title); }
    void NewPage() override;
    void EndDocument() override;
    void EndDocumentLater() override;
    std::vector<std::string> FinishDocuments() override { return target_.FinishDocuments(); }
    InPlaceNotes TakeFoundNotes() override { return target_.TakeFoundNotes(); }
    WriteAdvice TakeWriteAdvice() override { return target_.TakeWriteAdvice(); }
    void AbortDocument() override;
    double PageWidth() const override { return target_.PageWidth(); }
    double PageHeight() const override { return target_.PageHeight(); }
    void SetFont(const PrintFont& font) override;
    PrintFont Font() const override { return font_; }
    double TextWidth(const std::string& text) override { return target_.TextWidth(text); }
    void DrawText(double x, double y, const std::string& text) override;
    void DrawScaledText(double x, double y, const std::string& text, double xScale, double yScale) override;
    void PlaceText(double x, double y, const std::string& text, const TextPlacement& placement) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;
    void PumpEvents() override { target_.PumpEvents(); }
    std::string Error() const override { return target_.Error(); }

  private:
    // Holds a text of the sheet in the current font, to be composed with its row.
    SheetItem& HoldText(double x, double y, const std::string& text);
    // Composes the sheet held so far and draws it on the target: gathers its texts, chooses its
    // size, narrows and moves what collides, places its rules and writes it.
    void Flush();
    // Draws the composed sheet on the target and lets it go.
    void WriteSheet();
    void SetTargetFont(const PrintFont& font);

    PrintDevice& target_;
    PrintFont font_;
    std::vector<SheetItem> items_;
};

}  // namespace tlx
