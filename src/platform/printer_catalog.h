// The printers the program can print to: the installed printers of the system plus a built-in PDF
// printer that is always present, so a machine without printers can still make reports.
#pragma once

#include <string>
#include <vector>

namespace tlx {

// Name of the built-in printer that writes PDF files into the program folder.
inline const std::string kPdfPrinterName = "PDF File";

class PrinterCatalog {
  public:
    virtual ~PrinterCatalog() = default;

    // Installed printers, then the PDF printer (unless a system printer already bears its name).
    std::vector<std::string> PrinterNames() const;
    // The system's default printer, or the PDF printer when the system names none.
    std::string DefaultPrinterName() const;

  protected:
    // What the system itself offers (CUPS through Qt in the program; fixed lists in tests).
    virtual std::vector<std::string> SystemPrinters() const = 0;
    virtual std::string SystemDefaultPrinter() const = 0;
};

// A catalogue with fixed printers: for tests, and for runs without a window system.
class FixedPrinterCatalog : public PrinterCatalog {
  public:
    FixedPrinterCatalog() = default;
    FixedPrinterCatalog(std::vector<std::string> printers, std::string default_printer)
        : printers_(std::move(printers)), default_(std::move(default_printer)) {}

  protected:
    std::vector<std::string> SystemPrinters() const override { return printers_; }
    std::string SystemDefaultPrinter() const override { return default_; }

  private:
    std::vector<std::string> printers_;
    std::string default_;
};

}  // namespace tlx
