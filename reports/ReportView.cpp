/*
 * Shows a ReportText in a scrolling area and lets the user select and copy parts of it. No layout
 * of the whole report is kept: a line's top comes from a fixed pitch plus a sorted list of the
 * lines that pictures make taller, and its pieces are laid out anew each time it is painted, hit
 * by the mouse or given the cursor. setReport takes the text, and reportGrew must follow as the
 * text grows, since it measures new pictures and sets the scroll ranges. Mouse and keys turn into
 * positions that pass through moveCursor or setSelection, which clamp them to the text before they
 * become the anchor and the cursor. The selection is what lies between those two, and painting and
 * copying both read it.
 */
#include "reports/ReportView.h"

#include "core/data/Texts.h"
#include "core/ui/Forms.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QUrl>

#include <algorithm>
#include <climits>

namespace brivna {

namespace {

constexpr char16_t ObjectMark = 0xfffc;
// The least time between two settings of the scroll ranges while a report is still being written.
constexpr qint64 RangeEveryMs = 250;

// A rich-text document in the report font, laid out on the screen: the view
// takes its measures from it, so that its lines stand where a rich-text box
// puts them.
class Sample {
public:
    // The first block takes the report font before any text comes, so a block that holds only a
    // picture is measured with that font too.
    Sample() : cursor_(&document_) { cursor_.setBlockCharFormat(ReportTextFormat(false)); }
    void addLine(const QString& text) { cursor_.insertText(text, ReportTextFormat(false)); }
    void addPicture(const QSizeF& size)
    {
        // One pixel is enough: the width and height in the image format below decide the room the
        // picture takes in its line.
        document_.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("sample")),
                              QImage(1, 1, QImage::Format_RGB32));
        QTextImageFormat format;
        format.setName(QStringLiteral("sample"));
        format.setWidth(size.width());
        format.setHeight(size.height());
        cursor_.insertImage(format);
    }
    void breakLine() { cursor_.insertBlock(QTextBlockFormat(), ReportTextFormat(false)); }
    QRectF block(int number)
    {
        return document_.documentLayout()->blockBoundingRect(document_.findBlockByNumber(number));
    }
    // Call block() for the document before this: asking for a rectangle is what makes the document
    // lay its blocks out, and the line can be read only after that.
    QTextLine firstLine(int number) { return document_.findBlockByNumber(number).layout()->lineAt(0); }
    qreal margin() const { return document_.documentMargin(); }

private:
    QTextDocument document_;
    QTextCursor cursor_;
};

// The height and the baseline of a line that holds a picture of that size.
std::pair<int, int> pictureLineMetrics(const QSizeF& size)
{
    // Both measures are rounded to whole pixels, because the tops of later lines are sums of these
    // heights and must agree between painting and hit testing.
    Sample sample;
    sample.addPicture(size);
    const QRectF block = sample.block(0);
    return {qRound(block.height()), qRound(sample.firstLine(0).ascent())};
}

