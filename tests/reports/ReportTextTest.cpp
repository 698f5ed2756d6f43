// The text a report is written into: what it makes of what it is given is
// what a rich-text document made of it, line for line and bold run for bold
// run; a long text is read back alike from memory and from its temporary
// file, which has no name in the temporary folder.
#include "reports/ReportText.h"
#include "tests/reports/ReportFixture.h"

#include <QDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

#include <functional>

using namespace brivna;
using brivna::test::MarkedText;

namespace {

// A document's text with each bold run between « and », as MarkedText marks
// a report's; the lines that a line separator ends are lines too.
QString markedDocument(const QTextDocument& document)
{
    QString text;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            text += u'\n';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const bool bold = fragment.charFormat().fontWeight() >= QFont::Bold;
            const QString lines =
                fragment.text().replace(QChar::LineSeparator, bold ? QStringLiteral("»\n«") : QStringLiteral("\n"));
            text += bold ? u'«' + lines + u'»' : lines;
        }
    }
    return text.replace(QChar::Nbsp, u' ');
}

// The same pieces written into a report's text and, as the report windows
// once wrote them, into a rich-text document.
struct Writing {
    ReportText text;
    QTextDocument document;
    QTextCursor cursor{&document};
    void add(const QString& piece, bool bold)
    {
        text.append(piece, bold);
        cursor.insertText(piece, ReportTextFormat(bold));
    }
};

QString numbered(qsizetype line) { return QStringLiteral("line %1 of the long report").arg(line); }

}  // namespace

