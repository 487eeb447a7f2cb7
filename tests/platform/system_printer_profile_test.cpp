// The in-memory printer profile: seeded from the catalogue with the PDF printer always present,
// and a default printer that names only installed printers.
#include "platform/system_printer_profile.h"

#include <gtest/gtest.h>

namespace tlx {
namespace {

TEST(PrinterCatalogTest, PdfPrinterIsAlwaysPresent) {
    const struct {
        std::vector<std::string> printers;
        std::string system_default;
        std::vector<std::string> names;
        std::string default_name;
    } cases[] = {
        {{}, "", {kPdfPrinterName}, kPdfPrinterName},
        {{"Laser", "Ink"}, "Ink", {"Laser", "Ink", kPdfPrinterName}, "Ink"},
        {{"Laser", kPdfPrinterName}, "Gone", {"Laser", kPdfPrinterName}, kPdfPrinterName},
    };
    for (const auto& c : cases) {
        const FixedPrinterCatalog catalog(c.printers, c.system_default);
        EXPECT_EQ(catalog.PrinterNames(), c.names);
        EXPECT_EQ(catalog.DefaultPrinterName(), c.default_name);
    }
}

TEST(SystemPrinterProfileTest, SeedsPrinterPortsAndDevice) {
    const FixedPrinterCatalog catalog({"Laser", "Ink"}, "Ink");
    SystemPrinterProfile profile(catalog);
    EXPECT_EQ(profile.KeyNames("PrinterPorts"), (std::vector<std::string>{"Laser", "Ink", kPdfPrinterName}));
    EXPECT_EQ(profile.GetProfileString("windows", "device", ",,,"), "Ink,tlx,CUPS:");
    EXPECT_EQ(profile.DefaultPrinter(), "Ink");

    // A print run makes another printer the default for the program only.
    ASSERT_TRUE(
        profile.WriteProfileString("windows", "device", SystemPrinterProfile::DeviceText(kPdfPrinterName)));
    EXPECT_EQ(profile.DefaultPrinter(), kPdfPrinterName);
    EXPECT_EQ(catalog.DefaultPrinterName(), "Ink");

    // A device that is not installed names no printer.
    ASSERT_TRUE(profile.WriteProfileString("windows", "device", "Gone,tlx,CUPS:"));
    EXPECT_EQ(profile.DefaultPrinter(), "");
    EXPECT_EQ(profile.GetProfileString("windows", "missing", ",,,"), ",,,");
}

}  // namespace
}  // namespace tlx
