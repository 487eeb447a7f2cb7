// A decimal-comma LC_NUMERIC compiled with localedef into a scratch folder and set for the process.
#include "support/decimal_comma.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "support/child_wait.h"
#include "support/test_paths.h"

namespace tlx::test {

namespace {

// Only the number category: localedef warns of the others and still writes the locale (exit
// code 1 with -c), and a locale that sets only LC_NUMERIC needs nothing more.
constexpr const char* kSource =
    "LC_NUMERIC\n"
    "decimal_point \",\"\n"
    "thousands_sep \".\"\n"
    "grouping 3;3\n"
    "END LC_NUMERIC\n";

constexpr const char* kName = "tlx_DECIMAL_COMMA";

}  // namespace

DecimalCommaNumbers::DecimalCommaNumbers() {
    const std::filesystem::path folder = ScratchDir("decimal_comma_locale");
    const std::filesystem::path source = folder / "comma.src";
    {
        std::ofstream out(source);
        out << kSource;
        if (!out) {
            problem_ = "cannot write " + source.string();
            return;
        }
    }
    const std::string command = "timeout -s KILL " + std::to_string(kChildLimitSeconds) +
                                " localedef -c -i '" + source.string() + "' '" + (folder / kName).string() +
                                "' >/dev/null 2>&1";
    (void)std::system(command.c_str());
    // The locale is found through LOCPATH when it is set; once set, it no longer needs it.
    const char* old = std::getenv("LOCPATH");
    const std::string kept = old ? old : "";
    ::setenv("LOCPATH", folder.c_str(), 1);
    const char* set = std::setlocale(LC_NUMERIC, kName);
    if (old)
        ::setenv("LOCPATH", kept.c_str(), 1);
    else
        ::unsetenv("LOCPATH");
    if (set == nullptr) {
        problem_ = "no decimal-comma locale: localedef (of the C library's tools) could not make one in " +
                   folder.string();
        return;
    }
    if (std::strcmp(std::localeconv()->decimal_point, ",") != 0 || std::strtod("12.5", nullptr) != 12.0) {
        problem_ = "the locale made in " + folder.string() + " does not read numbers with a decimal comma";
        std::setlocale(LC_NUMERIC, "C");
    }
}

DecimalCommaNumbers::~DecimalCommaNumbers() {
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace tlx::test
