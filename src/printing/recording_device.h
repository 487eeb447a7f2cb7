// A print device for tests: records every text, line and sheet with its position, in device
// units and in the page grid, and measures every character with the same fixed width.
#pragma once

#include <string>
#include <vector>

#include "printing/print_device.h"

namespace tlx {

class RecordingDevice : public PrintDevice {
  public:
    struct Text {
        int sheet;        // 1 for the first sheet of the document
        double x, y;      // device units
        double col, row;  // the same in column units and rows
        std::string text;
        PrintFont font;
        double xScale = 1, yScale = 1;  // as DrawScaledText drew it
        // Width on the sheet: the text's width in its font, scaled.
        double width = 0;
        // The ink of the text as drawn, in device units: from top to bottom.
        double inkTop = 0, inkBottom = 0;
        // How the page placed it, as the composer told (NoteText).
        TextPlacement placement = {};
    };
    struct Line {
        int sheet;
        double x1, y1, x2, y2;
        double col1, col2, row;  // column units and row of y1
    };
    struct Document {
        int sheets = 0;  // 0 when nothing was drawn
        bool aborted = false;
        std::string title;  // as SetJobTitle gave it
        std::vector<Text> texts;
        std::vector<Line> lines;
    };

    // Defaults: 800 by 7000 units, so a column unit is 100 units and a row 100 units; every
    // character is 10 units (0.1 column units) wide. Up and down, the height is that of a Letter
    // sheet's printable area (756 points); a font reaches kInkAbove of its size above the baseline
    // and kInkBelow below it (digits and capitals kDigitBelow), its baseline kAscent below the top.
    explicit RecordingDevice(std::string name = "Recorder", double width = 800, double height = 7000,
                             double charWidth = 10);

    std::string DeviceName() const override { return name_; }
    void BeginDocument() override;
    void SetJobTitle(const std::string& title) override { current.title = title; }
    void NewPage() override;
    void EndDocument() override;
    void AbortDocument() override;
    double PageWidth() const override { return width_; }
    double PageHeight() const override { return height_; }
    void SetFont(const PrintFont& font) override { font_ = font; }
    PrintFont Font() const override { return font_; }
    double TextWidth(const std::string& text) override;
    FontExtents Extents() override;
    FontExtents TextInk(const std::string& text) override;
    static constexpr double kAscent = 0.89, kInkAbove = 0.73, kInkBelow = 0.22, kDigitBelow = 0.02;
    void DrawText(double x, double y, const std::string& text) override;
    void DrawScaledText(double x, double y, const std::string& text, double xScale, double yScale) override;
    void NoteText(const TextPlacement& placement) override { placement_ = placement; }
    void DrawLine(double x1, double y1, double x2, double y2) override;
    void PumpEvents() override { ++pumps; }
    std::string Error() const override { return error; }

    void SetDeviceName(const std::string& name) { name_ = name; }

    // Every ended document, in order; a document that drew nothing counts with 0 sheets.
    std::vector<Document> documents;
    // The document being drawn (after BeginDocument, before EndDocument).
    Document current;
    bool open = false;
    int begins = 0;
    int pumps = 0;
    std::string error;  // what Error reports, set by a test

    // All texts of all ended documents and the current one, in order.
    std::vector<Text> AllTexts() const;

  private:
    TextPlacement placement_;  // of the text drawn next
    void Touch();
    std::string name_;
    double width_, height_, charWidth_;
    PrintFont font_;
};

// Characters of a UTF-8 text (an em dash is one character).
int Utf8Length(const std::string& text);

}  // namespace tlx
