// The default printer of the program's own system printer profile ("windows"/"device") and making
// a printer the default for the running program; the user's real default printer is never touched.
// The print run and the options dialog both use these.
#pragma once

#include <string>

#include "platform/system_printer_profile.h"

namespace tlx {

// Device name of the installed printer that "windows"/"device" names (exact, case counted), or
// empty when there is no such printer.
std::string GetSystemDefaultPrinter(const SystemPrinterProfile& profile);

// Splits a "PrinterPorts" value at its first two commas into driver and port (empty when missing).
void GetDriverAndPort(const std::string& buffer, std::string& driverName, std::string& printerPort);

// Makes the printer the default when its "PrinterPorts" value yields a driver and a port;
// otherwise nothing changes.
void SetDefaultPrinterWinNT(SystemPrinterProfile& profile, const std::string& deviceName);

// Writes "Device" of "windows" as name,driver,port.
void SetDefaultPrinter(SystemPrinterProfile& profile, const std::string& printerName,
                       const std::string& driverName, const std::string& printerPort);

// The same over the program's profile when there is one (none: no printers, nothing done).
std::string GetSystemDefaultPrinter(const SystemPrinterProfile* profile);
void SetDefaultPrinterWinNT(SystemPrinterProfile* profile, const std::string& deviceName);

}  // namespace tlx
