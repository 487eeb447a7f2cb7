// Lines of the comma-separated file of a bank, their code page, and the file's atomic write.
#include "printing/csv_export.h"

#include "platform/file_replace.h"
#include "platform/text_encoding.h"
#include "printing/pdf_naming.h"

namespace tlx {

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
