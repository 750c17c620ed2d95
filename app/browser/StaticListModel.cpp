/*
 * Serves a small flat table from the rows it is handed: reset replaces headers, rows and item data
 * together, and an attached view then asks for counts, cells and titles through the Qt model
 * calls.
 */
#include "StaticListModel.h"

void StaticListModel::reset(const QStringList& headers, const std::vector<QStringList>& rows,
                            const std::vector<int>& rowData)
{
    // All three lists change between begin and end, so that views drop their old indexes before
    // they read the new rows.
    beginResetModel();
    m_headers = headers;
    m_rows = rows;
    m_rowData = rowData;
    endResetModel();
}

int StaticListModel::rowData(int row) const
{
    return row >= 0 && row < int(m_rowData.size()) ? m_rowData[std::size_t(row)] : 0;
}

int StaticListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int StaticListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_headers.size()); }

QVariant StaticListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount() || role != Qt::DisplayRole)
        return QVariant();
    const QStringList& row = m_rows[std::size_t(index.row())];
    // A row may hold fewer texts than there are headers; its remaining cells are empty.
    return index.column() < row.size() ? row.at(index.column()) : QString();
}

QVariant StaticListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
        return m_headers.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
