/*
 * Builds a report's text piece by piece and hands it back by line, by stretch or into a text
 * document. New text goes to the end of an open tail; a line break that finds the tail large
 * enough seals it into a block, which stays in memory or, past a memory budget, goes to a
 * temporary file. Bold runs, isolated runs and pictures are kept apart from the text, by line and
 * column, in the order they were appended, which is what lets them be found by binary search.
 * Reading goes through line(), which takes sealed lines from a small cache that even const calls
 * change.
 */
#include "reports/ReportText.h"

#include "core/data/Environment.h"

#include <QDir>
#include <QTemporaryFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>
#include <limits>

namespace brivna {

namespace {

// Some 30 000 characters to a block: a few blocks hold a screen or a page, a
// million lines make some four thousand blocks, and a block stays below the
// size that the allocator maps (and unmaps) for itself.
constexpr qsizetype BlockChars = 30 * 1024;
// The blocks kept read back: the view's screen and the page being
// printed or saved span at most two.
constexpr std::size_t LoadedBlocks = 4;

// Stands in the text for a picture, so that a picture takes exactly one column; the image itself
// is looked up by its position.
constexpr char16_t ObjectMark = 0xfffc;

// The characters that are not simply text: line breaks and the
// non-breaking blank.
bool needsCare(char16_t c)
{
    // Of these only 0xa0 stays on its line, as an ordinary blank; append() turns each of the
    // others into a line break. The test against 0xa0 lets plain ASCII through after three
    // comparisons.
    return c == u'\n' || c == u'\r'
           || (c >= 0xa0 && (c == 0xa0 || c == 0x2028 || c == 0x2029 || c == 0xfdd0 || c == 0xfdd1));
}

// The runs of one line, from runs in line order.
std::vector<ColumnRun> runsOf(const std::vector<ColumnRun>& runs, qsizetype line)
{
    // Needs runs sorted by line, which holds because runs are only ever added to the last line. A
    // line without runs gives an empty vector.
    const auto first = std::lower_bound(runs.begin(), runs.end(), line,
                                        [](const ColumnRun& run, qsizetype l) { return run.line < l; });
    auto last = first;
    while (last != runs.end() && last->line == line)
        ++last;
    return {first, last};
}

// The character at i; a surrogate pair's whole, i then on its second half.
char32_t codePointAt(QStringView text, qsizetype& i)
{
    // For a pair at 0 and 1 this returns one character and leaves i at 1, so the caller's own ++i
    // goes on at 2. A surrogate without its partner is returned as it is.
    const char16_t unit = text[i].unicode();
    if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(unit, text[++i].unicode());
    return unit;
}

}  // namespace

// Puts the text between a first-strong isolate mark and its closing mark, so that its direction
// does not reorder what stands around it. open counts the isolates the text itself has begun.
QString IsolatedText(QStringView text)
{
    QString isolated;
    isolated.reserve(text.size() + 2);
    isolated += QChar(u'\u2068');
    int open = 0;
    for (const QChar c : text) {
        if (c == u'\u2066' || c == u'\u2067' || c == u'\u2068')
            ++open;
        if (c == u'\u2069') {
            // A closing mark that matches nothing in the text would end the outer isolate early,
            // so it is left out.
            if (open == 0)
                continue;
            --open;
        }
        isolated += c;
    }
    isolated += QChar(u'\u2069');
    return isolated;
}

// Counts characters rather than UTF-16 units, leaving out those that take no column: an "e"
// followed by U+0301 counts 1, and so does a surrogate pair.
qsizetype ShownWidth(QStringView text)
{
    qsizetype width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        // The soft hyphen, 0x00ad, is the first character of the categories skipped below, so
        // anything before it counts without a lookup.
        if (unit < 0x00ad) {
            ++width;
            continue;
        }
        switch (QChar::category(codePointAt(text, i))) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_Enclosing:
        case QChar::Other_Format:
            break;
        default:
            ++width;
        }
    }
    return width;
}