// A piece of a line laid out on its own: left to right, or, for an isolated
// run, in the direction of its own first letter; from its left edge either way,
// its width counting its blanks, so that the next piece follows it.
std::unique_ptr<QTextLayout> layOutText(const QString& text, const QFont& font,
                                        const QList<QTextLayout::FormatRange>& formats, bool isolated)
{
    auto layout = std::make_unique<QTextLayout>(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    // Blanks at the end of a piece must count in naturalTextWidth, or the next piece would slide
    // left over them.
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    // Without AlignAbsolute, AlignLeft means the leading edge, which for a right-to-left run is
    // the right one: the text would stand at the far end of the very wide line set below.
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setTextDirection(isolated && text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    layout->setTextOption(option);
    layout->setFormats(formats);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    if (line.isValid()) {
        // Wide enough that the line's width never matters; only the natural width of its text is
        // used.
        line.setLineWidth(1e6);
        line.setPosition(QPointF(0, 0));
    }
    layout->endLayout();
    return layout;
}

}  // namespace

// One line ready to paint or to measure. Its pieces run from left to right without gaps, each
// covering columns from..to (to excluded), with x counted from the start of the text, before the
// margin and the scrolling. layOut's callers use it within one call and drop it, so its picture
// pointers are not held while the report grows.
struct ReportView::LaidOutLine {
    struct Piece {
        qsizetype from = 0;
        qsizetype to = 0;
        qreal x = 0;
        qreal width = 0;
        // Set for a piece of text and null for a picture; exactly one of text and picture is set.
        std::unique_ptr<QTextLayout> text;
        const ReportPicture* picture = nullptr;
    };
    std::vector<Piece> pieces;
    int ascent = 0;  // the baseline, from the line's top
    qsizetype length = 0;
};

// Takes the view's measures from a sample of two lines. The pitch is the distance between the tops
// of two blocks, not the height of one, so it holds whatever the layout puts between lines. The
// character width is averaged over a hundred zeros, so that rounding in a single one does not add
// up along a long line.
ReportView::ReportView(QWidget* parent) : QAbstractScrollArea(parent), normal_(ReportTextFormat(false).font())
{
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
    Sample sample;
    sample.addLine(QString(100, u'0'));
    sample.breakLine();
    sample.addLine(QStringLiteral("0"));
    pitch_ = qRound(sample.block(1).top() - sample.block(0).top());
    margin_ = qRound(sample.margin());
    charWidth_ = sample.firstLine(0).naturalTextWidth() / 100;
}

ReportView::~ReportView() = default;

// Starts over with another report, or with none when text is null. The measured pictures must be
// forgotten before reportGrew runs, because it goes on from picturesMeasured_ and would otherwise
// mix the old report's tall lines with the new one's.
void ReportView::setReport(const ReportText* text)
{
    text_ = text;
    anchor_ = cursor_ = {};
    tallLines_.clear();
    picturesMeasured_ = 0;
    linesShown_ = 0;
    reportGrew();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

void ReportView::reportGrew(bool complete)
{
    // Pictures come first: the scroll range and the last shown line below are both worked out from
    // the tall lines.
    updateTallLines();
    // A report written quickly calls this often, so the ranges are set at most once in
    // RangeEveryMs; complete sets them at once, so that the final lines can be reached.
    if (complete || !sinceRangeSet_.isValid() || sinceRangeSet_.elapsed() >= RangeEveryMs) {
        updateScrollRange();
        sinceRangeSet_.start();
    }
    // Only lines that land in the viewport need painting.
    const qsizetype lines = text_ ? text_->lineCount() : 0;
    if (lines != linesShown_ && linesShown_ <= lastShownLine() + 1)
        viewport()->update();
    linesShown_ = lines;
}

QString ReportView::toPlainText() const { return text_ ? text_->toPlainText() : QString(); }

// Measures the pictures added since the last call, each one once. Pictures are appended from top
// to bottom, so tallLines_ stays sorted by line, which the binary searches below rely on.
void ReportView::updateTallLines()
{
    if (!text_)
        return;
    const std::vector<ReportPicture>& pictures = text_->pictures();
    for (; picturesMeasured_ < pictures.size(); ++picturesMeasured_) {
        const ReportPicture& picture = pictures[picturesMeasured_];
        const auto [height, ascent] = pictureLineMetrics(picture.size);
        // A further picture on the same line only raises that line's entry. No later entry exists
        // yet, so no extraAbove has been worked out from the old height.
        if (!tallLines_.empty() && tallLines_.back().line == picture.at.line) {
            TallLine& tall = tallLines_.back();
            tall.height = std::max(tall.height, height);
            tall.ascent = std::max(tall.ascent, ascent);
            continue;
        }
        // The sum of what earlier tall lines add beyond the pitch. With a pitch of 13 and tall
        // lines of 50 and 30, the entries get 0 and 37, and a third would get 54.
        const qint64 above = tallLines_.empty() ? 0 : tallLines_.back().extraAbove + tallLines_.back().height - pitch_;
        // A picture lower than the text does not shrink its line, so what a tall line adds is
        // never negative and the tops keep growing with the line numbers.
        tallLines_.push_back({picture.at.line, std::max(height, pitch_), ascent, above});
    }
}

// The entry of a line with a picture, or null for a line of the usual pitch. The pointer holds
// only until tallLines_ changes.
const ReportView::TallLine* ReportView::tallLine(qsizetype line) const
{
    const auto found = std::lower_bound(tallLines_.begin(), tallLines_.end(), line,
                                        [](const TallLine& tall, qsizetype l) { return tall.line < l; });
    return found != tallLines_.end() && found->line == line ? &*found : nullptr;
}

int ReportView::lineHeight(qsizetype line) const
{
    const TallLine* tall = tallLine(line);
    return tall ? tall->height : pitch_;
}

qint64 ReportView::lineTop(qsizetype line) const
{
    // What the tall lines above this one add.
    const auto after = std::lower_bound(tallLines_.begin(), tallLines_.end(), line,
                                        [](const TallLine& tall, qsizetype l) { return tall.line < l; });
    qint64 extra = 0;
    if (after != tallLines_.begin()) {
        const TallLine& above = *(after - 1);
        extra = above.extraAbove + above.height - pitch_;
    }
    return margin_ + qint64(line) * pitch_ + extra;
}

// The reverse of lineTop. A y above the text gives the first line and one below it the last, so
// callers may pass points outside the report.
qsizetype ReportView::lineAt(qint64 y) const
{
    if (!text_)
        return 0;
    // The last tall line that begins at or above y, and the lines of the usual
    // pitch after it.
    const auto after = std::upper_bound(tallLines_.begin(), tallLines_.end(), y,
                                        [this](qint64 at, const TallLine& tall) { return at < lineTop(tall.line); });
    qsizetype line = 0;
    if (after == tallLines_.begin()) {
        line = qsizetype((std::max<qint64>(y - margin_, 0)) / pitch_);
    } else {
        const TallLine& tall = *(after - 1);
        const qint64 below = y - lineTop(tall.line) - tall.height;
        line = below < 0 ? tall.line : tall.line + 1 + qsizetype(below / pitch_);
    }
    return std::clamp<qsizetype>(line, 0, text_->lineCount() - 1);
}

qsizetype ReportView::lastShownLine() const
{
    return lineAt(qint64(verticalScrollBar()->value()) + viewport()->height());
}

// Counts lines of the usual pitch, tall or not, and at least one, so that the page keys move even
// in a very low viewport.
qsizetype ReportView::shownLines() const { return std::max(1, viewport()->height() / std::max(pitch_, 1)); }

void ReportView::updateScrollRange()
{
    const qsizetype lines = text_ ? text_->lineCount() : 0;
    const qint64 height = text_ ? lineTop(lines) + margin_ : 0;
    // An estimate from character counts, since measuring the true widths would mean laying out the
    // whole report.
    qreal width = text_ ? text_->longestLine() * charWidth_ : 0;
    if (text_) {
        for (const ReportPicture& picture : text_->pictures())
            width = std::max(width, picture.size.width() + picture.at.column * charWidth_);
    }
    const int contentWidth = int(std::ceil(width)) + 2 * margin_;
    // The height is counted in 64 bits, but a scroll bar takes an int, so the range is cut there;
    // it is 0 when the report fits.
    verticalScrollBar()->setRange(0, int(std::clamp<qint64>(height - viewport()->height(), 0, INT_MAX)));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(pitch_);
    horizontalScrollBar()->setRange(0, std::max(contentWidth - viewport()->width(), 0));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(std::max(1, qRound(charWidth_ * 2)));
}

// Cuts a line into pieces at its pictures and isolated runs and sets them side by side. Bold does
// not cut: it is a format inside a piece. The result has at least one piece, which xOf and
// positionAt rely on. It needs a report and a valid line number.
ReportView::LaidOutLine ReportView::layOut(qsizetype number) const
{
    LaidOutLine laidOut;
    const QString line = text_->line(number);
    laidOut.length = line.size();
    const std::vector<ColumnRun> boldRuns = text_->boldRuns(number);
    const std::vector<ColumnRun> isolatedRuns = text_->isolatedRuns(number);
    qreal x = 0;
    const auto addPiece = [&](qsizetype from, qsizetype to, bool isolated) {
        LaidOutLine::Piece piece;
        piece.from = from;
        piece.to = to;
        piece.x = x;
        QList<QTextLayout::FormatRange> formats;
        for (const ColumnRun& run : boldRuns) {
            // Bold runs count columns of the line, formats count from the piece's start: a run
            // 10..20 in a piece 15..30 becomes 5 characters from 0.
            const qsizetype start = std::max(run.from, from);
            const qsizetype stop = std::min(run.to, to);
            if (start < stop)
                formats.append({int(start - from), int(stop - start), ReportTextFormat(true)});
        }
        piece.text = layOutText(line.mid(from, to - from), normal_, formats, isolated);
        piece.width = piece.text->lineCount() > 0 ? piece.text->lineAt(0).naturalTextWidth() : 0;
        x += piece.width;
        laidOut.pieces.push_back(std::move(piece));
    };
    // The text between two columns: each isolated run a piece of its own.
    const auto addText = [&](qsizetype from, qsizetype to) {
        // Relies on the runs being in order. For columns 0..30 with a run at 10..15, the pieces
        // are 0..10, 10..15 isolated and 15..30.
        for (const ColumnRun& run : isolatedRuns) {
            const qsizetype start = std::max(run.from, from);
            const qsizetype stop = std::min(run.to, to);
            if (start >= stop)
                continue;
            if (start > from)
                addPiece(from, start, false);
            addPiece(start, stop, true);
            from = stop;
        }
        if (from < to)
            addPiece(from, to, false);
    };
    qsizetype from = 0;
    for (qsizetype mark = line.indexOf(QChar(ObjectMark)); mark >= 0;
         mark = line.indexOf(QChar(ObjectMark), mark + 1)) {
        // An object mark with no picture at its place is a character of the text itself; from is
        // left alone, so it stays within the next text piece.
        const ReportPicture* picture = text_->pictureAt({number, mark});
        if (!picture)
            continue;
        addText(from, mark);
        LaidOutLine::Piece piece;
        piece.from = mark;
        piece.to = mark + 1;
        piece.x = x;
        piece.width = picture->size.width();
        piece.picture = picture;
        laidOut.pieces.push_back(std::move(piece));
        x += picture->size.width();
        from = mark + 1;
    }
    addText(from, line.size());
    // An empty line still gets an empty piece, which gives the cursor a place and the line a
    // baseline.
    if (laidOut.pieces.empty())
        addPiece(0, 0, false);
    const TallLine* tall = tallLine(number);
    const LaidOutLine::Piece& first = laidOut.pieces.front();
    const int textAscent = first.text && first.text->lineCount() > 0 ? qRound(first.text->lineAt(0).ascent()) : 0;
    // A line with pictures takes the baseline measured with them, so that its text stands level
    // with the pictures' bottom edges.
    laidOut.ascent = tall ? tall->ascent : textAscent;
    return laidOut;
}

// The x of a position from the start of the text; callers add the margin and the scrolling.
qreal ReportView::xOf(const ReportPosition& at) const
{
    const LaidOutLine line = layOut(at.line);
    for (const LaidOutLine::Piece& piece : line.pieces) {
        // A column on the border of two pieces belongs to the end of the earlier one: with pieces
        // 0..10 and 10..15, column 10 is measured in the first.
        if (at.column > piece.to)
            continue;
        if (piece.picture)
            return piece.x + (at.column > piece.from ? piece.width : 0);
        return piece.x
               + (piece.text->lineCount() > 0 ? piece.text->lineAt(0).cursorToX(int(at.column - piece.from)) : 0);
    }
    return line.pieces.back().x + line.pieces.back().width;
}

ReportPosition ReportView::positionAt(const QPoint& point) const
{
    if (!text_)
        return {};
    const qsizetype number = lineAt(qint64(point.y()) + verticalScrollBar()->value());
    const qreal x = point.x() + horizontalScrollBar()->value() - margin_;
    const LaidOutLine line = layOut(number);
    for (const LaidOutLine::Piece& piece : line.pieces) {
        // The last piece also takes whatever lies to its right, so a click past the end of the
        // line lands at its end.
        if (x >= piece.x + piece.width && &piece != &line.pieces.back())
            continue;
        // The left half of a picture means before it, the right half after it.
        if (piece.picture)
            return {number, x < piece.x + piece.width / 2 ? piece.from : piece.to};
        const int column = piece.text->lineCount() > 0 ? piece.text->lineAt(0).xToCursor(x - piece.x) : 0;
        return {number, piece.from + column};
    }
    return {number, 0};
}

void ReportView::paintEvent(QPaintEvent* event)
{
    if (!text_)
        return;
    QPainter painter(viewport());
    const qint64 scrollY = verticalScrollBar()->value();
    const qreal left = margin_ - horizontalScrollBar()->value();
    // Only the lines that the area to repaint touches are read and laid out, so the cost does not
    // grow with the report.
    const qsizetype first = lineAt(scrollY + event->rect().top());
    const qsizetype last = lineAt(scrollY + event->rect().bottom());
    const ReportPosition start = selectionStart();
    const ReportPosition end = selectionEnd();
    QTextCharFormat selected;
    selected.setBackground(palette().brush(QPalette::Highlight));
    selected.setForeground(palette().brush(QPalette::HighlightedText));
    painter.setPen(Qt::black);
    for (qsizetype number = first; number <= last; ++number) {
        const LaidOutLine line = layOut(number);
        const qreal top = qreal(lineTop(number) - scrollY);
        // The selected columns of this line.
        const qsizetype selectedFrom = number == start.line ? start.column : 0;
        const qsizetype selectedTo = number == end.line ? end.column : line.length;
        const bool anySelected = hasSelection() && number >= start.line && number <= end.line;
        for (const LaidOutLine::Piece& piece : line.pieces) {
            const qreal x = left + piece.x;
            if (piece.picture) {
                // The picture stands on the line's baseline, so pictures of different heights
                // share a bottom edge.
                const QRectF box(x, top + line.ascent - piece.picture->size.height(), piece.width,
                                 piece.picture->size.height());
                painter.drawImage(box, piece.picture->image);
                if (anySelected && selectedFrom <= piece.from && selectedTo >= piece.to) {
                    QColor highlight = palette().color(QPalette::Highlight);
                    // Half transparent, so that the selected picture shows through.
                    highlight.setAlpha(96);
                    painter.fillRect(box, highlight);
                }
                continue;
            }
            if (piece.text->lineCount() == 0)
                continue;
            QList<QTextLayout::FormatRange> selections;
            if (anySelected) {
                const qsizetype from = std::max(selectedFrom, piece.from);
                const qsizetype to = std::min(selectedTo, piece.to);
                if (from < to)
                    selections.append({int(from - piece.from), int(to - from), selected});
            }
            // draw() takes the top of the layout, so the piece's own ascent is taken off to bring
            // its baseline to the line's.
            const qreal baseline = top + line.ascent - piece.text->lineAt(0).ascent();
            piece.text->draw(&painter, QPointF(x, baseline), selections);
        }
    }
    // Painted after the text so that nothing covers it, and only with the focus, which is why both
    // focus events repaint.
    if (hasFocus() && cursor_.line >= first && cursor_.line <= last) {
        const qreal x = left + xOf(cursor_);
        const qreal top = qreal(lineTop(cursor_.line) - scrollY);
        painter.fillRect(QRectF(x, top, 1, lineHeight(cursor_.line)), palette().color(QPalette::Text));
    }
}

void ReportView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The ranges and page steps depend on the viewport's size.
    updateScrollRange();
}

// Brings a position into the text. The line is settled first, because the limit for the column is
// that line's length: column 50 on a line of 20 characters becomes 20.
ReportPosition ReportView::clamped(ReportPosition at) const
{
    if (!text_)
        return {};
    at.line = std::clamp<qsizetype>(at.line, 0, text_->lineCount() - 1);
    at.column = std::clamp<qsizetype>(at.column, 0, text_->line(at.line).size());
    return at;
}

// Unlike moveCursor, this does not scroll, so selecting the whole report leaves the view where it
// is.
void ReportView::setSelection(const ReportPosition& anchor, const ReportPosition& cursor)
{
    anchor_ = clamped(anchor);
    cursor_ = clamped(cursor);
    viewport()->update();
}

void ReportView::selectAll() { setSelection({}, text_ ? text_->end() : ReportPosition{}); }

QString ReportView::selectedText() const
{
    return text_ && hasSelection() ? text_->text(selectionStart(), selectionEnd()) : QString();
}

void ReportView::copy() const
{
    // With nothing selected the clipboard keeps what it had. The object marks of pictures are
    // dropped, as they mean nothing in plain text.
    if (hasSelection())
        QApplication::clipboard()->setText(selectedText().remove(QChar(ObjectMark)));
}

// Moves the cursor to the nearest position in the text and scrolls to it. With keepAnchor the
// selection stretches from where it began; without it the selection becomes empty.
void ReportView::moveCursor(const ReportPosition& to, bool keepAnchor)
{
    cursor_ = clamped(to);
    if (!keepAnchor)
        anchor_ = cursor_;
    ensureVisible(cursor_);
    viewport()->update();
}

// Scrolls as little as needed in each direction, and not at all when the position is already in
// view.
void ReportView::ensureVisible(const ReportPosition& at)
{
    const qint64 top = lineTop(at.line);
    const qint64 bottom = top + lineHeight(at.line);
    QScrollBar* vertical = verticalScrollBar();
    if (top < vertical->value())
        vertical->setValue(int(top));
    else if (bottom > vertical->value() + viewport()->height())
        vertical->setValue(int(bottom - viewport()->height()));
    // Counted with the margin, as the scroll bar counts. In a viewport 400 wide with a margin of
    // 4, x = 500 scrolls to 105: the cursor then shows at 395, with the margin free on its right.
    const int x = qRound(xOf(at)) + margin_;
    QScrollBar* horizontal = horizontalScrollBar();
    if (x < horizontal->value())
        horizontal->setValue(x - margin_);
    else if (x >= horizontal->value() + viewport()->width())
        horizontal->setValue(x - viewport()->width() + margin_ + 1);
}

// The end of a line is a position of its own, so a step from it goes to the start of the next
// line. At the end of the report the position comes back unchanged.
ReportPosition ReportView::nextPosition(const ReportPosition& at) const
{
    if (at.column < text_->line(at.line).size())
        return {at.line, at.column + 1};
    return at.line + 1 < text_->lineCount() ? ReportPosition{at.line + 1, 0} : at;
}

ReportPosition ReportView::previousPosition(const ReportPosition& at) const
{
    if (at.column > 0)
        return {at.line, at.column - 1};
    return at.line > 0 ? ReportPosition{at.line - 1, text_->line(at.line - 1).size()} : at;
}

void ReportView::mousePressEvent(QMouseEvent* event)
{
    // Other buttons leave the cursor alone, so a right click keeps the selection for the menu.
    if (event->button() != Qt::LeftButton || !text_) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    moveCursor(positionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void ReportView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || !text_)
        return;
    // The anchor stays where the button went down. A pointer dragged out of the viewport gives a
    // position beyond its edge, and moveCursor scrolls there.
    moveCursor(positionAt(event->position().toPoint()), true);
}

void ReportView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !text_)
        return;
    // The word under the pointer.
    const ReportPosition at = positionAt(event->position().toPoint());
    const QString line = text_->line(at.line);
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, line);
    words.setPosition(at.column);
    // On a boundary the word starts right here; going back would take the word before. In "Ala
    // ma", columns 4 and 5 both select 4..6.
    qsizetype from = words.isAtBoundary() ? at.column : words.toPreviousBoundary();
    // The search backwards may have moved the finder, so it is set again before looking forwards.
    words.setPosition(at.column);
    qsizetype to = words.toNextBoundary();
    if (from < 0)
        from = 0;
    // The finder gives -1 when no boundary follows, as at the end of the line.
    if (to < 0)
        to = line.size();
    setSelection({at.line, from}, {at.line, to});
}

