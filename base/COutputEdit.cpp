/*
 * Keeps output text as a deque of lines, each one string plus the spans where its colour or face
 * changes, and draws just the rows in view. Appended text is split at line feeds and added to the
 * open last line; a queued layout pass then sets the scroll ranges and repaints. Painting and hit
 * testing both walk a line's spans through forEachPart and pick the face from m_fonts by the
 * span's look. Mouse and keys move m_anchor and m_cursor, the two ends of the selection that
 * painting and copying read.
 */
#include "COutputEdit.h"

#include "LanguagePack.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace {

constexpr int Margin = 4;
constexpr unsigned TextCopy = 84119;
constexpr unsigned TextSelectAll = 84120;

// Packs the three flags into bits 0 to 2, so bold with underline gives 1 | 4 = 5. The result is
// both Span::look and the index into the eight m_fonts; updateFonts and lineRuns test the same
// bits and must change with it.
int fontIndex(bool bold, bool italic, bool underline)
{
    return (bold ? 1 : 0) | (italic ? 2 : 0) | (underline ? 4 : 0);
}

}  // namespace

COutputEdit::COutputEdit(QWidget* parent) : QAbstractScrollArea(parent)
{
    QFont font(QStringLiteral("Courier"), 10);
    font.setStyleHint(QFont::TypeWriter);
    setFont(font);
    // Long lines scroll sideways rather than wrap, so columns of a report stay aligned.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // From here on there is at least one line, the open one: appendRun, layout and selectAll use
    // m_lines.back() without a test, and clear puts an empty line back for the same reason.
    m_lines.emplace_back();
    // Needed even though setFont may already have led here through changeEvent: it gives
    // m_latinWidths its first values.
    updateFonts();
}

// Derives the eight faces from the widget's font and drops what was measured with the old ones.
// With m_measured back at 0, the next layout measures every closed line again.
void COutputEdit::updateFonts()
{
    for (int i = 0; i < int(m_fonts.size()); ++i) {
        QFont f = font();
        f.setBold(i & 1);
        f.setItalic(i & 2);
        f.setUnderline(i & 4);
        m_fonts[size_t(i)] = f;
    }
    m_latinWidths.fill(-1);
    m_otherWidths.clear();
    m_measured = 0;
    m_widestLine = 0;
    layoutSoon();
}

// Calls visit(text of the part, its span) for each part of the line in turn.
template <typename Visit>
void COutputEdit::forEachPart(const Line& line, Visit visit)
{
    for (qsizetype i = 0; i < line.spans.size(); ++i) {
        const int start = line.spans[i].start;
        // A part ends where the next span starts, the last one at the end of the text: "ab" in red
        // and "cde" in blue have starts 0 and 2 and give the parts 0..2 and 2..5, ends excluded. A
        // line without spans gets no visit.
        const int end = i + 1 < line.spans.size() ? line.spans[i + 1].start : int(line.text.size());
        visit(QStringView(line.text).mid(start, end - start), line.spans[i]);
    }
}

QList<COutputEdit::Run> COutputEdit::lineRuns(int line) const
{
    QList<Run> runs;
    forEachPart(m_lines[size_t(line)], [&runs](QStringView text, const Span& span) {
        runs.append({text.toString(), span.colour, (span.look & 1) != 0, (span.look & 2) != 0, (span.look & 4) != 0});
    });
    return runs;
}

// Closes a line at each "\n" and leaves the rest on the open line. "a\r\nb" puts "a" on a closed
// line and "b" on the open one; "x\n" with lineEnd set closes two lines, the second one empty.
void COutputEdit::append(const QString& text, QRgb colour, bool underline, bool bold, bool italic, bool lineEnd)
{
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            break;
        qsizetype cut = end;
        // The "\r" of a "\r\n" pair is dropped, other ones stay in the text. The test against
        // start keeps the index valid when the piece is empty.
        if (cut > start && text[cut - 1] == u'\r')
            --cut;
        appendRun(QStringView(text).mid(start, cut - start), colour, underline, bold, italic);
        closeLine();
        start = end + 1;
    }
    appendRun(QStringView(text).mid(start), colour, underline, bold, italic);
    if (lineEnd)
        closeLine();
    layoutSoon();
}

void COutputEdit::appendRun(QStringView text, QRgb colour, bool underline, bool bold, bool italic)
{
    // Empty text must not add a span: this way no part has zero length and an empty line has no
    // spans.
    if (text.isEmpty())
        return;
    Line& line = m_lines.back();
    const quint8 look = quint8(fontIndex(bold, italic, underline));
    // Text in the look of the previous span just extends that part. A new span takes the text
    // length as its start, so it has to be added before the text is.
    if (line.spans.isEmpty() || line.spans.back().colour != colour || line.spans.back().look != look)
        line.spans.append({int(line.text.size()), colour, look});
    line.text += text;
}

void COutputEdit::closeLine()
{
    m_lines.emplace_back();
    // Only a closed line makes the view follow the output; the flag waits, also while the view is
    // hidden, until layout uses it.
    m_scrollToEnd = true;
}

