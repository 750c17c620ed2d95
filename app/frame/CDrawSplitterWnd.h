#pragma once
// The splitter of an editor frame: up to two rows and two columns of panes that show
// the same page. When panes are added the new ones get the active pane's draw objects;
// when a pane goes, its objects stay with the active pane.
#include <QPointer>
#include <QWidget>

#include <functional>

class EditorView;
class QSplitter;

class CDrawSplitterWnd : public QWidget {
    Q_OBJECT
public:
    using PaneMaker = std::function<QWidget*(QWidget* parent)>;

    explicit CDrawSplitterWnd(QWidget* parent = nullptr);
    ~CDrawSplitterWnd() override;

    // Makes pane (0, 0); false when the maker gives none.
    bool Create(PaneMaker makePane);

    // A second row or column of panes; false when there is one already or a pane
    // cannot be made.
    bool SplitRow(int position = -1);
    bool SplitColumn(int position = -1);
    // Removes one pane (the row or column closes when it empties).
    void DeleteView(int row, int column);

    int rowCount() const { return m_rows; }
    int columnCount() const { return m_columns; }
    QWidget* pane(int row, int column) const;
    EditorView* paneView(int row, int column) const;
    int activeRow() const { return m_activeRow; }
    int activeColumn() const { return m_activeColumn; }
    void setActivePane(int row, int column);

private:
    void onFocusChanged(QWidget* old, QWidget* now);
    QSplitter* rowSplitter(int row) const;
    void giveObjects(int fromRow, int fromColumn, int toRow, int toColumn);
    void compact();

    PaneMaker m_makePane;
    QSplitter* m_rowsSplitter = nullptr;
    QPointer<QWidget> m_panes[2][2];
    int m_rows = 0;
    int m_columns = 0;
    int m_activeRow = 0;
    int m_activeColumn = 0;
};
