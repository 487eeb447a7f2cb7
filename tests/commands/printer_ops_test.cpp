// The printer list over the program's system printer profile.
#include "commands/printer_ops.h"

#include <gtest/gtest.h>

namespace tlx {
namespace {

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

}  // namespace
}  // namespace tlx
