// The report pages of the program as the print run takes them: the page table lives with the
// pages, so the printing framework below knows only the shape of the table.
#pragma once

#include "printing/print_job.h"

namespace tlx {

// Bank pages 1 to 11 and instructor pages I1 to I7. Each page procedure is entered in this table
// when it is written.
ReportPages StandardReportPages();

}  // namespace tlx
