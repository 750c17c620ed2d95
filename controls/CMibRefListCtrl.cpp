/*
 * Offers the objects of the current type by name, leaving out the ids in m_excluded.
 * FillFromMibList() and CollectByType() replace those ids without touching the visible lines; a
 * following FillByType() or Exclude(-1) takes the lines out. A drag carries the type and id of the
 * selected lines. Init() comes first, as it sets the document, the default type and the header.
 */
#include "CMibRefListCtrl.h"

#include "ArrayRecords.h"
#include "CDaoUserRecordset.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "ElementListMenu.h"
#include "LanguagePack.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QDrag>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

namespace {
constexpr unsigned TextNamesUnreadable = 51211;
}

CMibRefListCtrl::CMibRefListCtrl(QWidget* parent) : CElementListCtrl(parent)
{
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
}

int CMibRefListCtrl::Init(CVisuDoc* doc, int defaultType, unsigned headerId)
{
    setDocument(doc);
    m_excluded.clear();
    m_defaultType = defaultType;
    // Forgetting the current type lets a fill with the same letter as before run again after a new
    // Init().
    m_currentType = 0;
    m_header = headerId ? loadText(headerId) : QStringLiteral("Name");
    m_columnState = -1;
    return 1;
}

void CMibRefListCtrl::buildColumn()
{
    m_model.clearAll();
    InsertHeaderColumn(m_header, 0);
    m_columnState = 0;
}

void CMibRefListCtrl::FillByType(int type, bool keep)
{
    // A kept list of the same type needs no work, but 255 gets through because it asks for a fresh
    // read. With current type 7, (7, true) returns here, while (255, true) reads the names of type
    // 7 again.
    if (type == m_currentType && keep && type != 255)
        return;
    if (type == 0)
        m_currentType = m_defaultType;
    else if (type != 255)
        m_currentType = type;
    m_names = document() ? document()->GetNameListForType(m_currentType) : nullptr;
    if (!m_names)
        return;
    if (m_names->GetList() != 0) {
        DisplayUserMessage(TextNamesUnreadable, CaptionWarning);
        return;
    }
    if (m_names->GetCount() == 0)
        return;
    if (keep && m_columnState == 0)
        m_model.clearRows();
    else
        buildColumn();
    m_model.beginBatch();
    // Entry 0 of a name list is its empty choice.
    for (int i = 1; i < m_names->GetCount(); ++i) {
        if (m_names->GetID(i) >= 1)
            m_model.appendRowQuietly(QStringList{m_names->GetName(i)}, m_names->GetID(i));
    }
    m_model.endBatch();
    FitFirstColumn();
    // The fill brought back the names of excluded ids too, so their lines are removed again.
    Exclude(-1);
}

void CMibRefListCtrl::FillFromMibList(long parentId, int type)
{
    if (parentId <= 0 || !document())
        return;
    CDaoUserRecordset* set = document()->recordset(TabMibList);
    if (!set)
        return;
    m_excluded.clear();
    svMibList row;
    // The first call looks up parentId, the calls with -1 fetch the rows after it, and a result
    // other than 0 ends the loop.
    for (int rc = set->Read(parentId, &row); rc == 0; rc = set->Read(-1, &row)) {
        // The type is compared as one byte, so 300 would match rows of type 44.
        if (row.MibType == quint8(type))
            m_excluded.append(row.MibID);
    }
}

void CMibRefListCtrl::CollectByType(const QList<svMibList>& rows, int type)
{
    // Picks by type as FillFromMibList() does, but from rows in memory, so changes not stored yet
    // count too.
    m_excluded.clear();
    for (const svMibList& row : rows)
        if (row.MibType == quint8(type))
            m_excluded.append(row.MibID);
}

int CMibRefListCtrl::Exclude(qint32 id, int type)
{
    // Type 0 stands for whatever type is shown; another type than the current one changes nothing.
    if (type != 0 && type != m_currentType)
        return 0;
    QVector<qint32> ids;
    if (id == -1) {
        ids = m_excluded;
    } else {
        m_excluded.append(id);
        ids.append(id);
    }
    for (qint32 excluded : ids) {
        for (int row = 0; row < m_model.rowCount(); ++row) {
            if (m_model.itemData(row) == excluded) {
                // Removing a line shifts the ones after it, so the search stops here and starts
                // from the top for the next id.
                m_model.removeRowAt(row);
                break;
            }
        }
    }
    // Counts the ids worked on, not the lines removed: three excluded ids of which one was shown
    // give 3.
    return int(ids.size());
}

