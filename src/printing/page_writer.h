// The page writer a print run hands to each report page: the print cursor and page texts, the
// export grids of the run, the names of the run's files, and the device that the page's primitives
// draw on and measure with, for the length of that run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "printing/print_device.h"
#include "state/bounded_array.h"
#include "state/game_limits.h"
#include "state/model_state.h"
#include "state/single.h"

namespace tlx {

// The print cursor and page state: the page and bank being laid out, the style constants, the
// grid units of the printer's page, the row and the last text's extents, the tab stops.
struct PrintCursor {
    int16_t gpage = 0, gpagebank = 0, gexportbank = 0, gfirstpage = 0, gprinting = 0;
    int16_t gleft = 0, gright = 0, gcenter = 0, gdecalign = 0, gfstyle8 = 0, gfstyle16 = 0, gfstyle32 = 0;
    Single grow, gcolunit, glineheight, gtextwidth, grulex1, grulex2, gtextcols;
    SingleArr<0, 100> gtab;
};

// The page's texts.
struct PageTexts {
    std::string gpagetitle, gproductline;
};

// The export grids of the report cells: the labels by page and cell, the values by page, cell
// and bank. They hold tens of thousands of texts (about 2 MB): keep them on the heap.
struct ExportGrids {
    Array2<std::string, 0, 18, 0, 400> gexporthead;
    Array3<std::string, 0, 18, 0, 400, 0, kMaxBanks> gexportcell;
};

// What the files and job titles of a print run are named after: the open game's name as the
// catalogue holds it (empty when no game is selected) and the label of the printed quarter
// (gcyclelabel(gprintcycle), e.g. 2.3).
struct ReportFileNaming {
    std::string game;
    Single quarter;
};

// What a report page writes through. A print run makes one writer and hands it to every page of
// the run, so that the cursor carries from page to page; the run starts with empty grids. The run
// that makes it owns the device; a page holds the writer only while it is being laid out.
struct PageWriter : PrintCursor, PageTexts {
    explicit PageWriter(PrintDevice& target) : device(target), exports(*grids_) {}
    PageWriter(const PageWriter&) = delete;
    PageWriter& operator=(const PageWriter&) = delete;

  private:
    // Declared before the reference to it, so that it is made first.
    std::unique_ptr<ExportGrids> grids_ = std::make_unique<ExportGrids>();

  public:
    PrintDevice& device;      // what the page draws on and measures with
    ExportGrids& exports;     // the report cells of the run, for the comma-separated files
    ReportFileNaming naming;  // the page headers' quarter and the job titles' file names
    int16_t gprintcycle = 0;  // the printed quarter, an index of the period tables
};

}  // namespace tlx
