/*
 * Adds a tick to each row of a line list and lets mouse and keyboard change it. The state lives in
 * the item data of column 0 and the icon there only mirrors it, so changes go through
 * setItemTicked, which writes both. User actions and SetAll emit ticksChanged once per action,
 * however many rows change; AddLine and SetTicked emit nothing, so their caller must refresh
 * whatever depends on the ticks.
 */
#include "CCheckLineCtrl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int TickRole = Qt::UserRole + 1;
constexpr int TickZone = 16;

QIcon makeTickIcon(bool ticked)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    p.drawRect(2, 2, 11, 11);
    if (ticked) {
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(4, 8, 7, 11);
        p.drawLine(7, 11, 12, 4);
    }
    p.end();
    return QIcon(pixmap);
}

QIcon tickIcon(bool ticked)
{
    // Built on first use, because a QPixmap needs a running QGuiApplication; all rows then share
    // the two icons.
    static const QIcon off = makeTickIcon(false);
    static const QIcon on = makeTickIcon(true);
    return ticked ? on : off;
}

}  // namespace

CCheckLineCtrl::CCheckLineCtrl(QWidget* parent) : CLineCtrl(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
}

void CCheckLineCtrl::SetColumns(const QStringList& titles)
{
    setColumnCount(int(titles.size()) + 1);
    setHeaderLabels(QStringList{QString()} + titles);
    setColumnWidth(0, TickZone + 6);
}

QTreeWidgetItem* CCheckLineCtrl::AddLine(const QString& fields, bool ticked)
{
    auto* item = new QTreeWidgetItem(this);
    const QStringList parts = fields.split(u'\t');
    // Field n goes to column n + 1, behind the tick. With two titles there are three columns, so
    // "a", "b", "c" fills columns 1 and 2 and drops "c".
    for (int c = 0; c < parts.size() && c + 1 < columnCount(); ++c)
        item->setText(c + 1, parts[c]);
    setItemTicked(item, ticked);
    return item;
}

QString CCheckLineCtrl::Field(int row, int field) const
{
    // topLevelItem returns null for a row out of range, which gives an empty field here.
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->text(field + 1) : QString();
}

void CCheckLineCtrl::setItemTicked(QTreeWidgetItem* item, bool ticked)
{
    item->setData(0, TickRole, ticked);
    item->setIcon(0, tickIcon(ticked));
}

bool CCheckLineCtrl::IsTicked(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item && item->data(0, TickRole).toBool();
}

void CCheckLineCtrl::SetTicked(int row, bool ticked)
{
    if (QTreeWidgetItem* item = topLevelItem(row))
        setItemTicked(item, ticked);
}

void CCheckLineCtrl::SetAll(bool ticked)
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        setItemTicked(topLevelItem(i), ticked);
    emit ticksChanged();
}

std::vector<char> CCheckLineCtrl::TickStates() const
{
    std::vector<char> states(static_cast<size_t>(topLevelItemCount()));
    for (int i = 0; i < topLevelItemCount(); ++i)
        states[size_t(i)] = IsTicked(i) ? 1 : 0;
    return states;
}

void CCheckLineCtrl::mousePressEvent(QMouseEvent* event)
{
    // The base class goes first so that the selection read below already includes this click.
    CLineCtrl::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || (event->modifiers() & Qt::ControlModifier) ||
        event->position().x() >= TickZone)
        return;
    const QList<QTreeWidgetItem*> chosen = selectedItems();
    if (chosen.isEmpty())
        return;
    // The first selected row in list order.
    QTreeWidgetItem* first = chosen.first();
    for (QTreeWidgetItem* item : chosen)
        if (indexOfTopLevelItem(item) < indexOfTopLevelItem(first))
            first = item;
    setItemTicked(first, !first->data(0, TickRole).toBool());
    emit ticksChanged();
}

void CCheckLineCtrl::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    if (event->key() == Qt::Key_Space || text == QLatin1String("+") || text == QLatin1String("-")) {
        for (QTreeWidgetItem* item : selectedItems()) {
            // Space inverts each row by itself, so a mixed selection stays mixed; "+" and "-"
            // bring all selected rows to the same state.
            const bool ticked = event->key() == Qt::Key_Space ? !item->data(0, TickRole).toBool()
                                                              : text == QLatin1String("+");
            setItemTicked(item, ticked);
        }
        emit ticksChanged();
        return;
    }
    if (event->key() == Qt::Key_A && (event->modifiers() & Qt::ControlModifier)) {
        selectAll();
        return;
    }
    CLineCtrl::keyPressEvent(event);
}
