#pragma once
// Prints a report page by page inside margins measured in twips from the
// edges of the paper, with nothing of its own on the page (no page numbers,
// no extra margins).

#include "reports/ReportText.h"

#include <functional>

class QPrinter;

namespace brivna {

struct PrintMargins {
    int left = 600;  // twips from the paper's edges
    int top = 400;
    int right = 200;
    int bottom = 600;
};

// Asked before each page is printed, with the page's number (from 1) and the
// number of lines of the range printed before it; printing stops when it
// answers false.
using PrintProgress = std::function<bool(int page, qsizetype linesDone)>;

enum class PrintOutcome {
    Printed,  // everything printed and the job ended
    Stopped,  // progress said stop: the job ended there, with the pages printed before
    Failed,   // the printer could not be used; nothing more was sent
};

// Prints the report's text between two positions, its pages laid out as a
// rich-text document lays them out: a line that would cross a page's end
// goes whole to the next page. A long report is laid out a few pages at a
// time, never whole. Nothing to print prints one blank page.
//
// A printer that prints to a PDF file writes it whole or not at all: the
// pages go to a temporary file beside it, which takes the file's name once
// the job has ended (a job that progress stopped too: its pages make a whole
// document). A failure leaves an earlier file of that name as it was and
// says why in error.
PrintOutcome PrintRichText(const ReportText& text, const ReportPosition& from, const ReportPosition& to,
                           QPrinter& printer, const PrintMargins& margins = {}, const PrintProgress& progress = {},
                           QString* error = nullptr);

}  // namespace brivna