void ReportView::keyPressEvent(QKeyEvent* event)
{
    if (!text_) {
        event->ignore();
        return;
    }
    if (event == QKeySequence::Copy) {
        copy();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        selectAll();
        return;
    }
    const qsizetype page = shownLines();
    // Each entry pairs the key that moves with the one that selects, and a target worked out only
    // when its key matches. Targets may lie outside the text, such as line -1, since moveCursor
    // clamps them. The clamped column is the one kept: going down through a short line and on
    // continues from the shorter column.
    const struct {
        QKeySequence::StandardKey move;
        QKeySequence::StandardKey select;
        std::function<ReportPosition()> to;
    } moves[] =
        {
            {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, [&] { return nextPosition(cursor_); }},
            {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar,
             [&] { return previousPosition(cursor_); }},
            {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine,
             [&] {
        return ReportPosition{cursor_.line + 1, cursor_.column};
             }},
            {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine,
             [&] {
        return ReportPosition{cursor_.line - 1, cursor_.column};
             }},
      {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage,
       [&] {
        return ReportPosition{cursor_.line + page, cursor_.column};
       }},
        {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage,
         [&] {
        return ReportPosition{cursor_.line - page, cursor_.column};
         }},
        {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine,
         [&] {
        return ReportPosition{cursor_.line, 0};
         }},
        {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine,
         [&] {
        return ReportPosition{cursor_.line, text_->line(cursor_.line).size()};
         }},
        {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, [] { return ReportPosition{}; }},
        {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, [&] { return text_->end(); }},
        };
    for (const auto& move : moves) {
        if (event->matches(move.move) || event->matches(move.select)) {
            moveCursor(move.to(), event->matches(move.select));
            return;
        }
    }
    // Everything else (Esc, Enter) goes to the window.
    event->ignore();
}

void ReportView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* copyAction = menu.addAction(GetText(QStringLiteral("drukowanie9"), QStringLiteral("Kopiuj")));
    // Matches copy(), which does nothing without a selection.
    copyAction->setEnabled(hasSelection());
    QAction* selectAllAction =
        menu.addAction(GetText(QStringLiteral("drukowanie10"), QStringLiteral("Zaznacz wszystko")));
    QAction* chosen = ExecPopupMenu(&menu, event->globalPos());
    if (chosen == copyAction)
        copy();
    else if (chosen == selectAllAction)
        selectAll();
}

void ReportView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void ReportView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

}  // namespace brivna
