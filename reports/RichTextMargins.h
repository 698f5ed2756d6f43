#pragma once
// Prints a rich-text document page by page inside margins measured in twips
// from the edges of the paper, with nothing of its own on the page (no page
// numbers, no extra margins).

class QPrinter;
class QTextDocument;

namespace brivna {

struct PrintMargins {
    int left = 600;  // twips from the paper's edges
    int top = 400;
    int right = 200;
    int bottom = 600;
};

// True once the whole document has been printed and the job ended; false when
// the printer could not be used (nothing more is sent then). An empty document
// prints one blank page.
bool PrintRichText(const QTextDocument& document, QPrinter& printer, const PrintMargins& margins = {});

}  // namespace brivna
