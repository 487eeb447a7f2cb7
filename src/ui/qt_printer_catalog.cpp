// Installed printers and the system default printer as Qt reports them.
#include "ui/qt_printer_catalog.h"

#include <QPrinterInfo>

namespace tlx::ui {

std::vector<std::string> QtPrinterCatalog::SystemPrinters() const {
    std::vector<std::string> names;
    for (const QString& n : QPrinterInfo::availablePrinterNames()) names.push_back(n.toStdString());
    return names;
}

std::string QtPrinterCatalog::SystemDefaultPrinter() const {
    return QPrinterInfo::defaultPrinterName().toStdString();
}

}  // namespace tlx::ui
