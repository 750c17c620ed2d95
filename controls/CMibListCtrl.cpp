/*
 * Shows the rows held by m_rows and turns menu commands, keys, double clicks and drags into
 * changes of them. The usual path of an edit is that m_rows changes the data, Reload(-1, true)
 * rebuilds the visible lines from it and a signal reports the change. m_dragging is on from
 * BeginDrag() to EndDrag() and tells a drop or a removal that the rows come from this list.
 */
#include "CMibListCtrl.h"

#include "CVisuDoc.h"
#include "ElementListMenu.h"
#include "LanguagePack.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

constexpr unsigned TextReorderQuestion = 51854;

bool askReorder()
{
    return DisplayUserMessage(TextReorderQuestion, CaptionWarning, MessageBox::OkCancel | MessageBox::IconQuestion) ==
           Answer::Ok;
}

}  // namespace

CMibListCtrl::CMibListCtrl(QWidget* parent) : CElementListCtrl(parent)
{
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
}

int CMibListCtrl::Init(CVisuDoc* doc, unsigned headerId)
{
    setDocument(doc);
    m_rows->Init(doc);
    m_header = headerId ? loadText(headerId) : QStringLiteral("MibID,MibType,Index,State,");
    // A value other than 0 makes the next Reload() build the columns even when it is asked to keep
    // them.
    m_columnState = -1;
    return 1;
}

void CMibListCtrl::BuildColumns()
{
    m_model.clearAll();
    // "MibID,MibType,Index,State," splits into five parts, the last one empty, and so gives four
    // columns.
    const QStringList titles = m_header.split(QLatin1Char(','));
    int position = 0;
    // Every title ends with a comma; text after the last one is no column.
    for (int i = 0; i + 1 < titles.size(); ++i)
        InsertHeaderColumn(titles[i], position++);
    m_columnState = 0;
}

void CMibListCtrl::AddRow(int row)
{
    QStringList cells;
    QString previous;
    for (int c = 0; c < m_model.columnCount(); ++c) {
        // A column without an entry in m_kinds uses its own position: with the four default kinds,
        // column 4 asks for kind 4. Each text is handed to the next call, so the cells have to be
        // made from left to right.
        const int kind = c < m_kinds.size() ? m_kinds[c] : c;
        previous = m_rows->CellText(row, kind, previous);
        cells.append(previous);
    }
    const svMibList* r = m_rows->GetRow(row);
    m_model.appendRowQuietly(std::move(cells), r ? r->ID : 0);
}

int CMibListCtrl::Reload(long parentId, bool keepColumns)
{
    if (keepColumns && m_columnState == 0)
        m_model.clearRows();
    else
        BuildColumns();
    // With -1 nothing is read, which lets the edit methods show the rows in memory without losing
    // unsaved changes.
    if (parentId > 0 && m_rows->Fill(parentId) != 0)
        return -1;
    m_rows->Renumber();
    m_model.beginBatch();
    for (int i = 0; i < m_rows->GetCount(); ++i)
        AddRow(i);
    m_model.endBatch();
    FitColumns();
    return 0;
}

void CMibListCtrl::AppendObject(int type, qint32 id, int size)
{
    m_rows->AppendObject(type, id, size);
    Reload(-1, true);
    emit rowsChanged(0, controlId());
}

void CMibListCtrl::ReplaceRow(int n, int type, qint32 id, int index, int state)
{
    // The visible lines hold copied texts, so the replaced row shows after the next Reload().
    if (!m_rows->ReplaceRow(n, type, id, index, state))
        return;
    emit rowsChanged(0, controlId());
}

int CMibListCtrl::RemoveSelected()
{
    const int removed = m_rows->RemoveRows(SelectedRows(), m_dragging);
    if (removed > 0) {
        Reload(-1, true);
        emit rowsChanged(0, controlId());
    }
    return removed;
}

