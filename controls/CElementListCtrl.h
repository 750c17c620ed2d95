#pragma once
// The common base of the lists in which property pages edit ordered object references
// and range entries: a report-style table with selection helpers, the context menu, the
// keyboard, and dragging and dropping element payloads ("CElementListArray") or plain
// text. It tells its page what happened through four signals that stand for the page
// messages 1031, 1033, 1075 and 1076.
#include "CElementDropTarget.h"
#include "ElementListModel.h"
#include "TypedStructArrays.h"

#include <QPoint>
#include <QString>
#include <QTableView>

class CVisuDoc;
class QMimeData;

class CElementListCtrl : public QTableView {
    Q_OBJECT
public:
    explicit CElementListCtrl(QWidget* parent = nullptr);
    ~CElementListCtrl() override;

    void setControlId(int id) { m_controlId = id; }
    int controlId() const { return m_controlId; }
    CVisuDoc* document() const { return m_doc; }

    void SelectItem(int n);
    void ClearSelection();
    void SelectAll();
    // The selected rows, in ascending order.
    QList<int> SelectedRows() const;
    int GetItemCount() const { return m_model.rowCount(); }
    int currentRow() const { return m_current; }
    // A non-empty format replaces the list's own; 0 (registration cannot fail here).
    int RegisterDropTarget(const QString& format = QString());
    CElementDropTarget& dropTarget() { return m_dropTarget; }
    const QString& clipboardFormat() const { return m_format; }
    void setClipboardFormat(const QString& format) { m_format = format; }

    // Column 0 appends a row with the text and item data; other columns set the cell.
    void SetCellText(int row, int column, const QString& text, int image = -1, qint64 data = 0);
    void InsertHeaderColumn(const QString& text, int position);
    // The first column takes the width the others leave (less 20 while the vertical
    // scroll bar shows).
    void FitFirstColumn();
    // The other columns as wide as their texts, then the first one as above.
    void FitColumns();
    QString cellText(int row, int column) const { return m_model.cell(row, column); }
    qint64 itemData(int row) const { return m_model.itemData(row); }
    ElementListModel& model() { return m_model; }

    // Shows the menu at (x, y) in the list's coordinates with the positions of the mask;
    // returns the command chosen (0 none).
    int TrackContextMenu(unsigned menuId, int x, int y, int positionMask);
    // Runs a command of the list's menus or keys.
    virtual void OnCommand(int command);
    virtual bool HasCommandHandler(int command) const;

    virtual int RemoveSelected() { return 0; }
    // True when the list took the drop; a drop it leaves is answered as not made, so that
    // a moving source keeps its rows.
    virtual bool OnDropped() { return false; }
    // The language whose texts a list of texts shows (1 to 32); others ignore it.
    virtual void SetLanguage(int language) { m_language = language; }
    int language() const { return m_language; }

    // What a drop left for OnDropped.
    const QString& droppedText() const { return m_droppedText; }
    const QString& sourceProjectName() const { return m_sourceProjectName; }
    CElementListArray& payload() { return m_payload; }
    // The row under the drop point, -1 for none.
    int dropRow() const { return m_dropRow; }
    bool ctrlHeld() const { return m_keyState & 1; }

    // The payload as the drag carries it: the document's database name and the elements.
    QByteArray SerializePayload() const;

signals:
    void rowActivated(int row, int controlId);  // 1031
    void rowsChanged(int row, int controlId);   // 1033
    void rowsCompacted();                       // 1075
    void rowsEmptied();                         // 1076

protected:
    friend class CElementDropTarget;
    void setDocument(CVisuDoc* doc) { m_doc = doc; }
    void setDropped(const QString& text) { m_droppedText = text; }
    void setSource(const QString& name) { m_sourceProjectName = name; }
    // Menu to run the command of; the stored point is where the menu was asked.
    QPoint contextPoint() const { return m_contextPoint; }
    void setContextPoint(QPoint p) { m_contextPoint = p; }
    int rowAtPoint(QPoint p) const;
    // Tests answer the menu instead of a user.
    virtual int execMenu(class QMenu& menu, QPoint globalPos);

    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void resizeEvent(QResizeEvent* event) override;

    ElementListModel m_model;
    CElementListArray m_payload;

private:
    quint16 m_keyState = 0;
    int m_current = -1;
    int m_controlId = 0;
    int m_language = 1;
    int m_dropRow = -1;
    CVisuDoc* m_doc = nullptr;
    QString m_sourceProjectName;
    CElementDropTarget m_dropTarget;
    QString m_droppedText;
    QString m_format;
    QPoint m_contextPoint;
};
