#pragma once
// The ordered list of object references a page edits (a recipe's variables, the elements
// of a collection, the lists of the group paste dialog), kept in VMIBLIST. The rows and
// what is done to them live in MibListRows; the control shows them, runs the menu 435,
// the keys, and drags and drops rows.
//
//     CMibListCtrl list(page);
//     list.Init(doc, 0);                      // header "MibID,MibType,Index,State,"
//     list.RegisterDropTarget();              // "CElementListArray"
//     list.Reload(recipeId, false);           // Fill, renumber, show
//     ... list.Store(recipeId);               // when the sheet stores
#include "CElementListCtrl.h"
#include "MibListRows.h"

#include <QVector>

class CMibListCtrl : public CElementListCtrl {
    Q_OBJECT
public:
    explicit CMibListCtrl(QWidget* parent = nullptr);

    // headerId 0: "MibID,MibType,Index,State,". Returns 1.
    int Init(CVisuDoc* doc, unsigned headerId);
    MibListRows& rows() { return *m_rows; }
    // The rows of an owner (use counts and all) in place of the list's own; null goes
    // back to the list's own. Pages that share one list of rows edit it through this.
    void UseRows(MibListRows* rows) { m_rows = rows ? rows : &m_ownRows; }
    void SetFlags(quint32 flags) { m_rows->setFlags(flags); }
    void SetMode(int mode) { m_rows->setMode(mode); }
    void SetColumnKinds(QVector<int> kinds) { m_kinds = std::move(kinds); }
    void SetPartner(MibListRows::PartnerNames names, bool partnerFlag) { m_rows->SetPartner(std::move(names), partnerFlag); }
    void SetRowArray(CMibListArray* rows) { m_rows->setRowArray(rows); }
    int columnState() const { return m_columnState; }

    int Fill(long parentId) { return m_rows->Fill(parentId); }
    int Store(long parentId = -1) { return m_rows->Store(parentId); }
    // parentId > 0 fills first; -1 when that failed.
    int Reload(long parentId, bool keepColumns);
    void BuildColumns();
    void AddRow(int row);
    const svMibList* GetRow(int n) const { return m_rows->GetRow(n); }
    void AppendObject(int type, qint32 id, int size);
    void ReplaceRow(int n, int type, qint32 id, int index, int state);
    int GetElementSize(int type, qint32 id) const { return m_rows->GetElementSize(type, id); }
    void Compact() { m_rows->Compact(); }

    int RemoveSelected() override;
    bool OnDropped() override;
    void OnCommand(int command) override;
    bool HasCommandHandler(int command) const override;

    // The drag a begin-drag starts, split for tests: the data it carries (null when no
    // row may be dragged), and what its end does with the action the drop chose.
    QMimeData* BeginDrag();
    void EndDrag(Qt::DropAction result);
    bool isDragging() const { return m_dragging; }

    // Right click at (x, y) in viewport coordinates.
    void OnRightClick(QPoint at);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openRow(int row);
    void deleteRows(bool byKey);

    MibListRows m_ownRows;
    MibListRows* m_rows = &m_ownRows;
    QString m_header = QStringLiteral("MibID,MibType,Index,State,");
    QVector<int> m_kinds{0, 1, 2, 3};
    int m_columnState = -2;
    bool m_dragging = false;
};
