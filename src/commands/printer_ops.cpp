// The printer list over the in-memory system printer profile.
#include "commands/printer_ops.h"

#include <algorithm>

namespace tlx {

int ProfileLoadWinIniList(const SystemPrinterProfile& profile, std::vector<std::string>& lst,
                          const std::string& section) {
    // The whole section's key names arrive as one NUL-separated buffer and are taken apart here,
    // so a name is never cut: the profile is in memory and has no buffer limit.
    std::string buffer;
    for (const std::string& name : profile.KeyNames(section)) buffer += name + '\0';
    while (!buffer.empty()) lst.push_back(StripNulls(buffer));
    return static_cast<int>(lst.size());
}

std::string StripNulls(std::string& startstr) {
    const size_t p = startstr.find('\0');
    if (p == std::string::npos) return "";
    std::string head = startstr.substr(0, p);
    startstr.erase(0, p + 1);
    return head;
}

std::string UninstalledPrinterNote(const SystemPrinterProfile* profile, const std::string& chosen) {
    if (chosen.empty() || chosen == kPdfPrinterName) return "";
    if (profile) {
        const std::vector<std::string>& installed = profile->InstalledPrinters();
        if (std::find(installed.begin(), installed.end(), chosen) != installed.end()) return "";
    }
    const std::string used = GetSystemDefaultPrinter(profile);
    return "the printer " + chosen + " is not installed here, so the reports went to " +
           (used.empty() || used == kPdfPrinterName ? std::string("PDF files") : "the printer " + used);
}

}  // namespace tlx
