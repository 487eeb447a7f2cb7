// The PDF route of the reports: the names of the PDF and comma-separated files of a print run,
// made safe for the file system, and the PDF printer's registry values that name its next file.
#pragma once

#include <functional>
#include <string>

#include "platform/registry_store.h"
#include "printing/page_writer.h"
#include "state/single.h"

namespace tlx {

// Where the PDF printer looks for the name of the next file, and its option values.
inline const std::string kPdfDriverRoot = "HKCU";
inline const std::string kPdfOutputKey = "Software\\FinePrint Software\\pdfFactory2\\";
inline const std::string kPdfOutputValue = "OutputFile";
inline const std::string kPdfPrinterKey =
    "Software\\FinePrint Software\\pdfFactory2\\FinePrinters\\pdfFactory\\";
inline const std::string kPdfDriverDataKey =
    "Software\\FinePrint Software\\pdfFactory2\\FinePrinters\\pdfFactory\\PrinterDriverData\\";

// A game or bank name as part of a file name: path separators and control characters become
// "_", leading dots are dropped, and it is cut to 160 bytes (never inside a character).
std::string SafeFileNamePart(const std::string& name);
// What SafeFileNamePart changed in a game's name, for the status line after a print: "the report
// file names write the game's name as "Sec A_B": "/" became "_"" (and the other changes, the
// cut among them); empty when the name is used as it is.
std::string FileNameChangeNote(const std::string& game);
// The printed quarter as year-quarter ("2-3"), from its label (2.3) x 10.
std::string QuarterFileText(Single quarter);
// Full paths in the program folder: "<game> Bank <b> Quarter <y-q>.pdf" / ".csv", and the two
// instructor files "<game> Instructor pp1-3  Quarter <y-q>.pdf" (and pp4-7), the game's name made
// safe.
std::string BankPdfFileName(const ReportFileNaming& naming, int bank);
std::string BankCsvFileName(const ReportFileNaming& naming, int bank);
std::string InstructorPdfFileName(const ReportFileNaming& naming, int group);  // group 1: pages 1-3, 2: 4-7

// Writes "ShowDlg" = 2 and "PdfAction" = 0 under the driver-data key, then under the printer key.
void SetPdfDriverOptions(RegistryStore& registry);
// Waits (up to 60 reads, a pause of one second after each that finds a name still waiting) until
// the PDF printer has taken the last name, then writes name as the next one. pump, when given, is
// called before each pause; pause does the pausing.
void NameNextPdfFile(RegistryStore& registry, const std::string& name, bool yieldWhileWaiting,
                     const std::function<void()>& pump, const std::function<void(int ms)>& pause);
// The PDF printer's side: takes the waiting name (and removes it); empty when none waits.
std::string TakeNextPdfFileName(RegistryStore& registry);

}  // namespace tlx