void CMibRefListCtrl::ShowAgain(qint32 id, int type)
{
    if ((type != 0 && type != m_currentType) || !m_excluded.contains(id) || !m_names)
        return;
    // An id that is still shown must not get a second line.
    for (int row = 0; row < m_model.rowCount(); ++row)
        if (m_model.itemData(row) == id)
            return;
    if (const QString* name = m_names->Find(long(id)))
        m_model.appendRow(*name, id);
}

void CMibRefListCtrl::EditAt(int x, int y, int command)
{
    const int row = rowAtPoint(QPoint(x, y));
    if (row < 0 || !document())
        return;
    document()->EditObject(m_currentType, qint32(itemData(row)), nullptr, command);
    emit rowActivated(row, controlId());
}

int CMibRefListCtrl::focusedSelectedRow() const
{
    const QList<int> rows = SelectedRows();
    // The focused row wins if it is selected. With rows 2 and 5 selected and the focus on 5 the
    // result is 5; with the focus on 7 it is the first row SelectedRows() names, and without a
    // selection -1.
    return rows.contains(currentRow()) ? currentRow() : (rows.isEmpty() ? -1 : rows.first());
}

QMimeData* CMibRefListCtrl::BeginDrag()
{
    m_payload.RemoveAll();
    for (int row : SelectedRows()) {
        svElementList e;
        // The type passes through a signed byte, so 200 is carried as -56.
        e.TargetType = qint32(qint8(m_currentType));
        e.TargetID = qint32(itemData(row));
        m_payload.SetAtGrow(m_payload.GetSize(), &e);
    }
    if (m_payload.GetSize() == 0)
        return nullptr;
    auto* data = new QMimeData;
    data->setData(clipboardFormat(), SerializePayload());
    return data;
}

void CMibRefListCtrl::startDrag(Qt::DropActions /*supportedActions*/)
{
    QMimeData* data = BeginDrag();
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // The drop's result is not used: even a move leaves the lines here as they are, and Exclude()
    // is the way to take one out.
    drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::MoveAction);
}

void CMibRefListCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    CElementListCtrl::mouseDoubleClickEvent(event);
    EditAt(at.x(), at.y(), 0);
}

void CMibRefListCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        OnRightClick(event->position().toPoint());
        return;
    }
    CElementListCtrl::mousePressEvent(event);
}

void CMibRefListCtrl::OnRightClick(QPoint at)
{
    setContextPoint(at);
    TrackContextMenu(ElementMenu::RefList, at.x(), at.y(), 0xFFFF);
}

bool CMibRefListCtrl::HasCommandHandler(int command) const
{
    return command == ElementMenu::CmdProperties || command == ElementMenu::CmdNew || command == ElementMenu::CmdDelete;
}

void CMibRefListCtrl::OnCommand(int command)
{
    if (!document())
        return;
    switch (command) {
    case ElementMenu::CmdProperties: {
        // The command acts on the focused or first selected row, not on the point where the menu
        // was opened.
        const int row = focusedSelectedRow();
        if (row < 0)
            return;
        document()->EditObject(m_currentType, qint32(itemData(row)), nullptr, ElementMenu::CmdProperties);
        emit rowActivated(row, controlId());
        break;
    }
    case ElementMenu::CmdNew:
        document()->EditObject(m_currentType, 0, nullptr, ElementMenu::CmdNew);
        // 255 has the names read again although the type is unchanged, so that a new object can
        // appear.
        FillByType(255, true);
        break;
    case ElementMenu::CmdDelete: {
        const int row = focusedSelectedRow();
        if (row < 0)
            return;
        document()->EditObject(m_currentType, qint32(itemData(row)), nullptr, ElementMenu::CmdDelete);
        // The signal goes out before the refill, while the row number still fits the lines.
        emit rowActivated(row, controlId());
        FillByType(255, true);
        break;
    }
    default: break;
    }
}
