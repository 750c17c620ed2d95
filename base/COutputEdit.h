#pragma once
// One read-only view of the output window. Its lines are kept as runs of text, each run with
// its own look, and laid out only for the rows on screen: a command that writes a line per
// object must not wait for a text document to lay out every line it wrote.
#include <QAbstractScrollArea>
#include <QFont>
#include <QHash>
#include <QList>
#include <QRgb>

#include <QVarLengthArray>

#include <array>
#include <deque>

class COutputEdit : public QAbstractScrollArea {
    Q_OBJECT
public:
    struct Run {
        QString text;
        QRgb colour;
        bool bold, italic, underline;
    };
    // A position in the text: line and character within the line's plain text.
    struct Position {
        int line = 0;
        int column = 0;
        auto operator<=>(const Position&) const = default;
    };

    explicit COutputEdit(QWidget* parent = nullptr);

    // Writes text at the end in one look; with lineEnd the line is closed after it. A "\n"
    // inside the text closes a line as well.
    void append(const QString& text, QRgb colour, bool underline, bool bold, bool italic, bool lineEnd);
    void clear();

    // The lines, the last one still open (empty after a line end), as a text document has them.
    int lineCount() const { return int(m_lines.size()); }
    QString lineText(int line) const { return m_lines[size_t(line)].text; }
    QList<Run> lineRuns(int line) const;
    QString toPlainText() const;
    bool isReadOnly() const { return true; }

    void selectAll();
    QString selectedText() const;
    void copy() const;

    // How often the view has placed its lines (scroll ranges, scrolling to the end): only
    // while it is shown, and once per turn of the event loop however many lines came.
    int layoutPasses() const { return m_layoutPasses; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // A line is one string; its parts in another look start where a span says. Most lines
    // have one to three parts: they stay inside the line, with no allocation of their own.
    struct Span {
        int start;
        QRgb colour;
        quint8 look;  // bold 1, italic 2, underline 4
    };
    struct Line {
        QString text;
        QVarLengthArray<Span, 3> spans;
    };

    void appendRun(QStringView text, QRgb colour, bool underline, bool bold, bool italic);
    void closeLine();
    void layoutSoon();
    void layout();
    void updateFonts();
    int lineWidth(const Line& line);
    int charWidth(QChar c);
    template <typename Visit>
    static void forEachPart(const Line& line, Visit visit);
    int rowHeight() const;
    int visibleRows() const;
    Position positionAt(const QPoint& point) const;
    std::pair<Position, Position> selection() const;
    bool hasSelection() const { return m_anchor != m_cursor; }

    // A deque: a window of many lines grows without moving the ones it has.
    std::deque<Line> m_lines;
    // The widest line in pixels, of the lines measured so far: lines are measured when the
    // view places them, not when they are written.
    int m_widestLine = 0;
    size_t m_measured = 0;
    std::array<QFont, 8> m_fonts;
    std::array<int, 256> m_latinWidths;
    QHash<char16_t, int> m_otherWidths;
    bool m_layoutPending = false;
    bool m_scrollToEnd = false;
    int m_layoutPasses = 0;
    Position m_anchor;
    Position m_cursor;
};
