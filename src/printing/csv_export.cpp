// Lines of the comma-separated file of a bank, their code page, and the file's atomic write.
#include "printing/csv_export.h"

#include "platform/profile_file.h"
#include "printing/pdf_naming.h"

namespace tlx {

namespace {

// The Windows-1252 byte of a code point, '?' where the code page has none (the five unassigned
// bytes stand for no character).
char ByteOf(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    if (cp > 0xFF)
        for (unsigned b = 0x80; b <= 0x9F; ++b)
            if (Windows1252CodePoint(static_cast<unsigned char>(b)) == cp) return static_cast<char>(b);
    return '?';
}

}  // namespace

std::string ToWindows1252(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        int extra = c < 0x80             ? 0
                    : (c & 0xE0) == 0xC0 ? 1
                    : (c & 0xF0) == 0xE0 ? 2
                    : (c & 0xF8) == 0xF0 ? 3
                                         : -1;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < utf8.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (cc & 0x3F);
        }
        if (ok && ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000)))
            ok = false;  // an over-long form is no character
        if (!ok) {
            out += '?';
            ++i;
            continue;
        }
        out += ByteOf(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

namespace {

// A field's text inside its quotes: a quote in it is doubled, so that a spreadsheet reads the
// field whole instead of ending it there.
std::string QuotedField(const std::string& text) {
    std::string out;
    for (char c : ToWindows1252(text)) {
        if (c == '"') out += '"';
        out += c;
    }
    return out;
}

}  // namespace

std::string BankExportText(const ExportGrids& grids, int b) {
    std::string out;
    for (int p = 1; p <= 18; ++p) {
        for (int c = 1; c <= 400; ++c) {
            const std::string& label = grids.gexporthead(p, c);
            if (label.empty()) continue;
            out += "\"\xA0";
            out += QuotedField(label);
            out += "\",\"";
            out += QuotedField(grids.gexportcell(p, c, b));
            out += "\"\r\n";
        }
    }
    return out;
}

bool WriteBankExportFile(const ExportGrids& grids, const ReportFileNaming& naming, int b,
                         std::string* error) {
    const std::string path = BankCsvFileName(naming, b);
    std::string reason;
    if (ReplaceFileContents(path, BankExportText(grids, b), &reason)) return true;
    if (error) *error = "Could not write " + path + (reason.empty() ? "" : ": " + reason);
    return false;
}

}  // namespace tlx
