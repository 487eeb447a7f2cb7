// File names of a print run and the naming of the PDF printer's next file.
#include "printing/pdf_naming.h"

#include <algorithm>

#include "platform/number_format.h"
#include "platform/program_info.h"
#include "state/text_chars.h"

namespace tlx {

// Each '/', '\' and control byte becomes '_' and leading dots are dropped, so ".. a/b" becomes "
// a_b"; the result is then cut to 160 bytes.
std::string SafeFileNamePart(const std::string& name) {
    std::string out;
    for (unsigned char c : name) {
        if (c == '/' || c == '\\' || IsControlByte(c))
            out += '_';
        else
            out += static_cast<char>(c);
    }
    const auto first = out.find_first_not_of('.');
    out = first == std::string::npos ? std::string{} : out.substr(first);
    constexpr size_t kMaxBytes = 160;  // leaves room for the rest of the name within 255 bytes
    if (out.size() > kMaxBytes) {
        size_t cut = kMaxBytes;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
    }
    return out;
}

std::string FileNameChangeNote(const std::string& game) {
    const std::string safe = SafeFileNamePart(game);
    // An unchanged name needs no note.
    if (safe == game) return "";
    std::string changes;
    auto add = [&](const std::string& change) { changes += (changes.empty() ? "" : ", ") + change; };
    const bool control = HoldsControlByte(game);
    if (game.find('/') != std::string::npos) add("\"/\" became \"_\"");
    if (game.find('\\') != std::string::npos) add("\"\\\" became \"_\"");
    if (control) add("control characters became \"_\"");
    if (!game.empty() && game[0] == '.') add("the dots it begins with were dropped");
    // The comparison is with the length after the leading dots, so only the 160-byte cut reports
    // here; for a name made only of dots, find_first_not_of gives npos and min yields the whole
    // length.
    if (safe.size() < game.size() - std::min(game.size(), game.find_first_not_of('.')))
        add("it was cut to " + std::to_string(safe.size()) + " bytes");
    return "the report file names write the game's name as \"" + safe + "\": " + changes;
}

std::string QuarterFileText(Single quarter) {
    // The quarter is multiplied by ten before being formatted with "0-0".
    const Single tenfold = quarter * 10;
    return FormatReportNumber(tenfold, "0-0");
}

namespace {

// For example, "<program folder>/<game> Bank 2 Quarter <quarter>.csv".
std::string BankFileName(const ReportFileNaming& naming, int bank, const std::string& extension) {
    return ProgramFolder() + "/" + SafeFileNamePart(naming.game) + " Bank " + std::to_string(bank) +
           " Quarter " + QuarterFileText(naming.quarter) + extension;
}

}  // namespace

std::string BankPdfFileName(const ReportFileNaming& naming, int bank) {
    return BankFileName(naming, bank, ".pdf");
}

std::string BankCsvFileName(const ReportFileNaming& naming, int bank) {
    return BankFileName(naming, bank, ".csv");
}

std::string InstructorPdfFileName(const ReportFileNaming& naming, int group) {
    // Group 1 names pages 1 to 3; any other group names pages 4 to 7.
    const std::string pages = group == 1 ? " Instructor pp1-3 " : " Instructor pp4-7 ";
    return ProgramFolder() + "/" + SafeFileNamePart(naming.game) + pages + " Quarter " +
           QuarterFileText(naming.quarter) + ".pdf";
}

void SetPdfDriverOptions(RegistryStore& registry) {
    // Both keys are given the same ShowDlg and PdfAction values.
    for (const std::string& key : {kPdfDriverDataKey, kPdfPrinterKey}) {
        SetRegValue(registry, kPdfDriverRoot, key, "ShowDlg", "D", "2");
        SetRegValue(registry, kPdfDriverRoot, key, "PdfAction", "D", "0");
    }
}

void NameNextPdfFile(RegistryStore& registry, const std::string& name, bool yieldWhileWaiting,
                     const std::function<void()>& pump, const std::function<void(int ms)>& pause) {
    // The wait lasts up to 60 rounds of one second while a name set earlier has not yet been
    // taken; after that, the new name overwrites it regardless.
    for (int i = 0; i < 60; ++i) {
        RegValue waiting;
        if (GetRegValue(registry, kPdfDriverRoot, kPdfOutputKey, kPdfOutputValue, "S", std::string{},
                        waiting) == kRegNotFound)
            break;
        // Events are pumped only when the caller asked to yield.
        if (yieldWhileWaiting && pump) pump();
        if (pause) pause(1000);
    }
    SetRegValue(registry, kPdfDriverRoot, kPdfOutputKey, kPdfOutputValue, "S", name);
}

// Returns empty when no name is set; taking a name deletes the value, which ends the wait in
// NameNextPdfFile.
std::string TakeNextPdfFileName(RegistryStore& registry) {
    RegValue name;
    if (GetRegValue(registry, kPdfDriverRoot, kPdfOutputKey, kPdfOutputValue, "S", std::string{}, name) !=
        kRegOk)
        return {};
    DeleteRegValue(registry, kPdfDriverRoot, kPdfOutputKey, kPdfOutputValue);
    return std::get<std::string>(name);
}

}  // namespace tlx
