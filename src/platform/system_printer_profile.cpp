// The in-memory system printer profile, seeded from the printer catalogue.
#include "platform/system_printer_profile.h"

#include <algorithm>

namespace tlx {

namespace {
std::string PortOf(const std::string& printer) {
    // Only the printer whose name equals kPdfPrinterName gets "PDF:"; every other printer gets
    // "CUPS:".
    return printer == kPdfPrinterName ? "PDF:" : "CUPS:";
}
}  // namespace

SystemPrinterProfile::SystemPrinterProfile(const PrinterCatalog& catalog)
    : installed_(catalog.PrinterNames()) {
    // Adds one key per catalogue printer, in catalogue order, which is the order KeyNames later
    // reports.
    for (const std::string& p : installed_) text_.Set("PrinterPorts", p, "tlx," + PortOf(p) + ",15,45");
    text_.Set("windows", "device", DeviceText(catalog.DefaultPrinterName()));
}

std::string SystemPrinterProfile::DeviceText(const std::string& printer) {
    return printer + ",tlx," + PortOf(printer);
}

std::string SystemPrinterProfile::GetProfileString(const std::string& section, const std::string& key,
                                                   const std::string& def) const {
    std::string value;
    return text_.Find(section, key, &value) ? value : def;
}

bool SystemPrinterProfile::WriteProfileString(const std::string& section, const std::string& key,
                                              const std::string& value) {
    return text_.Set(section, key, value);
}

std::vector<std::string> SystemPrinterProfile::KeyNames(const std::string& section) const {
    return text_.KeyNames(section);
}

std::string SystemPrinterProfile::DefaultPrinter() const {
    std::string device = GetProfileString("windows", "device", ",,,");
    // A missing entry reads ",,,", whose text before the first comma is empty. With no comma, find
    // gives npos and the whole text is kept.
    device = device.substr(0, device.find(','));
    // The name must be among the printers the catalogue listed at construction, so a device
    // written for any other name reads as no default.
    if (std::find(installed_.begin(), installed_.end(), device) != installed_.end()) return device;
    return "";
}

}  // namespace tlx