bool CMibListCtrl::OnDropped()
{
    const bool fromHere = m_dragging;
    // Ids of another project name other objects here; only a partner list reads them.
    if (!m_rows->hasPartner() && document() && !sourceProjectName().isEmpty() &&
        sourceProjectName() != document()->GetPathName()) {
        m_payload.RemoveAll();
        return false;
    }
    // The selection is passed on just for a drop from this list; for rows from elsewhere it says
    // nothing about the source.
    const bool done = m_rows->Drop(m_payload, fromHere, fromHere ? SelectedRows() : QList<int>(), dropRow(), askReorder);
    m_payload.RemoveAll();
    if (!done)
        return false;
    Reload(-1, true);
    emit rowsEmptied();
    emit rowsChanged(0, controlId());
    return true;
}

QMimeData* CMibListCtrl::BeginDrag()
{
    QList<int> skipped;
    m_rows->MakePayload(SelectedRows(), &m_payload, &skipped);
    // A move ends in RemoveSelected(). Rows left out of the payload must therefore lose their
    // selection, or they would be removed without having been carried anywhere.
    for (int row : skipped)
        selectionModel()->select(m_model.index(row, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    if (m_payload.GetSize() == 0)
        return nullptr;
    auto* data = new QMimeData;
    data->setData(clipboardFormat(), SerializePayload());
    m_dragging = true;
    return data;
}

void CMibListCtrl::EndDrag(Qt::DropAction result)
{
    // RemoveSelected() reads m_dragging, so the flag is cleared after it.
    if (result == Qt::MoveAction)
        RemoveSelected();
    m_dragging = false;
}

void CMibListCtrl::startDrag(Qt::DropActions /*supportedActions*/)
{
    QMimeData* data = BeginDrag();
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // exec() returns when the drag is over, so a drop on this list runs while m_dragging is still
    // on.
    EndDrag(drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::MoveAction));
}

void CMibListCtrl::openRow(int row)
{
    const svMibList* r = m_rows->GetRow(row);
    if (!r || !document())
        return;
    const QString none;
    document()->EditObject(r->MibType, r->MibID, &none, 0);
    emit rowActivated(row, controlId());
}

void CMibListCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The row is looked up before the base class handles the event, so nothing done there can
    // change which row opens.
    const int row = rowAtPoint(event->position().toPoint());
    CElementListCtrl::mouseDoubleClickEvent(event);
    if (row >= 0)
        openRow(row);
}

void CMibListCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        OnRightClick(event->position().toPoint());
        return;
    }
    CElementListCtrl::mousePressEvent(event);
}

void CMibListCtrl::OnRightClick(QPoint at)
{
    const int row = rowAtPoint(at);
    const int mask = MibListRows::ContextMask(m_rows->GetRow(row), m_rows->flags(), m_rows->mode());
    // A negative mask means that no menu opens here.
    if (mask < 0)
        return;
    setContextPoint(at);
    TrackContextMenu(ElementMenu::MibList, at.x(), at.y(), mask);
}

bool CMibListCtrl::HasCommandHandler(int command) const
{
    return command == ElementMenu::CmdProperties || command == ElementMenu::CmdCompact ||
           command == ElementMenu::CmdDelete;
}

void CMibListCtrl::deleteRows(bool byKey)
{
    // Mode 0 empties the selected rows instead of removing them, and needs flags other than 0. In
    // mode 1 both the menu and the Delete key remove rows; in other modes just the key does.
    if (m_rows->mode() == 0) {
        if (m_rows->flags() == 0)
            return;
        m_rows->EmptyRows(SelectedRows());
        Reload(-1, true);
        emit rowsEmptied();
        return;
    }
    if (m_rows->mode() == 1 || byKey)
        RemoveSelected();
}

void CMibListCtrl::OnCommand(int command)
{
    switch (command) {
    case ElementMenu::CmdProperties: openRow(rowAtPoint(contextPoint())); break;
    case ElementMenu::CmdCompact:
        if (m_rows->flags() == 0)
            return;
        // Once answered with OK, the question is skipped while m_rows remembers it; after Cancel
        // it comes again.
        if (!m_rows->questionAsked() && !askReorder())
            return;
        m_rows->setQuestionAsked(true);
        m_rows->Compact();
        Reload(-1, true);
        emit rowsCompacted();
        break;
    case ElementMenu::CmdDelete: deleteRows(false); break;
    default: break;
    }
}

void CMibListCtrl::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        deleteRows(true);
        return;
    }
    CElementListCtrl::keyPressEvent(event);
}