void COutputEdit::clear()
{
    m_lines.clear();
    m_lines.emplace_back();
    m_measured = 0;
    m_widestLine = 0;
    // The old positions could name lines that are gone, which later painting or copying would then
    // use as the selection.
    m_anchor = m_cursor = {};
    layoutSoon();
}

QString COutputEdit::toPlainText() const
{
    // Line feeds stand between lines, not after the last: one closed line "a" gives "a\n", because
    // the empty open line follows it.
    QString text;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (i > 0)
            text += u'\n';
        text += m_lines[i].text;
    }
    return text;
}

// Placing the lines waits for the event loop and for the view to be shown: a command writes
// its lines between two turns of the loop, often into a tab nobody looks at.
void COutputEdit::layoutSoon()
{
    // While a pass is queued, further calls add none. A hidden view queues nothing; showEvent asks
    // again when it appears.
    if (m_layoutPending || !isVisible())
        return;
    m_layoutPending = true;
    QMetaObject::invokeMethod(this, &COutputEdit::layout, Qt::QueuedConnection);
}

void COutputEdit::layout()
{
    // Cleared before the visibility test: if the view was hidden after the call was queued, a flag
    // left set would block all later passes.
    m_layoutPending = false;
    if (!isVisible())
        return;
    ++m_layoutPasses;
    // Closed lines are measured once; the open last one may still grow.
    for (const size_t closed = m_lines.size() - 1; m_measured < closed; ++m_measured)
        m_widestLine = std::max(m_widestLine, lineWidth(m_lines[m_measured]));
    const int widest = std::max(m_widestLine, lineWidth(m_lines.back()));

    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, std::max(0, lineCount() - visibleRows()));
    vertical->setPageStep(visibleRows());
    vertical->setSingleStep(1);
    QScrollBar* horizontal = horizontalScrollBar();
    // The margin counts on both sides: a widest line of 500 pixels in a viewport of 400 gives 500
    // + 8 - 400 = 108.
    horizontal->setRange(0, std::max(0, widest + 2 * Margin - viewport()->width()));
    horizontal->setPageStep(viewport()->width());
    horizontal->setSingleStep(charWidth(u'x'));
    // Must follow setRange, as it goes to the new maximum. The flag is reset, so a later pass
    // without new lines leaves the user's scroll position alone.
    if (std::exchange(m_scrollToEnd, false))
        vertical->setValue(vertical->maximum());
    viewport()->update();
}

// The width of a line for the scroll range, from each character's advance in the bold face
// (the widest): shaping every line a command wrote would cost more than writing it.
int COutputEdit::lineWidth(const Line& line)
{
    int width = 0;
    for (const QChar c : line.text)
        width += charWidth(c);
    return width;
}

// Measures a character once per font: codes below 256 are kept in an array where -1 means not yet
// measured, the others in a hash.
int COutputEdit::charWidth(QChar c)
{
    const char16_t code = c.unicode();
    if (code < m_latinWidths.size()) {
        int& known = m_latinWidths[code];
        if (known < 0)
            known = QFontMetrics(m_fonts[size_t(fontIndex(true, false, false))]).horizontalAdvance(c);
        return known;
    }
    auto it = m_otherWidths.constFind(code);
    if (it == m_otherWidths.cend())
        it = m_otherWidths.insert(code, QFontMetrics(m_fonts[size_t(fontIndex(true, false, false))]).horizontalAdvance(c));
    return *it;
}

// At least 1, because visibleRows, paintEvent and positionAt divide by it.
int COutputEdit::rowHeight() const { return std::max(1, QFontMetrics(m_fonts[0]).lineSpacing()); }

int COutputEdit::visibleRows() const { return std::max(1, viewport()->height() / rowHeight()); }

void COutputEdit::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const int height = rowHeight();
    const int ascent = QFontMetrics(m_fonts[0]).ascent();
    const int first = verticalScrollBar()->value();
    // Two rows beyond the whole ones cover a row cut off at the bottom: 105 pixels at 20 a row
    // give 5 + 2 = 7, where 6 can show.
    const int last = std::min(lineCount(), first + viewport()->height() / height + 2);
    const auto [from, to] = selection();
    const QPalette& colours = palette();
    for (int i = first; i < last; ++i) {
        const int top = (i - first) * height;
        int x = Margin - horizontalScrollBar()->value();
        const int selStart = i == from.line ? from.column : (i > from.line ? 0 : INT_MAX);
        const int selEnd = i == to.line ? to.column : (i < to.line ? INT_MAX : 0);
        forEachPart(m_lines[size_t(i)], [&](QStringView view, const Span& span) {
            const QFont& partFont = m_fonts[span.look];
            const QFontMetrics metrics(partFont);
            const QString part = view.toString();
            const int partWidth = metrics.horizontalAdvance(part);
            if (x < viewport()->width() && x + partWidth > 0) {
                painter.setFont(partFont);
                // The selected piece on the highlight, the rest in the part's colour.
                const int a = std::clamp(selStart - span.start, 0, int(part.size()));
                // Columns of the line become offsets in the part: selection 3..10 over a part of 3
                // characters starting at 2 gives 1..3.
                const int b = std::clamp(selEnd - span.start, 0, int(part.size()));
                const bool selected = hasSelection() && a < b;
                const int left = selected ? x + metrics.horizontalAdvance(part.left(a)) : 0;
                if (selected) {
                    const int right = x + metrics.horizontalAdvance(part.left(b));
                    painter.fillRect(QRect(left, top, right - left, height), colours.highlight());
                }
                painter.setPen(QColor::fromRgb(span.colour));
                painter.drawText(x, top + ascent, part);
                if (selected) {
                    painter.setPen(colours.highlightedText().color());
                    // Drawn a second time over the part, at the offset measured within the whole
                    // part, so the text does not shift when it is selected.
                    painter.drawText(left, top + ascent, part.mid(a, b - a));
                }
            }
            // Parts outside the viewport advance x too, since the next part starts there.
            x += partWidth;
        });
    }
}

