/*
 * Holds a table of text rows, each with one number attached, for Qt's item views. Rows may have
 * fewer cells than there are headers: reading a missing cell gives empty text, and setCell fills a
 * row up when needed. Changes to rows and columns run between Qt's begin and end calls, which
 * attached views rely on.
 */
#include "ElementListModel.h"

QVariant ElementListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_rows[index.row()].cells.value(index.column());
    // The number belongs to the row, so each of its columns returns the same one.
    if (role == Qt::UserRole)
        return m_rows[index.row()].data;
    return QVariant();
}

QVariant ElementListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_headers.value(section);
    return QVariant();
}

Qt::ItemFlags ElementListModel::flags(const QModelIndex& index) const
{
    // An invalid index stands for the space outside the rows, where drops are accepted as well.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

void ElementListModel::clearRows()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void ElementListModel::clearAll()
{
    beginResetModel();
    m_rows.clear();
    m_headers.clear();
    endResetModel();
}

void ElementListModel::insertColumnAt(int position, const QString& title)
{
    // A position past the end appends: 99 with three headers becomes 3.
    position = std::clamp(position, 0, int(m_headers.size()));
    beginInsertColumns(QModelIndex(), position, position);
    m_headers.insert(position, title);
    // Rows that end before the new column stay short, as their missing cells read as empty anyway.
    for (Row& row : m_rows)
        if (row.cells.size() >= position)
            row.cells.insert(position, QString());
    endInsertColumns();
}

int ElementListModel::appendRow(const QString& text, qint64 data)
{
    const int row = int(m_rows.size());
    beginInsertRows(QModelIndex(), row, row);
    m_rows.append(Row{QStringList{text}, data});
    endInsertRows();
    return row;
}

void ElementListModel::setCell(int row, int column, const QString& text)
{
    if (row < 0 || row >= m_rows.size() || column < 0)
        return;
    QStringList& cells = m_rows[row].cells;
    // Writing column 3 of a one-cell row first adds the empty cells 1 to 3.
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
    emit dataChanged(index(row, column), index(row, column));
}

void ElementListModel::removeRowAt(int row)
{
    // Checked before beginRemoveRows, which must not announce a row that does not exist.
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

QString ElementListModel::cell(int row, int column) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row].cells.value(column) : QString();
}
