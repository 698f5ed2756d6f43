#pragma once
// A report saved to a file: RTF when the name ends in lower-case "rtf", plain
// text otherwise. A name chosen without an extension gets the one of the kind
// the save dialog's filter chose.

#include "reports/ReportText.h"

#include <QByteArray>
#include <QString>

class QIODevice;

namespace brivna {

// True when the last three characters of the name are exactly "rtf".
bool IsRtfFileName(const QString& fileName);

// The name a report is saved under: a chosen name with an extension of its
// own stays as it is (its ending decides the kind); one without gets ".rtf"
// when the RTF filter was chosen, else ".txt".
QString ReportFileName(const QString& chosen, bool rtfFilterChosen);

// The report's text in UTF-8 with CR LF line breaks, each isolated run
// between isolate marks; pictures are left out.
QByteArray ReportPlainText(const ReportText& text);

// The report as RTF: a font table naming fontName (the report's fixed font),
// a colour table with black, 8 points, bold runs between \b and \b0, one \par
// per line break, each isolated run between isolate marks, braces and
// backslashes escaped and every character beyond ASCII as \uN?; each picture
// a PNG picture group in its place. Every
// control word is followed by exactly one blank (or by a character that
// cannot continue it), so the text's own blanks stay text.
QByteArray ReportRtf(const ReportText& text, const QString& fontName);

// The same two forms written to a device a piece at a time, so that a long
// report is never held whole; false when a piece could not be written.
bool WriteReportPlainText(const ReportText& text, QIODevice& device);
bool WriteReportRtf(const ReportText& text, const QString& fontName, QIODevice& device);

// Writes the report in the form its name asks for. The file is replaced only
// once the new content is complete: a failure leaves an older file whole and
// gives the reason in error.
bool SaveReport(const ReportText& text, const QString& fileName, QString* error = nullptr);

}  // namespace brivna