// Looks at whole code points, since there are right-to-left scripts beyond the 16-bit range as
// well. Digits and punctuation of ordinary text do not count as a direction.
bool HasOwnDirection(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        // Every right-to-left letter, Arabic digit and direction control lies above Hebrew's first.
        if (unit < 0x0590)
            continue;
        switch (QChar::direction(codePointAt(text, i))) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirPDF:
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            return true;
        default:
            break;
        }
    }
    return false;
}

QTextCharFormat ReportTextFormat(bool bold)
{
    QTextCharFormat format;
    // The fixed font keeps its name (saved RTF names it); where it is not
    // installed, a metric-compatible fixed-pitch font stands in.
    format.setFontFamilies(
        QStringList{Env.FixedFontName, QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
    // Steers the font matching to a fixed-pitch font even when none of the named families is
    // found; columns padded with blanks line up only in such a font.
    format.setFontStyleHint(QFont::TypeWriter);
    format.setFontFixedPitch(true);
    format.setFontPointSize(8);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setFontUnderline(false);
    format.setForeground(Qt::black);
    return format;
}

// tailStarts_ is never empty: its last entry is the start of the line being written, and end() and
// breakLine() read it unchecked. The 1024 characters to spare leave room for the line that carries
// the tail past BlockChars, as sealing waits for that line's end.
ReportText::ReportText() : tailStarts_{0} { tail_.reserve(BlockChars + 1024); }

ReportText::~ReportText() = default;

// Copies stretches of plain text whole and handles the characters between them one at a time. Bold
// is marked per stretch, isolation once per line: bold "ab\r\ncd" appended at column 5 marks
// columns 5 to 7 of this line and 0 to 2 of the next.
void ReportText::append(QStringView text, bool bold)
{
    const char16_t* chars = text.utf16();
    const qsizetype size = text.size();
    // The part of the text on each line, isolated when it has a direction of its own.
    qsizetype segment = column();
    bool directed = false;
    qsizetype i = 0;
    while (i < size) {
        qsizetype plain = i;
        while (plain < size && !needsCare(chars[plain]))
            ++plain;
        if (plain > i) {
            const QStringView piece(chars + i, plain - i);
            const qsizetype from = column();
            tail_.append(piece);
            directed = directed || HasOwnDirection(piece);
            if (bold)
                markBold(from, from + piece.size());
        }
        if (plain == size)
            break;
        const char16_t c = chars[plain];
        i = plain + 1;
        if (c == 0xa0) {
            appendBlanks(1, bold);
            continue;
        }
        // CR LF within the text is one break, not two.
        if (c == u'\r' && i < size && chars[i] == u'\n')
            ++i;
        // Must come before breakLine(), because a run is recorded on the line that is last at that
        // moment.
        if (directed)
            markIsolated(segment, column());
        breakLine();
        segment = 0;
        directed = false;
    }
    if (directed)
        markIsolated(segment, column());
}

// A count of zero or less adds nothing, so callers may pass a computed padding unchecked.
void ReportText::appendBlanks(qsizetype count, bool bold)
{
    if (count <= 0)
        return;
    const qsizetype from = column();
    tail_.resize(tail_.size() + count, u' ');
    if (bold)
        markBold(from, from + count);
}

// Grows the tail once and fills it in place; text with breaks or non-breaking blanks takes the
// longer way through append(). With 3 blanks before and 2 after "abc" at column 10, bold covers 10
// to 18, while an isolated run would cover only the text, 13 to 16.
void ReportText::appendPadded(qsizetype before, QStringView text, qsizetype after, bool bold)
{
    const char16_t* chars = text.utf16();
    if (std::any_of(chars, chars + text.size(), needsCare)) {
        appendBlanks(before, bold);
        append(text, bold);
        appendBlanks(after, bold);
        return;
    }
    before = std::max<qsizetype>(before, 0);
    after = std::max<qsizetype>(after, 0);
    const qsizetype at = tail_.size();
    const qsizetype from = column();
    tail_.resize(at + before + text.size() + after);
    // Taken only after the resize, which may move the buffer.
    char16_t* out = reinterpret_cast<char16_t*>(tail_.data()) + at;
    out = std::fill_n(out, before, u' ');
    out = std::copy_n(chars, text.size(), out);
    std::fill_n(out, after, u' ');
    if (bold && tail_.size() > at)
        markBold(from, from + (tail_.size() - at));
    if (HasOwnDirection(text))
        markIsolated(from + before, from + before + text.size());
}

void ReportText::appendPicture(const QImage& image, const QSizeF& size)
{
    if (image.isNull())
        return;
    // end() is read before the mark is added, so the stored position is the mark's own column, the
    // one pictureAt() is asked for.
    pictures_.push_back({end(), image, size});
    tail_.append(QChar(ObjectMark));
}

void ReportText::markBold(qsizetype from, qsizetype to)
{
    const qsizetype line = lineCount() - 1;
    // Touching runs grow into one: 0 to 4 followed by 4 to 9 is kept as 0 to 9.
    if (!bold_.empty() && bold_.back().line == line && bold_.back().to == from)
        bold_.back().to = to;
    else
        bold_.push_back({line, from, to});
}

// Unlike bold runs, touching isolated runs stay separate, as each is a text with a direction of
// its own. Empty runs are not kept.
void ReportText::markIsolated(qsizetype from, qsizetype to)
{
    if (from < to)
        isolated_.push_back({lineCount() - 1, from, to});
}

void ReportText::breakLine()
{
    // Measured before the break is added, so the break does not count towards the length.
    longest_ = std::max(longest_, tail_.size() - tailStarts_.back());
    tail_.append(u'\n');
    tailStarts_.push_back(tail_.size());
    // Checked only at a break, so no line is split between two blocks; a very long line makes a
    // larger block instead.
    if (tail_.size() >= BlockChars)
        seal();
}

// The lines of the tail but the last (empty) one become a block.
void ReportText::seal()
{
    // The tail ends in a line break here, so tailStarts_ has one entry more than there are
    // finished lines: "a\nb\n" has starts 0, 2 and 4 and makes 2 lines. sealedLines_ grows by as
    // many as leave the tail, so line numbers do not change.
    Block block;
    block.firstLine = sealedLines_;
    block.lines = qsizetype(tailStarts_.size()) - 1;
    block.bytes = tail_.size() * qint64(sizeof(QChar));
    block.text = std::move(tail_);
    sealedLines_ += block.lines;
    tail_ = QString();
    tail_.reserve(BlockChars + 1024);
    tailStarts_.assign(1, 0);

    if (bytesInMemory_ + block.bytes > MemoryBudget && !fileFailed_) {
        if (!file_) {
            // Never given a name, so on Linux the file is never seen in the folder.
            file_ = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("brivna-report")));
            // The file is made when the first block needs it. Once opening or writing has failed,
            // fileFailed_ keeps all later blocks in memory, whatever the budget; blocks already
            // written are still read from the file.
            fileFailed_ = !file_->open();
        }
        // The place to write is kept apart from the file's own position, which loaded() moves when
        // it reads.
        const qint64 offset = bytesInFile_;
        if (!fileFailed_ && file_->seek(offset)
            && file_->write(reinterpret_cast<const char*>(block.text.constData()), block.bytes) == block.bytes) {
            block.fileOffset = offset;
            // The text is let go only after all its bytes were written; otherwise the block keeps
            // it.
            block.text = QString();
            bytesInFile_ += block.bytes;
        } else {
            fileFailed_ = true;
        }
    }
    if (block.fileOffset < 0)
        bytesInMemory_ += block.bytes;
    blocks_.push_back(std::move(block));
}

