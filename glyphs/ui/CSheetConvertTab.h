#pragma once
// The conversion table page: table B (Windows code to panel code) as a 16 x 16 grid of
// decimal numbers, edited cell by cell with table A kept its inverse for every edited
// entry, and named table pairs saved, loaded and reset through the table file.
#include "CConvertTableSet.h"
#include "CTableCellEdit.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class CGlyfixDlg;
class QPushButton;

class CSheetConvertTab : public QWidget {
    Q_OBJECT
public:
    static constexpr int TemplateId = 133;
    enum Control { LoadButton = 1002, SaveButton = 1003, ResetButton = 1004 };
    static constexpr int TimerId = 291;

    explicit CSheetConvertTab(CGlyfixDlg* sheet);

    CConvertTableSet& tableSet() { return m_tables; }
    QRect gridRect() const { return m_grid; }
    QSize cellSize() const { return {m_cellWidth, m_cellHeight}; }
    CTableCellEdit* cellEditor() const { return m_editor; }
    int editedIndex() const { return m_editIndex; }
    // The cell at a point of the grid, -1 outside it.
    int indexAt(QPoint point) const;
    QRect cellRect(int index) const;
    // The text a grid tool tip shows for a cell.
    static QString toolTipText(int index);

    // Opens the cell editor over a cell (closing an open one first).
    void openEditor(int index);
    // Stores the editor's number in B and its index in A at that number, and closes it.
    void closeEditor();
    // OK or Cancel of the sheet: true when they only closed an editor that had the focus.
    bool closeFocusedEditor();

    void OnLoad();
    void OnSave();
    void OnReset();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void computeGrid();
    void onTimer();

    CGlyfixDlg* m_sheet;
    CConvertTableSet m_tables;
    QRect m_grid;
    int m_cellWidth = 1;
    int m_cellHeight = 1;
    QPointer<CTableCellEdit> m_editor;
    int m_editIndex = -1;
    int m_toolTipIndex = -1;
    QTimer m_timer;
    QPushButton* m_load;
    QPushButton* m_save;
    QPushButton* m_reset;
};