TEST(ReportText, MakesOfItsPiecesWhatARichTextDocumentMade)
{
    const struct {
        const char* what;
        std::vector<std::pair<QString, bool>> pieces;
    } cases[] = {
        {"cells and line breaks", {{"a  ", false}, {"  b", false}, {"\n", false}, {"c", false}}},
        {"bold runs join and end", {{"Title", true}, {"   ", true}, {"x", false}, {"\n", true}, {"--", true}}},
        {"bold line breaks carry nothing", {{"a", false}, {"\n\n", true}, {"b", false}}},
        {"CR LF is one break, a lone CR one", {{"a\r\nb\rc\n\rd", false}}},
        {"Unicode separators end lines", {{QStringLiteral("a\u2029b\u2028c"), true}}},
        {"a non-breaking blank is a blank", {{QStringLiteral("1\u00a0234"), false}}},
        {"empty pieces change nothing", {{"", true}, {"a", false}, {"", true}, {"b", false}}},
        {"Polish letters and a character beyond the BMP",
         {{QStringLiteral("Zażółć"), true}, {QStringLiteral(" \U0001F600"), false}}},
        {"ends in a line break", {{"a\n", false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Writing writing;
        for (const auto& [piece, bold] : c.pieces)
            writing.add(piece, bold);
        EXPECT_EQ(MarkedText(writing.text), markedDocument(writing.document));
        EXPECT_EQ(writing.text.toPlainText(), writing.document.toPlainText());
        EXPECT_EQ(writing.text.lineCount(), writing.document.toPlainText().count(u'\n') + 1);
    }
}

TEST(ReportText, APictureIsOneMarkOfItsLineAndGoesIntoADocumentAsAnImage)
{
    ReportText text;
    text.append(u"Food", true);
    text.append(u"\n", false);
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    text.appendPicture(image, QSizeF(40, 30));
    text.appendPicture(QImage(), QSizeF(40, 30));  // a null picture is nothing
    text.append(u"\nGroceries", false);

    EXPECT_EQ(text.toPlainText(), QStringLiteral("Food\n\uFFFC\nGroceries"));
    ASSERT_EQ(text.pictures().size(), 1u);
    EXPECT_EQ(text.pictureAt({1, 0}), &text.pictures()[0]);
    EXPECT_EQ(text.pictureAt({0, 0}), nullptr);

    QTextDocument document;
    text.writeInto(document, {}, text.end());
    EXPECT_EQ(document.toPlainText(), text.toPlainText());
    const QTextCharFormat format = document.findBlockByNumber(1).begin().fragment().charFormat();
    ASSERT_TRUE(format.isImageFormat());
    EXPECT_EQ(format.toImageFormat().width(), 40);
    EXPECT_EQ(format.toImageFormat().height(), 30);
    EXPECT_EQ(
        qvariant_cast<QImage>(document.resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()))),
        image);

    // Part of a line to part of another.
    QTextDocument part;
    text.writeInto(part, {0, 2}, {2, 3});
    EXPECT_EQ(part.toPlainText(), QStringLiteral("od\n\uFFFC\nGro"));
    EXPECT_EQ(text.text({0, 2}, {2, 3}), part.toPlainText());
}

TEST(ReportText, ALongTextReadsBackAlikeFromMemoryAndFromItsFile)
{
    const QStringList before = QDir::temp().entryList({QStringLiteral("brivna-report*")});
    ReportText text;
    const qsizetype lines = 200000;
    for (qsizetype line = 0; line < lines; ++line) {
        text.append(numbered(line), line % 1000 == 0);
        text.append(u"\n", false);
    }
    // Past the memory's share, the blocks went to the file.
    EXPECT_GT(text.bytesInFile(), 0);
    EXPECT_LE(text.bytesInMemory(), ReportText::MemoryBudget + 128 * 1024);
    EXPECT_EQ(QDir::temp().entryList({QStringLiteral("brivna-report*")}), before);

    EXPECT_EQ(text.lineCount(), lines + 1);
    EXPECT_EQ(text.longestLine(), numbered(lines - 1).size());
    // From the end to the start, and across the blocks at random.
    for (qsizetype line = lines - 1; line >= 0; line -= 997)
        ASSERT_EQ(text.line(line), numbered(line)) << line;
    for (const qsizetype line : {qsizetype(0), qsizetype(150000), qsizetype(3), qsizetype(199999), qsizetype(77777)})
        ASSERT_EQ(text.line(line), numbered(line)) << line;
    EXPECT_EQ(text.line(lines), QString());
    EXPECT_EQ(text.boldRuns(150000), (std::vector<ColumnRun>{{150000, 0, numbered(150000).size()}}));
    EXPECT_TRUE(text.boldRuns(150001).empty());
    EXPECT_EQ(text.text({99999, 5}, {100001, 4}),
              numbered(99999).mid(5) + u'\n' + numbered(100000) + QStringLiteral("\nline"));
}

// A padded cell written at once is its blanks and text written one after
// another: the same lines, the same bold runs.
TEST(ReportText, APaddedCellIsItsBlanksAndTextOneAfterAnother)
{
    const struct {
        const char* what;
        qsizetype before;
        QString text;
        qsizetype after;
        bool bold;
    } cells[] = {
        {"left-aligned", 0, "Pensja", 4, false},
        {"right-aligned", 3, "12.50", 0, false},
        {"bold", 2, "Suma", 1, true},
        {"empty text, joining the bold run before", 2, "", 3, true},
        {"no blanks", 0, "x", 0, false},
        {"negative widths write no blanks", -2, "y", -1, false},
        {"a line break within", 1, "a\nb", 2, true},
        {"a non-breaking blank", 1, QStringLiteral("1\u00a0234"), 1, false},
        {"Polish letters", 0, QStringLiteral("Żółć"), 2, true},
    };
    ReportText padded;
    ReportText pieces;
    for (const auto& c : cells) {
        SCOPED_TRACE(c.what);
        padded.appendPadded(c.before, c.text, c.after, c.bold);
        pieces.appendBlanks(c.before, c.bold);
        pieces.append(c.text, c.bold);
        pieces.appendBlanks(c.after, c.bold);
        EXPECT_EQ(MarkedText(padded), MarkedText(pieces));
        EXPECT_EQ(padded.end(), pieces.end());
    }
    EXPECT_EQ(padded.longestLine(), pieces.longestLine());
}

// The text of a cell with a direction of its own is an isolated run of its
// line (its part on each line, when it holds a line break), and the pieces of
// the line say so; plain text, blanks, European digits and Polish letters
// never are. A cell written at once and one written piece by piece agree.
TEST(ReportText, ACellWithADirectionOfItsOwnIsAnIsolatedRunOfItsLine)
{
    const struct {
        const char* what;
        QString text;
        std::vector<ColumnRun> isolated;  // lines counted from the cell's own
    } cells[] = {
        {"plain text", QStringLiteral("Bread 12.50 Żółć"), {}},
        {"a Hebrew word", QStringLiteral("שלום"), {{0, 3, 7}}},
        {"Arabic words", QStringLiteral("مرحبا بالعالم"), {{0, 3, 16}}},
        {"Arabic digits", QStringLiteral("nr ٣٤٥"), {{0, 3, 9}}},
        {"an override", QStringLiteral("\u202eRLO desc"), {{0, 3, 12}}},
        {"an isolate's closing mark alone", QStringLiteral("a\u2069b"), {{0, 3, 6}}},
        {"a letter beyond the BMP", QStringLiteral("x\U00010900"), {{0, 3, 6}}},
        {"Hebrew on both sides of a line break", QStringLiteral("אב\nגד"), {{0, 3, 5}, {1, 0, 2}}},
        {"a non-breaking blank between Hebrew words", QStringLiteral("אב\u00a0גד"), {{0, 3, 8}}},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.what);
        ReportText padded;
        ReportText pieces;
        padded.appendPadded(3, c.text, 2, false);
        pieces.appendBlanks(3, false);
        pieces.append(c.text, false);
        pieces.appendBlanks(2, false);
        std::vector<ColumnRun> found;
        for (qsizetype line = 0; line < padded.lineCount(); ++line) {
            for (const ColumnRun& run : padded.isolatedRuns(line))
                found.push_back(run);
            EXPECT_EQ(pieces.isolatedRuns(line), padded.isolatedRuns(line));
            // The pieces of the line: the isolated ones are the runs.
            std::vector<ColumnRun> isolatedPieces;
            qsizetype column = 0;
            padded.forEachPiece(line, 0, padded.line(line).size(), [&](const LinePiece& piece) {
                if (piece.isolated)
                    isolatedPieces.push_back({line, column, column + piece.text.size()});
                column += piece.text.size();
            });
            EXPECT_EQ(isolatedPieces, padded.isolatedRuns(line));
        }
        EXPECT_EQ(found, c.isolated);
    }
}