qsizetype ReportText::blockOf(qsizetype line) const
{
    const auto after = std::upper_bound(blocks_.begin(), blocks_.end(), line,
                                        [](qsizetype l, const Block& block) { return l < block.firstLine; });
    return qsizetype(after - blocks_.begin()) - 1;
}

// The reference is good only until the next call, which may reorder the cache or drop an entry.
const ReportText::LoadedBlock& ReportText::loaded(qsizetype number) const
{
    const auto cached =
        std::find_if(cache_.begin(), cache_.end(), [number](const LoadedBlock& d) { return d.block == number; });
    if (cached != cache_.end()) {
        // The latest used block moves to the front and the others keep their order, so the one
        // dropped from the back is the least recently used.
        std::rotate(cache_.begin(), cached, cached + 1);
        return cache_.front();
    }
    const Block& block = blocks_[std::size_t(number)];
    LoadedBlock d;
    d.block = number;
    d.text = block.text;
    if (block.fileOffset >= 0) {
        d.text.resize(qsizetype(block.bytes / qint64(sizeof(QChar))));
        if (!file_->seek(block.fileOffset)
            || file_->read(reinterpret_cast<char*>(d.text.data()), block.bytes) != block.bytes)
            d.text.clear();
    }
    // A block that could not be read back shows as empty lines.
    if (d.text.count(u'\n') != block.lines)
        d.text = QString(block.lines, u'\n');
    // One start per line of the block, even for the empty lines that replace an unreadable one, so
    // line() can index without a check.
    d.starts.reserve(std::size_t(block.lines));
    // Relies on the text ending in a line break: "a\nb\n" gives 0 and 2, then start reaches 4, the
    // size, and the loop ends.
    for (qsizetype start = 0; start < d.text.size(); start = d.text.indexOf(u'\n', start) + 1)
        d.starts.push_back(start);
    if (cache_.size() == LoadedBlocks)
        cache_.pop_back();
    cache_.insert(cache_.begin(), std::move(d));
    return cache_.front();
}

