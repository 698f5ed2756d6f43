/*
 * Runs pdftotext with its result sent to standard output and reads that as plain text or as the
 * XHTML of its -bbox mode. A run that fails or outlasts a minute gives empty bytes, so callers get
 * an empty string or layout, not an error.
 */
#include "tests/support/PdfText.h"

#include <QProcess>
#include <QXmlStreamReader>

namespace brivna::test {

namespace {

QByteArray pdftotext(const QString& option, const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {option, path, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

}  // namespace

QString ReadPdfText(const QString& path)
{
    return QString::fromUtf8(pdftotext(QStringLiteral("-layout"), path)).simplified();
}

PdfLayout ReadPdfLayout(const QString& path)
{
    PdfLayout layout;
    QXmlStreamReader xml(pdftotext(QStringLiteral("-bbox"), path));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        auto number = [&](const char* name) { return a.value(QLatin1String(name)).toDouble(); };
        if (xml.name() == QLatin1String("page")) {
            layout.pages << QSizeF(number("width"), number("height"));
        } else if (xml.name() == QLatin1String("word")) {
            const QRectF box(QPointF(number("xMin"), number("yMin")), QPointF(number("xMax"), number("yMax")));
            // A word belongs to the page element opened last: with two pages read so far its index
            // is 1.
            layout.words.push_back({int(layout.pages.size()) - 1, box, xml.readElementText()});
        }
    }
    return layout;
}

}  // namespace brivna::test
