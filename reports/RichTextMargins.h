#pragma once
// Prints a report page by page inside margins measured in twips from the
// edges of the paper, with nothing of its own on the page (no page numbers,
// no extra margins).

#include "reports/ReportText.h"

class QPrinter;

namespace brivna {

struct PrintMargins {
    int left = 600;  // twips from the paper's edges
    int top = 400;
    int right = 200;
    int bottom = 600;
};

// Prints the report's text between two positions, its pages laid out as a
// rich-text document lays them out: a line that would cross a page's end
// goes whole to the next page. A long report is laid out a few pages at a
// time, never whole. True once everything has been printed and the job
// ended; false when the printer could not be used (nothing more is sent
// then). Nothing to print prints one blank page.
bool PrintRichText(const ReportText& text, const ReportPosition& from, const ReportPosition& to, QPrinter& printer,
                   const PrintMargins& margins = {});

}  // namespace brivna
