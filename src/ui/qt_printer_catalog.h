// The printer catalogue over Qt's printer information (CUPS on Linux), with the built-in PDF printer.
#pragma once

#include "platform/printer_catalog.h"

namespace tlx::ui {

class QtPrinterCatalog : public PrinterCatalog {
  protected:
    std::vector<std::string> SystemPrinters() const override;
    std::string SystemDefaultPrinter() const override;
};

}  // namespace tlx::ui
