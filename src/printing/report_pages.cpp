// The table of report page procedures that the print run calls. A page not entered here prints
// and stores nothing; each page is entered when it is written.
#include "printing/print_job.h"
#include "reports/bank/page01.h"
#include "reports/bank/page02.h"
#include "reports/bank/page05.h"
#include "reports/bank/page06.h"
#include "reports/bank/page07.h"
#include "reports/bank/page08.h"
#include "reports/bank/page09.h"
#include "reports/bank/page10.h"
#include "reports/bank/page11.h"

namespace tlx {

ReportPages StandardReportPages() {
    ReportPages pages;
    pages.bank[1] = PrintBankPage1;
    pages.bank[2] = PrintBankPage2;
    pages.bank[5] = PrintBankPage5;
    pages.bank[6] = PrintBankPage6;
    pages.bank[7] = PrintBankPage7;
    pages.bank[8] = PrintBankPage8;
    pages.bank[9] = PrintBankPage9;
    pages.bank[10] = PrintBankPage10;
    pages.bank[11] = PrintBankPage11;
    return pages;
}

}  // namespace tlx
