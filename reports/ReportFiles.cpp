#include "reports/ReportFiles.h"

#include "core/data/Environment.h"
#include "core/platform/SaveFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

namespace brivna {

bool IsRtfFileName(const QString& fileName) { return fileName.endsWith(QLatin1String("rtf"), Qt::CaseSensitive); }

QString ReportFileName(const QString& chosen, bool rtfFilterChosen)
{
    if (!QFileInfo(chosen).suffix().isEmpty())
        return chosen;
    const QLatin1String extension = rtfFilterChosen ? QLatin1String("rtf") : QLatin1String("txt");
    return chosen.endsWith(u'.') ? chosen + extension : chosen + u'.' + extension;
}

QByteArray ReportPlainText(const QTextDocument& document)
{
    QString text = document.toPlainText();
    // Pictures have no text: the object mark that stands for each goes.
    text.remove(QChar::ObjectReplacementCharacter);
    text.replace(u'\n', QLatin1String("\r\n"));
    return text.toUtf8();
}

namespace {

// Text escaped for RTF: the three special characters with a backslash, every
// character beyond ASCII (and every control character) as \uN? with N the
// signed 16-bit UTF-16 unit, so a character beyond the BMP takes two.
void appendRtfText(QByteArray& out, const QString& text)
{
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit == u'\\' || unit == u'{' || unit == u'}') {
            out += '\\';
            out += char(unit);
        } else if (unit >= 0x20 && unit < 0x7f) {
            out += char(unit);
        } else if (unit == 0xa0) {
            out += ' ';  // the document's non-breaking blank is a plain blank in the report
        } else {
            out += "\\u" + QByteArray::number(qint16(unit)) + '?';
        }
    }
}

// A picture of the document as an RTF picture group holding its PNG: its size
// in pixels and, as it shows in the report, in twips (15 to a pixel at 96 dpi).
void appendRtfPicture(QByteArray& out, const QTextDocument& document, const QTextImageFormat& format)
{
    const QImage image = qvariant_cast<QImage>(document.resource(QTextDocument::ImageResource, QUrl(format.name())));
    if (image.isNull())
        return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return;
    const int shownWidth = format.width() > 0 ? qRound(format.width()) : image.width();
    const int shownHeight = format.height() > 0 ? qRound(format.height()) : image.height();
    out += "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich" + QByteArray::number(image.height())
           + "\\picwgoal" + QByteArray::number(shownWidth * 15) + "\\pichgoal" + QByteArray::number(shownHeight * 15)
           + "\r\n";
    const QByteArray hex = png.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 128)
        out += hex.mid(i, 128) + "\r\n";
    out += '}';
}

}  // namespace

QByteArray ReportRtf(const QTextDocument& document, const QString& fontName)
{
    QByteArray out =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1"
        "{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 ";
    appendRtfText(out, fontName);
    out += ";}}\r\n{\\colortbl ;\\red0\\green0\\blue0;}\r\n\\pard\\plain\\f0\\fs16\\cf1 ";
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            out += "\r\n\\par ";
        // Bold runs end with their line, so each line's RTF stands on its own.
        bool bold = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isImageFormat()) {
                appendRtfPicture(out, document, fragment.charFormat().toImageFormat());
                continue;
            }
            const bool fragmentBold = fragment.charFormat().fontWeight() >= QFont::Bold;
            if (fragmentBold != bold) {
                out += fragmentBold ? "\\b " : "\\b0 ";
                bold = fragmentBold;
            }
            appendRtfText(out, fragment.text());
        }
        if (bold)
            out += "\\b0 ";
    }
    out += "\r\n}\r\n";
    return out;
}

bool SaveReport(const QTextDocument& document, const QString& fileName, QString* error)
{
    const QByteArray content =
        IsRtfFileName(fileName) ? ReportRtf(document, Env.FixedFontName) : ReportPlainText(document);
    return SaveFileWhole(fileName, content, error);
}

}  // namespace brivna
