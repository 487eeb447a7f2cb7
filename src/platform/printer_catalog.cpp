// The printer list with the built-in PDF printer always at its end.
#include "platform/printer_catalog.h"

#include <algorithm>

namespace tlx {

std::vector<std::string> PrinterCatalog::PrinterNames() const {
    std::vector<std::string> names;
    // Empty names and repeats are dropped, so each printer is listed once, in the system's order.
    for (const std::string& n : SystemPrinters())
        if (!n.empty() && std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
    // The PDF printer is appended unless a system printer already bears its name.
    if (std::find(names.begin(), names.end(), kPdfPrinterName) == names.end())
        names.push_back(kPdfPrinterName);
    return names;
}

std::string PrinterCatalog::DefaultPrinterName() const {
    const std::string def = SystemDefaultPrinter();
    const auto names = PrinterNames();
    // A default that is empty or absent from the list falls back to the PDF printer.
    if (!def.empty() && std::find(names.begin(), names.end(), def) != names.end()) return def;
    return kPdfPrinterName;
}

}  // namespace tlx
