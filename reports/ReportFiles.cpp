#include "reports/ReportFiles.h"

#include "core/data/Environment.h"

#include <QFileInfo>
#include <QFont>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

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

}  // namespace

QByteArray ReportRtf(const QTextDocument& document, const QString& fontName)
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1"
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
    const QByteArray content = IsRtfFileName(fileName) ? ReportRtf(document, FixedFontName) : ReportPlainText(document);
    QSaveFile file(fileName);
    // Unbuffered, so that a failing write (a full disk) is seen before the
    // commit, which then never replaces the older file.
    const bool saved = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(content) == content.size()
                       && file.commit();
    if (!saved && error)
        *error = file.errorString();
    return saved;
}

}  // namespace brivna
