#pragma once
// The box that shows a report: the lines of its text (reports/ReportText.h)
// in the report font, laid out only where they show, so that a report of a
// million lines opens and scrolls as one of ten does, and shows its first
// lines while the rest is still being written. Text can be selected with the
// mouse and the keyboard and copied; nothing can be typed into it.
//
// The lines stand where a rich-text document puts them: from a margin of 4
// pixels, one line pitch apart, a line that holds a picture as tall as the
// document makes it.

#include "reports/ReportText.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QFont>

#include <memory>
#include <vector>

class QTextLayout;

namespace brivna {

class ReportView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ReportView(QWidget* parent = nullptr);
    ~ReportView() override;

    // The text shown, which the view reads and does not own; null shows nothing.
    void setReport(const ReportText* text);
    const ReportText* report() const { return text_; }
    // The text has grown: the new lines that show are painted, and the
    // scroll range follows. While the text is still being written
    // (complete false) the range follows a few times a second: a scroll bar
    // repainted at every turn would cost more than the lines it scrolls.
    void reportGrew(bool complete = true);

    QString toPlainText() const;

    // The selection runs from the anchor to the cursor.
    void setSelection(const ReportPosition& anchor, const ReportPosition& cursor);
    void selectAll();
    bool hasSelection() const { return anchor_ != cursor_; }
    ReportPosition cursorPosition() const { return cursor_; }
    ReportPosition selectionStart() const { return std::min(anchor_, cursor_); }
    ReportPosition selectionEnd() const { return std::max(anchor_, cursor_); }
    QString selectedText() const;
    // Puts the selected text on the clipboard; pictures are left out.
    void copy() const;

    // The position nearest to a point of the viewport.
    ReportPosition positionAt(const QPoint& point) const;
    // Where a line's top is, from the top of the whole text, in pixels.
    qint64 lineTop(qsizetype line) const;
    // The last line that the viewport shows.
    qsizetype lastShownLine() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // A line that holds pictures, and so may be taller than the others.
    struct TallLine {
        qsizetype line = 0;
        int height = 0;
        int ascent = 0;
        qint64 extraAbove = 0;  // what the tall lines above it add to the pitch
    };
    // One line laid out: its text in pieces between its pictures.
    struct LaidOutLine;

    LaidOutLine layOut(qsizetype line) const;
    const TallLine* tallLine(qsizetype line) const;
    int lineHeight(qsizetype line) const;
    qsizetype lineAt(qint64 y) const;
    qreal xOf(const ReportPosition& at) const;
    void updateTallLines();
    void updateScrollRange();
    void moveCursor(const ReportPosition& to, bool keepAnchor);
    void ensureVisible(const ReportPosition& at);
    ReportPosition clamped(ReportPosition at) const;
    ReportPosition nextPosition(const ReportPosition& at) const;
    ReportPosition previousPosition(const ReportPosition& at) const;
    qsizetype shownLines() const;

    const ReportText* text_ = nullptr;
    QFont normal_;
    int pitch_ = 0;
    int margin_ = 4;
    qreal charWidth_ = 0;
    std::vector<TallLine> tallLines_;
    std::size_t picturesMeasured_ = 0;
    qsizetype linesShown_ = 0;
    QElapsedTimer sinceRangeSet_;
    ReportPosition anchor_;
    ReportPosition cursor_;
};

}  // namespace brivna
