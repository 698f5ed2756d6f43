#include "reports/ReportFiles.h"

#include "core/data/Environment.h"
#include "core/platform/SaveFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>

#include <limits>

namespace brivna {

bool IsRtfFileName(const QString& fileName) { return fileName.endsWith(QLatin1String("rtf"), Qt::CaseSensitive); }

QString ReportFileName(const QString& chosen, bool rtfFilterChosen)
{
    if (!QFileInfo(chosen).suffix().isEmpty())
        return chosen;
    const QLatin1String extension = rtfFilterChosen ? QLatin1String("rtf") : QLatin1String("txt");
    return chosen.endsWith(u'.') ? chosen + extension : chosen + u'.' + extension;
}

namespace {

// Text escaped for RTF: the three special characters with a backslash, every
// character beyond ASCII (and every control character) as \uN? with N the
// signed 16-bit UTF-16 unit, so a character beyond the BMP takes two.
void appendRtfText(QByteArray& out, QStringView text)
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

// A picture as an RTF picture group holding its PNG: its size in pixels and,
// as it shows in the report, in twips (15 to a pixel at 96 dpi).
void appendRtfPicture(QByteArray& out, const ReportPicture& picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.image.save(&buffer, "PNG"))
        return;
    const QImage& image = picture.image;
    const int shownWidth = picture.size.width() > 0 ? qRound(picture.size.width()) : image.width();
    const int shownHeight = picture.size.height() > 0 ? qRound(picture.size.height()) : image.height();
    out += "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich" + QByteArray::number(image.height())
           + "\\picwgoal" + QByteArray::number(shownWidth * 15) + "\\pichgoal" + QByteArray::number(shownHeight * 15)
           + "\r\n";
    const QByteArray hex = png.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 128)
        out += hex.mid(i, 128) + "\r\n";
    out += '}';
}

// Output gathered in memory and written to the device a megabyte at a time.
class PieceWriter {
public:
    explicit PieceWriter(QIODevice& device) : device_(device) {}
    QByteArray& out() { return out_; }
    // Writes what was gathered once it makes a piece (or at the end); false
    // once a write has failed.
    bool write(bool end = false)
    {
        if (ok_ && !out_.isEmpty() && (end || out_.size() >= PieceBytes))
            ok_ = device_.write(out_) == out_.size();
        if (end || out_.size() >= PieceBytes)
            out_.truncate(0);
        return ok_;
    }

private:
    static constexpr qsizetype PieceBytes = 1 << 20;
    QIODevice& device_;
    QByteArray out_;
    bool ok_ = true;
};

QByteArray inMemory(const std::function<bool(QIODevice&)>& write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    write(buffer);
    return bytes;
}

}  // namespace

bool WriteReportPlainText(const ReportText& text, QIODevice& device)
{
    PieceWriter writer(device);
    for (qsizetype number = 0; number < text.lineCount(); ++number) {
        if (number > 0)
            writer.out() += "\r\n";
        // Pictures have no text: the object mark that stands for each goes.
        text.forEachPiece(number, 0, std::numeric_limits<qsizetype>::max(), [&](const LinePiece& piece) {
            if (!piece.picture)
                writer.out() += piece.isolated ? IsolatedText(piece.text).toUtf8() : piece.text.toUtf8();
        });
        if (!writer.write())
            return false;
    }
    return writer.write(true);
}

bool WriteReportRtf(const ReportText& text, const QString& fontName, QIODevice& device)
{
    PieceWriter writer(device);
    QByteArray& out = writer.out();
    out =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1"
        "{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 ";
    appendRtfText(out, fontName);
    out += ";}}\r\n{\\colortbl ;\\red0\\green0\\blue0;}\r\n\\pard\\plain\\f0\\fs16\\cf1 ";
    for (qsizetype number = 0; number < text.lineCount(); ++number) {
        if (number > 0)
            out += "\r\n\\par ";
        // Bold runs end with their line, so each line's RTF stands on its own.
        bool bold = false;
        text.forEachPiece(number, 0, std::numeric_limits<qsizetype>::max(), [&](const LinePiece& piece) {
            if (piece.picture) {
                appendRtfPicture(out, *piece.picture);
                return;
            }
            if (piece.bold != bold) {
                out += piece.bold ? "\\b " : "\\b0 ";
                bold = piece.bold;
            }
            appendRtfText(out, piece.isolated ? IsolatedText(piece.text) : piece.text);
        });
        if (bold)
            out += "\\b0 ";
        if (!writer.write())
            return false;
    }
    out += "\r\n}\r\n";
    return writer.write(true);
}

QByteArray ReportPlainText(const ReportText& text)
{
    return inMemory([&](QIODevice& device) { return WriteReportPlainText(text, device); });
}

QByteArray ReportRtf(const ReportText& text, const QString& fontName)
{
    return inMemory([&](QIODevice& device) { return WriteReportRtf(text, fontName, device); });
}

bool SaveReport(const ReportText& text, const QString& fileName, QString* error)
{
    const bool rtf = IsRtfFileName(fileName);
    return SaveFileWhole(
        fileName,
        [&](QIODevice& file) {
        return rtf ? WriteReportRtf(text, Env.FixedFontName, file) : WriteReportPlainText(text, file);
        },
        error);
}

}  // namespace brivna
