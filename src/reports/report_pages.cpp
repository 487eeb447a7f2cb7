// The table of report page procedures that the print run calls: bank pages 1 to 11 and the
// instructor pages I1 to I7. A page left out of the table prints and stores nothing.
#include "reports/report_pages.h"

#include "reports/bank/page01.h"
#include "reports/bank/page02.h"
#include "reports/bank/page03.h"
#include "reports/bank/page04.h"
#include "reports/bank/page05.h"
#include "reports/bank/page06.h"
#include "reports/bank/page07.h"
#include "reports/bank/page08.h"
#include "reports/bank/page09.h"
#include "reports/bank/page10.h"
#include "reports/bank/page11.h"
#include "reports/instructor/i1.h"
#include "reports/instructor/i2.h"
#include "reports/instructor/i3.h"
#include "reports/instructor/i4.h"
#include "reports/instructor/i5.h"
#include "reports/instructor/i6.h"
#include "reports/instructor/i7.h"

namespace tlx {

ReportPages StandardReportPages() {
    ReportPages pages;
    pages.bank = {nullptr,        PrintBankPage1, PrintBankPage2,  PrintBankPage3,
                  PrintBankPage4, PrintBankPage5, PrintBankPage6,  PrintBankPage7,
                  PrintBankPage8, PrintBankPage9, PrintBankPage10, PrintBankPage11};
    pages.instructor = {nullptr,
                        PrintInstructorPage1,
                        PrintInstructorPage2,
                        PrintInstructorPage3,
                        PrintInstructorPage4,
                        PrintInstructorPage5,
                        PrintInstructorPage6,
                        PrintInstructorPage7};
    return pages;
}

}  // namespace tlx
