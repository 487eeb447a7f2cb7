// The printer operations of the options dialog over the program's own system printer profile: the
// printer list of "PrinterPorts", and (from platform/default_printer.h, which the print run shares)
// the default printer of "windows"/"device" and making a printer the default for the running
// program (the user's real default printer is never touched).
#pragma once

#include <string>
#include <vector>

#include "platform/default_printer.h"
#include "platform/system_printer_profile.h"

namespace tlx {

// Appends the key names of the profile section to lst, in profile order, keeping what lst holds;
// returns lst's entry count afterwards.
int ProfileLoadWinIniList(const SystemPrinterProfile& profile, std::vector<std::string>& lst,
                          const std::string& section);

// The part of startstr before its first NUL; startstr loses that part and the NUL. Without a NUL
// the result is empty and startstr stays as it was.
std::string StripNulls(std::string& startstr);

// What became of a print run to the game's printer chosen when that printer is not installed
// here: the run printed on the program's default printer instead. "the printer Room 12 LaserJet is
// not installed here, so the reports went to PDF files" (or "... went to the printer Ink"); ""
// when chosen is none, the PDF printer or installed. Without a profile no printer is installed.
std::string UninstalledPrinterNote(const SystemPrinterProfile* profile, const std::string& chosen);

}  // namespace tlx
