// The printer list over the program's system printer profile.
#include "commands/printer_ops.h"

#include <gtest/gtest.h>

namespace tlx {
namespace {

// Each call returns the text before the first NUL and cuts it and that NUL from s: "A\0B\0" gives
// "A" and leaves "B\0", then "B" and leaves "". Text with no NUL gives "" and stays as it was.
TEST(PrinterOpsTest, StripNulls) {
    std::string s = std::string("A") + '\0' + "B" + '\0';
    EXPECT_EQ(StripNulls(s), "A");
    EXPECT_EQ(s, std::string("B") + '\0');
    EXPECT_EQ(StripNulls(s), "B");
    EXPECT_EQ(s, "");
    std::string plain = "no nul";
    EXPECT_EQ(StripNulls(plain), "");
    EXPECT_EQ(plain, "no nul");
}

// Each call appends every catalog name and then kPdfPrinterName after what combo already holds,
// and returns its new size: 1 + 3 = 4, then 7. The section "Nothing" appends nothing and still
// returns the size, 7.
TEST(PrinterOpsTest, ListAppendsEveryNameEachTime) {
    FixedPrinterCatalog catalog({"Laser", "Ink"}, "Laser");
    SystemPrinterProfile profile(catalog);
    std::vector<std::string> combo = {"kept"};
    EXPECT_EQ(ProfileLoadWinIniList(profile, combo, "PrinterPorts"), 4);
    EXPECT_EQ(ProfileLoadWinIniList(profile, combo, "PrinterPorts"), 7);
    EXPECT_EQ(combo, (std::vector<std::string>{"kept", "Laser", "Ink", kPdfPrinterName, "Laser", "Ink",
                                               kPdfPrinterName}));
    EXPECT_EQ(ProfileLoadWinIniList(profile, combo, "Nothing"), 7);
}

// A printer the settings name that this machine lacks: the reports went to the default printer,
// the PDF files when there is none, and the note says so.
TEST(PrinterOpsTest, APrinterNotInstalledHereIsNamedWithWhereTheReportsWent) {
    const FixedPrinterCatalog printers({"Laser", "Ink"}, "Laser"), none({}, "");
    SystemPrinterProfile withPrinters(printers), withNone(none);
    struct Case {
        const SystemPrinterProfile* profile;
        std::string chosen, note;
    };
    const std::string missing = "the printer Room 12 LaserJet is not installed here, so the reports went to ";
    // A missing printer falls back to the catalog's default, Laser, or to PDF files where the
    // catalog is empty or there is no profile. Names match by case, so "ink" counts as missing.
    const Case cases[] = {
        {&withPrinters, "Room 12 LaserJet", missing + "the printer Laser"},
        {&withNone, "Room 12 LaserJet", missing + "PDF files"},
        {nullptr, "Room 12 LaserJet", missing + "PDF files"},
        {&withPrinters, "Ink", ""},
        {&withPrinters, "ink",
         "the printer ink is not installed here, so the reports went to the printer Laser"},
        {&withNone, kPdfPrinterName, ""},
        {&withNone, "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(UninstalledPrinterNote(c.profile, c.chosen), c.note) << c.chosen;
}

}  // namespace
}  // namespace tlx
