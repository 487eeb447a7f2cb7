// The recording print device of the tests.
#include "printing/recording_device.h"

#include <utility>

namespace tlx {

// Counts characters by skipping UTF-8 continuation bytes (10xxxxxx), so the three-byte em dash
// counts as one; TextWidth multiplies this count by charWidth_.
int Utf8Length(const std::string& text) {
    int n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

RecordingDevice::RecordingDevice(std::string name, double width, double height, double charWidth)
    : name_(std::move(name)), width_(width), height_(height), charWidth_(charWidth) {}

// begins counts every call; starting over discards whatever a document begun but never ended had
// drawn.
void RecordingDevice::BeginDocument() {
    ++begins;
    current = Document{};
    open = true;
}

// The first drawing marks sheet 1 as used, so a document that draws nothing ends with 0 sheets,
// while a NewPage before any drawing leaves 2.
void RecordingDevice::Touch() {
    if (current.sheets == 0) current.sheets = 1;
}

void RecordingDevice::NewPage() {
    Touch();
    ++current.sheets;
}

void RecordingDevice::EndDocument() {
    documents.push_back(current);
    current = Document{};
    open = false;
}

// An aborted document is still recorded in documents, only flagged.
void RecordingDevice::AbortDocument() {
    current.aborted = true;
    EndDocument();
}

double RecordingDevice::TextWidth(const std::string& text) {
    return Utf8Length(text) * charWidth_;
}

FontExtents RecordingDevice::Extents() {
    // Device units per point: with the default height, 7000 / 756 ≈ 9.26, so a 10-point baseline
    // lies 0.89 × 10 × 9.26 ≈ 82 units below y.
    const double point = height_ / kLayoutHeightPoints;
    return {kAscent * font_.size * point, kInkAbove * font_.size * point, kInkBelow * font_.size * point,
            point};
}

FontExtents RecordingDevice::TextInk(const std::string& text) {
    FontExtents e = Extents();
    // A text with none of these characters only dips the short depth of digits and capitals below
    // the baseline.
    if (text.find_first_of("(),;gjpqyQ_|[]{}") == std::string::npos)
        e.inkBelow = kDigitBelow * font_.size * e.unitsPerPoint;
    return e;
}

void RecordingDevice::DrawText(double x, double y, const std::string& text) {
    DrawScaledText(x, y, text, 1, 1);
}

void RecordingDevice::DrawScaledText(double x, double y, const std::string& text, double xScale,
                                     double yScale) {
    Touch();
    const FontExtents ink = TextInk(text);
    const double baseline = y + ink.ascent;
    // A column is width/8 and a row height/70, so with the defaults x = 250 gives column 2.5; the
    // placement from NoteText is taken and reset, so it belongs to this text alone.
    current.texts.push_back({current.sheets, x, y, x / (width_ / 8), y / (height_ / 70), text, font_, xScale,
                             yScale, TextWidth(text) * xScale, baseline - yScale * ink.inkAbove,
                             baseline + yScale * ink.inkBelow, std::exchange(placement_, {})});
}

void RecordingDevice::DrawLine(double x1, double y1, double x2, double y2) {
    Touch();
    current.lines.push_back(
        {current.sheets, x1, y1, x2, y2, x1 / (width_ / 8), x2 / (width_ / 8), y1 / (height_ / 70)});
}

std::vector<RecordingDevice::Text> RecordingDevice::AllTexts() const {
    // Ended documents come first, then the current one, whether or not it is open.
    std::vector<Text> all;
    for (const Document& d : documents) all.insert(all.end(), d.texts.begin(), d.texts.end());
    all.insert(all.end(), current.texts.begin(), current.texts.end());
    return all;
}

}  // namespace tlx
