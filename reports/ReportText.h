#pragma once
// The text of a report: lines of text in the report font, bold or not, with
// pictures in their places, written once from top to bottom and then read a
// line at a time by the window's view, by Save and by Print.
//
// A report of a million lines must not take a document's memory: the lines
// are kept in blocks of whole lines. The first few megabytes of blocks stay
// in memory; the blocks after them go to an unnamed temporary file of the
// user's own, which goes with the text (and, as it has no name, with the
// program should it end unexpectedly). A block that cannot be written there
// stays in memory: the report is whole either way.
//
// The text of one call that has a direction of its own (a cell's text in
// Hebrew, an override in a description) is an isolated run of its line: the
// view and the printed pages lay it out apart, and the saved files hold it
// between isolate marks, so that it never moves or turns the columns beside
// it in any viewer that follows the Unicode bidirectional rules.
//
// Positions count lines from 0 and, within a line, UTF-16 characters from 0.
// A picture takes one character of its line, the object mark U+FFFC, as it
// does in a rich-text document. What a rich-text document makes of the
// characters it is given, the text makes too: "\r\n", "\r", "\n" and the
// Unicode line and paragraph separators end a line, and a non-breaking blank
// is a blank.

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringView>
#include <QTextCharFormat>

#include <compare>
#include <functional>
#include <memory>
#include <vector>

class QTemporaryFile;
class QTextDocument;

namespace brivna {

// The character format of report text: the fixed font (FixedFontName, with
// fixed-pitch stand-ins where it is missing), 8 points, black, not
// underlined, bold or not.
QTextCharFormat ReportTextFormat(bool bold);

struct ReportPosition {
    qsizetype line = 0;
    qsizetype column = 0;
    auto operator<=>(const ReportPosition&) const = default;
};

struct ReportPicture {
    ReportPosition at;
    QImage image;
    QSizeF size;  // as shown, in pixels at 96 dpi
};

// A run of characters within one line: columns from..to (to excluded).
struct ColumnRun {
    qsizetype line = 0;
    qsizetype from = 0;
    qsizetype to = 0;
    bool operator==(const ColumnRun&) const = default;
};

// True when the text has a direction of its own: a right-to-left letter, an
// Arabic digit or a direction control, any of which a paragraph's layout lets
// reach over the text around it.
bool HasOwnDirection(QStringView text);

// An isolated run's text as a paragraph holds it: between a first-strong
// isolate (U+2068) and its closing mark (U+2069). A closing mark of the
// text's own that no isolate of the text opened would end the run early: it
// goes (it shows as nothing).
QString IsolatedText(QStringView text);

// The columns a text takes in the fixed font: one for each character but
// those that show as nothing or over the character before them (direction
// controls and other format characters, combining marks); a character beyond
// the BMP takes one.
qsizetype ShownWidth(QStringView text);

// A piece of a line: a run of text of one weight, or a picture (its one
// object mark). An isolated piece is laid out apart from the rest of its
// line, in the direction of its own text.
struct LinePiece {
    QStringView text;
    bool bold = false;
    const ReportPicture* picture = nullptr;
    bool isolated = false;
};

class ReportText {
public:
    ReportText();
    ~ReportText();
    ReportText(const ReportText&) = delete;
    ReportText& operator=(const ReportText&) = delete;

    // Appends text, bold or not; each line's part of it is an isolated run
    // when it has a direction of its own.
    void append(QStringView text, bool bold);
    // Appends count blanks, bold or not.
    void appendBlanks(qsizetype count, bool bold);
    // Appends text between `before` and `after` blanks, all bold or not: a
    // report's cell, written at once when the text is all plain characters.
    void appendPadded(qsizetype before, QStringView text, qsizetype after, bool bold);
    // Appends a picture shown at size; a null image appends nothing.
    void appendPicture(const QImage& image, const QSizeF& size);

    // Lines written so far: one more than the line breaks (an empty text is
    // one empty line).
    qsizetype lineCount() const { return sealedLines_ + qsizetype(tailStarts_.size()); }
    QString line(qsizetype number) const;
    // The position after the last character.
    ReportPosition end() const;
    // The characters of the longest line.
    qsizetype longestLine() const;

    // The bold runs and the isolated runs of a line, in order.
    std::vector<ColumnRun> boldRuns(qsizetype line) const;
    std::vector<ColumnRun> isolatedRuns(qsizetype line) const;
    const std::vector<ReportPicture>& pictures() const { return pictures_; }
    // The picture at a position, or null.
    const ReportPicture* pictureAt(const ReportPosition& at) const;

    // The pieces of a line between two columns, in order.
    void forEachPiece(qsizetype line, qsizetype from, qsizetype to,
                      const std::function<void(const LinePiece&)>& take) const;

    // The text between two positions, lines joined by "\n" (pictures are
    // their object marks).
    QString text(const ReportPosition& from, const ReportPosition& to) const;
    QString toPlainText() const { return text({}, end()); }

    // Appends the text between two positions to a rich-text document, in the
    // report's formats, each picture as an image of the document, each line a
    // left-to-right paragraph whose isolated runs stand between first-strong
    // isolate marks.
    void writeInto(QTextDocument& document, const ReportPosition& from, const ReportPosition& to) const;

    // Bytes of text held in memory and in the temporary file.
    qint64 bytesInMemory() const;
    qint64 bytesInFile() const;

    // How many bytes of blocks stay in memory before the file takes them.
    static constexpr qint64 MemoryBudget = 8 << 20;

private:
    struct Block {
        qsizetype firstLine = 0;
        qsizetype lines = 0;
        QString text;  // whole lines, each ended by "\n"; empty once in the file
        qint64 fileOffset = -1;
        qint64 bytes = 0;
    };
    // A block read back, with where each of its lines starts.
    struct LoadedBlock {
        qsizetype block = -1;
        QString text;
        std::vector<qsizetype> starts;
    };

    void breakLine();
    void seal();
    void markBold(qsizetype from, qsizetype to);
    void markIsolated(qsizetype from, qsizetype to);
    qsizetype column() const { return tail_.size() - tailStarts_.back(); }
    const LoadedBlock& loaded(qsizetype block) const;
    qsizetype blockOf(qsizetype line) const;

    std::vector<Block> blocks_;
    qsizetype sealedLines_ = 0;
    qint64 bytesInMemory_ = 0;
    qint64 bytesInFile_ = 0;
    std::unique_ptr<QTemporaryFile> file_;
    bool fileFailed_ = false;

    // The lines after the last block; the last of them is the one written to.
    QString tail_;
    std::vector<qsizetype> tailStarts_;
    qsizetype longest_ = 0;  // of the lines ended so far

    std::vector<ColumnRun> bold_;
    std::vector<ColumnRun> isolated_;
    std::vector<ReportPicture> pictures_;

    // The blocks read back last, most recent first.
    mutable std::vector<LoadedBlock> cache_;
};

}  // namespace brivna
