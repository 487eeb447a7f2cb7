// The table of report page procedures that the print run calls. Pages that are not written yet
// stay empty: the run then prints and stores nothing for them.
#include "printing/print_job.h"

namespace tlx {

ReportPages StandardReportPages() {
    ReportPages pages;
    return pages;
}

}  // namespace tlx
