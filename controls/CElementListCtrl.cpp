/*
 * Gives the element lists their shared behaviour: a table over its own model, with row selection,
 * column fitting, a context menu, keys and drops. Menu choices and keys both end in the virtual
 * OnCommand, and drops pass through the drop target to the virtual OnDropped, so a derived list
 * supplies the actions. m_current follows the selection model through currentChanged.
 */
#include "CElementListCtrl.h"

#include "CVisuDoc.h"
#include "ClipboardFormats.h"
#include "ElementListMenu.h"
#include "LanguagePack.h"
#include "TransferList.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>

CElementListCtrl::CElementListCtrl(QWidget* parent) : QTableView(parent), m_format(g_cfElementListArray)
{
    setModel(&m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Right clicks arrive as ordinary mouse events; the menu appears only through
    // TrackContextMenu.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

CElementListCtrl::~CElementListCtrl() = default;

void CElementListCtrl::SelectItem(int n)
{
    // Clearing comes first, so an index out of range leaves the list with no selection and no
    // current row.
    ClearSelection();
    if (n < 0 || n >= m_model.rowCount())
        return;
    m_current = n;
    const QModelIndex index = m_model.index(n, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void CElementListCtrl::ClearSelection()
{
    if (selectionModel()) {
        selectionModel()->clearSelection();
        // clearSelection keeps the current index. Resetting it as well makes currentChanged set
        // m_current to -1.
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
}

void CElementListCtrl::SelectAll() { selectAll(); }

QList<int> CElementListCtrl::SelectedRows() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.append(index.row());
    // The selection model gives no promise of row order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int CElementListCtrl::RegisterDropTarget(const QString& format)
{
    if (!format.isEmpty())
        m_format = format;
    // Bind copies the format, so it has to follow the assignment above.
    m_dropTarget.Bind(this);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(true);
    return 0;
}

void CElementListCtrl::SetCellText(int row, int column, const QString& text, int /*image*/, qint64 data)
{
    // Column 0 ignores the row number and always appends, so a row's column 0 has to be written
    // before its other cells. The item data is used only there.
    if (column == 0)
        m_model.appendRow(text, data);
    else
        m_model.setCell(row, column, text);
}

void CElementListCtrl::InsertHeaderColumn(const QString& text, int position)
{
    m_model.insertColumnAt(position, text);
    horizontalHeader()->resizeSection(position, fontMetrics().horizontalAdvance(text) + 15);
}

void CElementListCtrl::FitFirstColumn()
{
    if (m_model.columnCount() == 0)
        return;
    int others = 0;
    for (int c = 1; c < m_model.columnCount(); ++c)
        others += horizontalHeader()->sectionSize(c);
    // With a viewport of 300 and other columns of 180, the first gets 120, or 100 while the scroll
    // bar shows. With others of 290 the 10 left over is raised to 40.
    int width = viewport()->width() - others;
    if (verticalScrollBar()->isVisible())
        width -= 20;
    horizontalHeader()->resizeSection(0, std::max(width, 40));
}

void CElementListCtrl::FitColumns()
{
    for (int c = 1; c < m_model.columnCount(); ++c) {
        const int title = fontMetrics().horizontalAdvance(m_model.headers().value(c)) + 15;
        horizontalHeader()->resizeSection(c, std::max(title, sizeHintForColumn(c)));
    }
    // Comes last because the first column takes what the widths just set leave over.
    FitFirstColumn();
}

void CElementListCtrl::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    FitFirstColumn();
}

int CElementListCtrl::rowAtPoint(QPoint p) const
{
    const QModelIndex index = indexAt(p);
    return index.isValid() ? index.row() : -1;
}

int CElementListCtrl::execMenu(QMenu& menu, QPoint globalPos)
{
    // A dismissed menu gives 0, so no real command may have the number 0; the plan also uses 0 for
    // separators.
    QAction* chosen = menu.exec(globalPos);
    return chosen && chosen->isEnabled() ? chosen->data().toInt() : 0;
}

int CElementListCtrl::TrackContextMenu(unsigned menuId, int x, int y, int positionMask)
{
    const int row = rowAtPoint(QPoint(x, y));
    // A click inside the selection keeps it, so a command can act on several rows. A click on
    // another row selects that row alone, before the selected rows are counted for the plan.
    if (row >= 0 && !SelectedRows().contains(row))
        SelectItem(row);
    const QList<PlannedMenuItem> plan =
        PlanElementMenu(ElementMenuItems(menuId), positionMask,
                        [this](int command) { return HasCommandHandler(command); }, row >= 0,
                        int(SelectedRows().size()));
    if (plan.isEmpty())
        return 0;
    QMenu menu(this);
    for (const PlannedMenuItem& item : plan) {
        if (item.command == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(loadText(item.textId));
        action->setData(item.command);
        action->setEnabled(item.enabled);
    }
    QPointer<CElementListCtrl> self(this);
    const int command = execMenu(menu, viewport()->mapToGlobal(QPoint(x, y)));
    if (command && self)
        OnCommand(command);
    return command;
}

// The base class carries out no command and reports none as handled. Return, Enter and Delete call
// OnCommand without asking HasCommandHandler, so an override must cope with commands it doesn't
// support.
void CElementListCtrl::OnCommand(int /*command*/) {}

bool CElementListCtrl::HasCommandHandler(int /*command*/) const { return false; }

QByteArray CElementListCtrl::SerializePayload() const
{
    // Without a document the name is empty. The elements are those in m_payload at the time of the
    // call.
    const QString name = m_doc ? m_doc->GetPathName() : QString();
    return WriteTransferList(name, m_payload);
}

void CElementListCtrl::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control)
        m_keyState |= 1;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        OnCommand(ElementMenu::CmdProperties);
    else if (event->key() == Qt::Key_Delete)
        OnCommand(ElementMenu::CmdDelete);
    else if (event->key() == Qt::Key_A && (event->modifiers() & Qt::ControlModifier)) {
        SelectAll();
        // Ctrl+A stops here, while the other keys still reach the table after their command.
        return;
    }
    QTableView::keyPressEvent(event);
}

void CElementListCtrl::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control)
        m_keyState &= ~1;
    QTableView::keyReleaseEvent(event);
}

void CElementListCtrl::mousePressEvent(QMouseEvent* event)
{
    const int row = rowAtPoint(event->position().toPoint());
    // Sent before the base class moves the current row, so a slot still reads the old one from
    // currentRow. A press below the last row sends -1 if some row was current.
    if (event->button() == Qt::LeftButton && row != m_current)
        emit rowActivated(row, m_controlId);
    QTableView::mousePressEvent(event);
}

void CElementListCtrl::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    m_current = current.isValid() ? current.row() : -1;
    QTableView::currentChanged(current, previous);
}

