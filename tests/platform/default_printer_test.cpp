// The default-printer operations over the program's system printer profile.
#include "platform/default_printer.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tlx {
namespace {

TEST(DefaultPrinterTest, GetDriverAndPort) {
    struct Case {
        const char *value, *driver, *port;
    } cases[] = {
        {"drv,port,15,45", "drv", "port"},
        {"drv,port", "drv", ""},
        {"drv", "", ""},
        {",port,x", "", "port"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        std::string d = "old", p = "old";
        GetDriverAndPort(c.value, d, p);
        EXPECT_EQ(d, c.driver) << c.value;
        EXPECT_EQ(p, c.port) << c.value;
    }
}

TEST(DefaultPrinterTest, DefaultPrinterIsFoundByExactName) {
    FixedPrinterCatalog catalog({"Laser", "Ink"}, "Ink");
    SystemPrinterProfile profile(catalog);
    EXPECT_EQ(GetSystemDefaultPrinter(profile), "Ink");
    profile.WriteProfileString("windows", "device", "ink,tlx,CUPS:");
    EXPECT_EQ(GetSystemDefaultPrinter(profile), "");
    profile.WriteProfileString("windows", "device", "");
    EXPECT_EQ(GetSystemDefaultPrinter(profile), "");
}

TEST(DefaultPrinterTest, MakingAPrinterTheDefault) {
    FixedPrinterCatalog catalog({"Laser", "Ink"}, "Ink");
    SystemPrinterProfile profile(catalog);
    SetDefaultPrinterWinNT(profile, "Laser");
    EXPECT_EQ(GetSystemDefaultPrinter(profile), "Laser");
    EXPECT_EQ(profile.GetProfileString("windows", "device", ""), "Laser,tlx,CUPS:");
    // A value with only a driver and a port (no comma after the port) changes nothing.
    profile.WriteProfileString("PrinterPorts", "Ink", "drv,port");
    SetDefaultPrinterWinNT(profile, "Ink");
    EXPECT_EQ(GetSystemDefaultPrinter(profile), "Laser");
    // A printer the list does not name changes nothing.
    SetDefaultPrinterWinNT(profile, "Nowhere");
    EXPECT_EQ(GetSystemDefaultPrinter(profile), "Laser");
    SetDefaultPrinter(profile, "P", "D", "X");
    EXPECT_EQ(profile.GetProfileString("windows", "Device", ""), "P,D,X");
}

// Without a profile there are no printers and nothing to change: both operations return without
// reading through the missing profile, which would end the program.
TEST(DefaultPrinterTest, WithoutAProfileThereIsNoDefaultAndNothingToChange) {
    EXPECT_EQ(GetSystemDefaultPrinter(nullptr), "");
    EXPECT_EXIT(
        {
            SetDefaultPrinterWinNT(nullptr, "Laser");
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tlx
