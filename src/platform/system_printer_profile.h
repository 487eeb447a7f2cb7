// The system profile's printer entries: the default printer (section "windows", key "device") and
// the printer list (section "PrinterPorts"). Held in memory for the running program only, seeded
// from the printer catalogue, so a print run can make its printer the default without ever
// changing the user's real default printer.
#pragma once

#include <string>
#include <vector>

#include "platform/printer_catalog.h"
#include "platform/profile_file.h"

namespace tlx {

class SystemPrinterProfile {
  public:
    // "PrinterPorts" gets one key per catalogue printer (value "tlx,<port>,15,45"); "device" names
    // the catalogue's default printer as "<name>,tlx,<port>".
    explicit SystemPrinterProfile(const PrinterCatalog& catalog);

    // The profile functions over the in-memory profile (a missing entry reads as def).
    std::string GetProfileString(const std::string& section, const std::string& key,
                                 const std::string& def) const;
    bool WriteProfileString(const std::string& section, const std::string& key, const std::string& value);
    // Key names of a section in order (the read of a whole section).
    std::vector<std::string> KeyNames(const std::string& section) const;

    // Name of the installed printer that "windows"/"device" names (the text before its first
    // comma), or empty when no installed printer has that name.
    std::string DefaultPrinter() const;
    const std::vector<std::string>& InstalledPrinters() const { return installed_; }

    // The "device" text for an installed printer, as the print run writes it to make it the default.
    static std::string DeviceText(const std::string& printer);

  private:
    std::vector<std::string> installed_;
    ProfileText text_;
};

}  // namespace tlx
