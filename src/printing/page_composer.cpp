// The page composer as a print device: it holds a sheet's texts and rules and, when the sheet is
// complete, composes it in stages and draws it on the target.
#include "printing/page_composer.h"

#include <cmath>

#include "printing/composed_sheet.h"
#include "printing/row_condensing.h"
#include "printing/rule_placement.h"

namespace tlx {

// Drops any texts held from an earlier document before starting.
void PageComposer::BeginDocument() {
    items_.clear();
    target_.BeginDocument();
}

// Flushing first draws the held sheet on the page it belongs to before the target moves to the
// next one.
void PageComposer::NewPage() {
    Flush();
    target_.NewPage();
}

void PageComposer::EndDocument() {
    Flush();
    target_.EndDocument();
}

void PageComposer::EndDocumentLater() {
    Flush();
    target_.EndDocumentLater();
}

// Held texts are discarded without being composed.
void PageComposer::AbortDocument() {
    items_.clear();
    target_.AbortDocument();
}

// The font is remembered for the texts held next and set on the target too, so that TextWidth
// measures in it.
void PageComposer::SetFont(const PrintFont& font) {
    font_ = font;
    target_.SetFont(font);
}

void PageComposer::DrawText(double x, double y, const std::string& text) {
    // A plain text is held as a placement that starts at x with its measured width and is not a
    // number.
    PlaceText(x, y, text, TextPlacement{x, target_.TextWidth(text), false});
}

// A scaled text keeps its scales and is marked fixed.
void PageComposer::DrawScaledText(double x, double y, const std::string& text, double xScale, double yScale) {
    SheetItem& it = HoldText(x, y, text);
    it.xScale = xScale;
    it.yScale = yScale;
    it.fixed = true;
}

void PageComposer::PlaceText(double x, double y, const std::string& text, const TextPlacement& placement) {
    SheetItem& it = HoldText(x, y, text);
    it.placement = placement;
    it.figure = IsFigure(placement.number, text);
    // These measures come from the target's current font, which SetFont has made the held font.
    it.blank = target_.TextWidth(" ");
    it.fontInk = target_.Extents();
    it.ink = target_.TextInk(text);
}

SheetItem& PageComposer::HoldText(double x, double y, const std::string& text) {
    // The reference stays valid only until the next text or rule is held.
    SheetItem& it = items_.emplace_back();
    it.x = x;
    it.y = y;
    it.text = text;
    it.figure = IsFigure(false, text);
    it.font = font_;
    return it;
}

void PageComposer::DrawLine(double x1, double y1, double x2, double y2) {
    SheetItem it;
    it.line = true;
    it.x = x1;
    it.y = y1;
    it.x2 = x2;
    it.y2 = y2;
    items_.push_back(std::move(it));
}

void PageComposer::SetTargetFont(const PrintFont& font) {
    if (!(target_.Font() == font)) target_.SetFont(font);
}

void PageComposer::Flush() {
    // With nothing held there is no sheet to compose, so a page with no texts adds nothing.
    if (items_.empty()) return;
    ComposedSheet sheet(items_, target_.PageWidth());
    const double scale = sheet.Settle();
    sheet.Apply(scale);
    // Rules are kept apart where they finally lie: moving a row of rules off the glyphs can bring
    // it beside another.
    PlaceRules(items_, sheet.Texts(), sheet.FirstStrokes());
    SeparateRules(items_, sheet.Rules(), sheet.Texts(), sheet.FirstStrokes(), scale);
    WriteSheet();
}

void PageComposer::WriteSheet() {
    for (const SheetItem& it : items_) {
        if (it.line) {
            target_.DrawLine(it.x, it.y, it.x2, it.y2);
            continue;
        }
        SetTargetFont(it.font);
        target_.NoteText(it.placement);
        // Texts at unit scale are drawn plain; all others are drawn scaled.
        if (it.xScale == 1 && it.yScale == 1)
            target_.DrawText(it.x, it.y, it.text);
        else
            target_.DrawScaledText(it.x, it.y, it.text, it.xScale, it.yScale);
    }
    items_.clear();
    SetTargetFont(font_);
}

}  // namespace tlx
