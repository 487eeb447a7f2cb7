// Lines of the comma-separated file of a bank, their code page, and the file's write, which leaves
// it whole, old or new.
#include "printing/csv_export.h"

#include <algorithm>

#include "filesafety/report_files.h"
#include "platform/text_encoding.h"
#include "printing/pdf_naming.h"

namespace tlx {

namespace {

// A field's text inside its quotes: a quote in it is doubled, so that a spreadsheet reads the
// field whole instead of ending it there. A text the code page cannot hold whole goes to changed.
std::string QuotedField(const std::string& text, std::vector<std::string>* changed) {
    std::string out, coded;
    if (!ToWindows1252(text, &coded, nullptr) && changed &&
        std::find(changed->begin(), changed->end(), text) == changed->end())
        changed->push_back(text);
    for (char c : coded) {
        if (c == '"') out += '"';
        out += c;
    }
    return out;
}

}  // namespace

std::string BankExportText(const ExportGrids& grids, int b, std::vector<std::string>* changed) {
    std::string out;
    for (int p = 1; p <= 18; ++p) {
        for (int c = 1; c <= 400; ++c) {
            const std::string& label = grids.gexporthead(p, c);
            if (label.empty()) continue;
            out += "\"\xA0";
            out += QuotedField(label, changed);
            out += "\",\"";
            out += QuotedField(grids.gexportcell(p, c, b), changed);
            out += "\"\r\n";
        }
    }
    return out;
}

std::string CodePageNote(const std::vector<std::string>& names, const std::vector<std::string>& changed) {
    std::string said;
    std::vector<std::string> told;
    for (const std::string& name : names) {
        if (name.empty() || std::find(told.begin(), told.end(), name) != told.end()) continue;
        const bool written = std::any_of(changed.begin(), changed.end(), [&](const std::string& field) {
            return field.find(name) != std::string::npos;
        });
        std::string coded;
        if (!written || ToWindows1252(name, &coded, nullptr)) continue;
        told.push_back(name);
        // The line is UTF-8: the name as a spreadsheet shows the file's bytes, with the letters the
        // code page kept as typed.
        said += (said.empty() ? "" : ", ") + ("\"" + name + "\" as \"" + Windows1252ToUtf8(coded) + "\"");
    }
    if (said.empty()) return "";
    return "the CSV files write " + said +
           ": the Windows-1252 code page they are written in lacks letters of " +
           (told.size() == 1 ? "that name" : "those names");
}

bool WriteBankExportFile(const ExportGrids& grids, const ReportFileNaming& naming, int b, std::string* error,
                         std::vector<std::string>* changed, InPlaceNotes* found, WriteAdvice* advice) {
    const std::string path = BankCsvFileName(naming, b);
    std::string reason;
    WriteAdvice said;
    if (WriteReportFile(path, BankExportText(grids, b, changed), &reason, &said, found)) return true;
    if (error) *error = "Could not write " + path + (reason.empty() ? "" : ": " + reason);
    if (advice) advice->Add(said);
    return false;
}

}  // namespace tlx
