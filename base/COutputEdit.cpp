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
    m_lines.emplace_back();
    updateFonts();
}

void COutputEdit::updateFonts()
{
    for (int i = 0; i < int(m_fonts.size()); ++i) {
        QFont f = font();
        f.setBold(i & 1);
        f.setItalic(i & 2);
        f.setUnderline(i & 4);
        m_fonts[size_t(i)] = f;
    }
    m_measured = 0;
    m_widestLine = 0;
    layoutSoon();
}

const QFont& COutputEdit::fontOf(const Run& run) const
{
    return m_fonts[size_t(fontIndex(run.bold, run.italic, run.underline))];
}

void COutputEdit::append(const QString& text, QRgb colour, bool underline, bool bold, bool italic, bool lineEnd)
{
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            break;
        qsizetype cut = end;
        if (cut > start && text[cut - 1] == u'\r')
            --cut;
        appendRun(text.mid(start, cut - start), colour, underline, bold, italic);
        closeLine();
        start = end + 1;
    }
    appendRun(start == 0 ? text : text.mid(start), colour, underline, bold, italic);
    if (lineEnd)
        closeLine();
    layoutSoon();
}

void COutputEdit::appendRun(const QString& text, QRgb colour, bool underline, bool bold, bool italic)
{
    if (text.isEmpty())
        return;
    Line& line = m_lines.back();
    line.runs.append({text, colour, bold, italic, underline});
    line.length += int(text.size());
}

void COutputEdit::closeLine()
{
    m_lines.emplace_back();
    m_scrollToEnd = true;
}

void COutputEdit::clear()
{
    m_lines.clear();
    m_lines.emplace_back();
    m_measured = 0;
    m_widestLine = 0;
    m_anchor = m_cursor = {};
    layoutSoon();
}

QString COutputEdit::lineText(int line) const
{
    QString text;
    const Line& l = m_lines[size_t(line)];
    text.reserve(l.length);
    for (const Run& run : l.runs)
        text += run.text;
    return text;
}

QString COutputEdit::toPlainText() const
{
    QString text;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (i > 0)
            text += u'\n';
        for (const Run& run : m_lines[i].runs)
            text += run.text;
    }
    return text;
}

// Placing the lines waits for the event loop and for the view to be shown: a command writes
// its lines between two turns of the loop, often into a tab nobody looks at.
void COutputEdit::layoutSoon()
{
    if (m_layoutPending || !isVisible())
        return;
    m_layoutPending = true;
    QMetaObject::invokeMethod(this, &COutputEdit::layout, Qt::QueuedConnection);
}

void COutputEdit::layout()
{
    m_layoutPending = false;
    if (!isVisible())
        return;
    ++m_layoutPasses;
    const QFontMetrics metrics(m_fonts[size_t(fontIndex(true, false, false))]);
    auto width = [&](const Line& line) {
        int w = 0;
        for (const Run& run : line.runs)
            w += metrics.horizontalAdvance(run.text);
        return w;
    };
    // Closed lines are measured once; the open last one may still grow.
    for (const size_t closed = m_lines.size() - 1; m_measured < closed; ++m_measured)
        m_widestLine = std::max(m_widestLine, width(m_lines[m_measured]));
    const int widest = std::max(m_widestLine, width(m_lines.back()));
    m_charWidth = std::max(1, metrics.averageCharWidth());

    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, std::max(0, lineCount() - visibleRows()));
    vertical->setPageStep(visibleRows());
    vertical->setSingleStep(1);
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, std::max(0, widest + 2 * Margin - viewport()->width()));
    horizontal->setPageStep(viewport()->width());
    horizontal->setSingleStep(m_charWidth);
    if (std::exchange(m_scrollToEnd, false))
        vertical->setValue(vertical->maximum());
    viewport()->update();
}

int COutputEdit::rowHeight() const { return std::max(1, QFontMetrics(m_fonts[0]).lineSpacing()); }

int COutputEdit::visibleRows() const { return std::max(1, viewport()->height() / rowHeight()); }

void COutputEdit::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const int height = rowHeight();
    const int ascent = QFontMetrics(m_fonts[0]).ascent();
    const int first = verticalScrollBar()->value();
    const int last = std::min(lineCount(), first + viewport()->height() / height + 2);
    const auto [from, to] = selection();
    const QPalette& colours = palette();
    for (int i = first; i < last; ++i) {
        const int top = (i - first) * height;
        int x = Margin - horizontalScrollBar()->value();
        int column = 0;
        for (const Run& run : m_lines[size_t(i)].runs) {
            const QFont& runFont = fontOf(run);
            const QFontMetrics metrics(runFont);
            const int runWidth = metrics.horizontalAdvance(run.text);
            if (x < viewport()->width() && x + runWidth > 0) {
                painter.setFont(runFont);
                // The selected part of the run on the highlight, the rest in the run's colour.
                const int selStart = i == from.line ? from.column : (i > from.line ? 0 : INT_MAX);
                const int selEnd = i == to.line ? to.column : (i < to.line ? INT_MAX : 0);
                const int a = std::clamp(selStart - column, 0, int(run.text.size()));
                const int b = std::clamp(selEnd - column, 0, int(run.text.size()));
                if (hasSelection() && a < b) {
                    const int left = x + metrics.horizontalAdvance(run.text.left(a));
                    const int right = x + metrics.horizontalAdvance(run.text.left(b));
                    painter.fillRect(QRect(left, top, right - left, height), colours.highlight());
                }
                painter.setPen(QColor::fromRgb(run.colour));
                painter.drawText(x, top + ascent, run.text);
                if (hasSelection() && a < b) {
                    const int left = x + metrics.horizontalAdvance(run.text.left(a));
                    painter.setPen(colours.highlightedText().color());
                    painter.drawText(left, top + ascent, run.text.mid(a, b - a));
                }
            }
            x += runWidth;
            column += int(run.text.size());
        }
    }
}

void COutputEdit::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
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
    p.line = std::clamp(verticalScrollBar()->value() + point.y() / rowHeight(), 0, lineCount() - 1);
    const int x = point.x() - Margin + horizontalScrollBar()->value();
    int left = 0;
    for (const Run& run : m_lines[size_t(p.line)].runs) {
        const QFontMetrics metrics(fontOf(run));
        for (const QChar c : run.text) {
            const int w = metrics.horizontalAdvance(c);
            if (x < left + w / 2)
                return p;
            left += w;
            ++p.column;
        }
    }
    return p;
}

std::pair<COutputEdit::Position, COutputEdit::Position> COutputEdit::selection() const
{
    return std::minmax(m_anchor, m_cursor);
}

void COutputEdit::selectAll()
{
    m_anchor = {};
    m_cursor = {lineCount() - 1, m_lines.back().length};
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
    if (!(event->modifiers() & Qt::ShiftModifier))
        m_anchor = m_cursor;
    viewport()->update();
}

void COutputEdit::mouseMoveEvent(QMouseEvent* event)
{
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
    m_cursor = {p.line, m_lines[size_t(p.line)].length};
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
    all->setShortcut(QKeySequence::SelectAll);
    menu.exec(event->globalPos());
}
