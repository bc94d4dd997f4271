#pragma once
// Lays a report out on pages: the bands of its sections for the rows of its data (report header,
// group headers and footers as the grouping columns change, one detail band a row, report footer;
// page header and footer on every page), growing texts, and sections taller than the room left on
// a page broken over pages between their controls.
#include "platform/report/data_environment.h"
#include "platform/report/document.h"
#include "platform/report/layout.h"

namespace pelmar::report {

// Raises ComError E_FAIL ("DataField 'X' not found.") for a text box whose column the data lacks.
Document RenderReport(const ReportLayout& layout, const Table& data, BStrView title);

// The lines a text takes in a box `width` twips wide, as a text that wraps is shown: broken at CR
// LF, CR and LF, then at blanks where it can, inside a word longer than the width where it must.
// Print code that keeps texts of side-by-side boxes on one row counts them with it.
std::vector<BStr> WrapLines(const Font& font, BStrView text, int width);

}  // namespace pelmar::report
