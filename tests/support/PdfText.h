#pragma once
// What a printed PDF holds, read back with pdftotext (poppler-utils).

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

namespace brivna::test {

// The words of a PDF as pdftotext places them, in points from each page's
// top left corner.
struct PdfWord {
    int page = 0;
    QRectF box;
    QString text;
};
struct PdfLayout {
    QList<QSizeF> pages;
    std::vector<PdfWord> words;
};
PdfLayout ReadPdfLayout(const QString& path);
// The PDF's text in reading order, each run of white space one blank.
QString ReadPdfText(const QString& path);

}  // namespace brivna::test