QString ReportText::line(qsizetype number) const
{
    if (number < 0 || number >= lineCount())
        return {};
    if (number >= sealedLines_) {
        const std::size_t index = std::size_t(number - sealedLines_);
        const qsizetype start = tailStarts_[index];
        // Only the tail's last line has no break after it; the others stop one short of the next
        // start.
        const qsizetype stop = index + 1 < tailStarts_.size() ? tailStarts_[index + 1] - 1 : tail_.size();
        return tail_.mid(start, stop - start);
    }
    const qsizetype block = blockOf(number);
    const LoadedBlock& d = loaded(block);
    const std::size_t index = std::size_t(number - blocks_[std::size_t(block)].firstLine);
    const qsizetype start = d.starts[index];
    // In a block the last line ends in a break too, so one is taken off in both cases.
    const qsizetype stop = (index + 1 < d.starts.size() ? d.starts[index + 1] : d.text.size()) - 1;
    return d.text.mid(start, stop - start);
}

ReportPosition ReportText::end() const { return {lineCount() - 1, tail_.size() - tailStarts_.back()}; }

// The line still being written is measured here, since longest_ learns of a line only when it is
// broken. The length is in UTF-16 units, not in shown columns.
qsizetype ReportText::longestLine() const { return std::max(longest_, tail_.size() - tailStarts_.back()); }

std::vector<ColumnRun> ReportText::boldRuns(qsizetype line) const { return runsOf(bold_, line); }

std::vector<ColumnRun> ReportText::isolatedRuns(qsizetype line) const { return runsOf(isolated_, line); }

// Gives null unless a picture stands at exactly this position. The pointer leads into pictures_,
// so a picture appended later may make it invalid.
const ReportPicture* ReportText::pictureAt(const ReportPosition& at) const
{
    const auto found = std::lower_bound(pictures_.begin(), pictures_.end(), at,
                                        [](const ReportPicture& p, const ReportPosition& a) { return p.at < a; });
    return found != pictures_.end() && found->at == at ? &*found : nullptr;
}

// The end column is not included, and columns beyond a line's end are cut to it. A picture comes
// out as its object mark.
QString ReportText::text(const ReportPosition& from, const ReportPosition& to) const
{
    QString text;
    for (qsizetype number = from.line; number <= to.line && number < lineCount(); ++number) {
        if (number > from.line)
            text += u'\n';
        const QString whole = line(number);
        const qsizetype start = number == from.line ? std::min(from.column, whole.size()) : 0;
        const qsizetype stop = number == to.line ? std::min(to.column, whole.size()) : whole.size();
        text += QStringView(whole).mid(start, std::max<qsizetype>(stop - start, 0));
    }
    return text;
}