void CElementListCtrl::dragEnterEvent(QDragEnterEvent* event)
{
    // Only the effect decides here; the format of the data is not checked until the drop.
    const Qt::DropAction action = m_dropTarget.OnDragOver(event->modifiers());
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void CElementListCtrl::dragMoveEvent(QDragMoveEvent* event)
{
    // Asked again on each move, so pressing or releasing Ctrl during the drag changes the action
    // shown.
    const Qt::DropAction action = m_dropTarget.OnDragOver(event->modifiers());
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void CElementListCtrl::dropEvent(QDropEvent* event)
{
    // The keys may have been pressed while another window had the focus, so the Ctrl bit is taken
    // from the drop itself.
    m_keyState = (event->modifiers() & Qt::ControlModifier) ? (m_keyState | 1) : (m_keyState & ~1);
    // Valid only while OnDrop runs, so that OnDropped can read where to insert; reset below.
    m_dropRow = rowAtPoint(event->position().toPoint());
    const Qt::DropAction action = m_dropTarget.OnDragOver(event->modifiers());
    if (m_dropTarget.OnDrop(event->mimeData())) {
        event->setDropAction(action);
        event->accept();
    } else {
        // An ignored drop tells the source that nothing was moved.
        event->ignore();
    }
    m_dropRow = -1;
}
