// Default printer over the in-memory system printer profile.
#include "platform/default_printer.h"

namespace tlx {

// The device entry has the form "name,driver,port"; it is cut at the first NUL, then at the first
// comma, so "Laser,drv,LPT1:" gives "Laser". That name is returned only when it is one of the
// installed printers; otherwise the result is empty.
std::string GetSystemDefaultPrinter(const SystemPrinterProfile& profile) {
    std::string device = profile.GetProfileString("windows", "device", ",,,");
    device = device.substr(0, device.find('\0'));
    device = device.substr(0, device.find(','));
    for (const std::string& p : profile.InstalledPrinters())
        if (p == device) return p;
    return "";
}

// Splits "driver,port,..." at its first two commas: "drv,LPT1:,15,45" gives "drv" and "LPT1:".
// With no comma both stay empty; with only one, the port stays empty.
void GetDriverAndPort(const std::string& buffer, std::string& driverName, std::string& printerPort) {
    driverName.clear();
    printerPort.clear();
    const size_t first = buffer.find(',');
    if (first == std::string::npos) return;
    driverName = buffer.substr(0, first);
    const size_t second = buffer.find(',', first + 1);
    if (second == std::string::npos) return;
    printerPort = buffer.substr(first + 1, second - first - 1);
}

void SetDefaultPrinterWinNT(SystemPrinterProfile& profile, const std::string& deviceName) {
    std::string driver, port;
    GetDriverAndPort(profile.GetProfileString("PrinterPorts", deviceName, ""), driver, port);
    // The default changes only when both driver and port were found; else the profile is left as
    // it was.
    if (!driver.empty() && !port.empty()) SetDefaultPrinter(profile, deviceName, driver, port);
}

// Written as "name,driver,port", the same layout GetSystemDefaultPrinter cuts at its first comma.
void SetDefaultPrinter(SystemPrinterProfile& profile, const std::string& printerName,
                       const std::string& driverName, const std::string& printerPort) {
    // The program's own windows read the profile afresh on every use, so no change notice is needed.
    profile.WriteProfileString("windows", "Device", printerName + "," + driverName + "," + printerPort);
}

// A null profile gives an empty name.
std::string GetSystemDefaultPrinter(const SystemPrinterProfile* profile) {
    return profile ? GetSystemDefaultPrinter(*profile) : "";
}

// A null profile leaves nothing changed.
void SetDefaultPrinterWinNT(SystemPrinterProfile* profile, const std::string& deviceName) {
    if (profile) SetDefaultPrinterWinNT(*profile, deviceName);
}

}  // namespace tlx