void ReportText::forEachPiece(qsizetype number, qsizetype from, qsizetype to,
                              const std::function<void(const LinePiece&)>& take) const
{
    // Cuts the columns into pieces within which neither bold nor isolation changes, with each
    // picture as a piece of its own. On a line of 10 columns, bold 2 to 6 and isolated 4 to 8 give
    // pieces that begin at 0, 2, 4, 6 and 8. The pieces are views of this local string, valid only
    // while take runs.
    const QString whole = line(number);
    to = std::min(to, whole.size());
    const std::vector<ColumnRun> boldRuns = runsOf(bold_, number);
    const std::vector<ColumnRun> isolatedRuns = runsOf(isolated_, number);
    auto bold = boldRuns.begin();
    auto isolated = isolatedRuns.begin();
    // Whether a column is inside the current run of runs, and where the next change is.
    const auto inRun = [to](auto& run, const std::vector<ColumnRun>& runs, qsizetype column, qsizetype& next) {
        // Columns only rise, so each list of runs is walked through once for the whole line.
        while (run != runs.end() && run->to <= column)
            ++run;
        const bool inside = run != runs.end() && run->from <= column;
        next = std::min(next, inside ? run->to : run != runs.end() ? run->from : to);
        return inside;
    };
    for (qsizetype column = std::min(from, to); column < to;) {
        qsizetype next = to;
        const bool isBold = inRun(bold, boldRuns, column, next);
        const bool isIsolated = inRun(isolated, isolatedRuns, column, next);
        qsizetype mark = whole.indexOf(QChar(ObjectMark), column);
        if (mark == column) {
            if (const ReportPicture* picture = pictureAt({number, column})) {
                take({QStringView(whole).mid(column, 1), isBold, picture});
                ++column;
                continue;
            }
            // An object mark of the text itself is text.
            mark = whole.indexOf(QChar(ObjectMark), column + 1);
        }
        // Stops the piece before the next object mark, so that a picture is met at the start of a
        // round.
        if (mark >= 0 && mark < next)
            next = mark;
        take({QStringView(whole).mid(column, next - column), isBold, nullptr, isIsolated});
        column = next;
    }
}

void ReportText::writeInto(QTextDocument& document, const ReportPosition& from, const ReportPosition& to) const
{
    const QTextCharFormat normal = ReportTextFormat(false);
    const QTextCharFormat bold = ReportTextFormat(true);
    // A line is a left-to-right paragraph whatever its first letter.
    QTextBlockFormat leftToRight;
    leftToRight.setLayoutDirection(Qt::LeftToRight);
    QTextCursor cursor(&document);
    // An empty line has the height of its block's format: the report font's.
    if (document.isEmpty())
        cursor.setBlockCharFormat(normal);
    // Writing goes on at the document's end: the first line joins the last paragraph already
    // there, and each further line opens a new one.
    cursor.movePosition(QTextCursor::End);
    cursor.mergeBlockFormat(leftToRight);
    for (qsizetype number = from.line; number <= to.line && number < lineCount(); ++number) {
        if (number > from.line)
            cursor.insertBlock(leftToRight, normal);
        const qsizetype start = number == from.line ? from.column : 0;
        // forEachPiece() cuts this down to the line's length.
        const qsizetype stop = number == to.line ? to.column : std::numeric_limits<qsizetype>::max();
        forEachPiece(number, start, stop, [&](const LinePiece& piece) {
            if (!piece.picture) {
                // Isolate marks are added only on the way out, so the stored columns do not count
                // them.
                cursor.insertText(piece.isolated ? IsolatedText(piece.text) : piece.text.toString(),
                                  piece.bold ? bold : normal);
                return;
            }
            // Each picture under a name of its own: a later one never shows an earlier one.
            const QString name = QStringLiteral("report-picture-%1").arg(piece.picture - pictures_.data());
            document.addResource(QTextDocument::ImageResource, QUrl(name), piece.picture->image);
            QTextImageFormat format;
            format.setName(name);
            format.setWidth(piece.picture->size.width());
            format.setHeight(piece.picture->size.height());
            cursor.insertImage(format);
        });
    }
}

// Counts the blocks kept in memory and the tail, but neither the blocks read back into the cache
// nor the pictures.
qint64 ReportText::bytesInMemory() const { return bytesInMemory_ + tail_.size() * qint64(sizeof(QChar)); }

qint64 ReportText::bytesInFile() const { return bytesInFile_; }

}  // namespace brivna