void COutputEdit::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The bar still has the range of the last layout, so this tells whether the user was at the
    // bottom before the resize; if so, the view stays there.
    const bool atEnd = verticalScrollBar()->value() == verticalScrollBar()->maximum();
    m_scrollToEnd = m_scrollToEnd || atEnd;
    layoutSoon();
}

void COutputEdit::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    layoutSoon();
}

void COutputEdit::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateFonts();
}

COutputEdit::Position COutputEdit::positionAt(const QPoint& point) const
{
    Position p;
    // The clamp matters during a drag, when the point can lie above or below the viewport.
    p.line = std::clamp(verticalScrollBar()->value() + point.y() / rowHeight(), 0, lineCount() - 1);
    const int x = point.x() - Margin + horizontalScrollBar()->value();
    int left = 0;
    bool found = false;
    forEachPart(m_lines[size_t(p.line)], [&](QStringView part, const Span& span) {
        const QFontMetrics metrics(m_fonts[span.look]);
        for (const QChar c : part) {
            // Returning from the visitor ends just this part; forEachPart goes on to the next
            // ones, which must not move the column any further.
            if (found)
                return;
            const int w = metrics.horizontalAdvance(c);
            // The nearer edge of a character wins: with widths of 10, x = 14 gives column 1 and x
            // = 16 column 2. Past the end the column is the line's length.
            if (x < left + w / 2) {
                found = true;
                return;
            }
            left += w;
            ++p.column;
        }
    });
    return p;
}

std::pair<COutputEdit::Position, COutputEdit::Position> COutputEdit::selection() const
{
    // The anchor lies after the cursor when the user drags backwards; callers get the two in text
    // order, by line and then by column.
    return std::minmax(m_anchor, m_cursor);
}

void COutputEdit::selectAll()
{
    m_anchor = {};
    m_cursor = {lineCount() - 1, int(m_lines.back().text.size())};
    viewport()->update();
}

QString COutputEdit::selectedText() const
{
    const auto [from, to] = selection();
    QString text;
    for (int i = from.line; i <= to.line && i < lineCount(); ++i) {
        const QString line = lineText(i);
        const int start = i == from.line ? from.column : 0;
        const int end = i == to.line ? to.column : int(line.size());
        if (i > from.line)
            text += u'\n';
        text += line.mid(start, end - start);
    }
    return text;
}

void COutputEdit::copy() const
{
    if (hasSelection())
        QApplication::clipboard()->setText(selectedText());
}

void COutputEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    m_cursor = positionAt(event->position().toPoint());
    // With Shift the anchor stays, so the click extends the selection.
    if (!(event->modifiers() & Qt::ShiftModifier))
        m_anchor = m_cursor;
    viewport()->update();
}

void COutputEdit::mouseMoveEvent(QMouseEvent* event)
{
    // A move event carries no button of its own, so the held ones are tested.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    m_cursor = positionAt(event->position().toPoint());
    viewport()->update();
}

void COutputEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click takes the whole line: most lines name one object.
    const Position p = positionAt(event->position().toPoint());
    m_anchor = {p.line, 0};
    m_cursor = {p.line, int(m_lines[size_t(p.line)].text.size())};
    viewport()->update();
}

void COutputEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy))
        return copy();
    if (event->matches(QKeySequence::SelectAll))
        return selectAll();
    if (event->matches(QKeySequence::MoveToStartOfDocument))
        return verticalScrollBar()->setValue(0);
    if (event->matches(QKeySequence::MoveToEndOfDocument))
        return verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    QAbstractScrollArea::keyPressEvent(event);
}

void COutputEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* copyAction = menu.addAction(loadText(TextCopy), this, &COutputEdit::copy);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(hasSelection());
    QAction* all = menu.addAction(loadText(TextSelectAll), this, &COutputEdit::selectAll);
    // The shortcuts here show the keys in the menu; with the menu closed, keyPressEvent handles
    // them.
    all->setShortcut(QKeySequence::SelectAll);
    menu.exec(event->globalPos());
}
