/*
 * Serves a flat list from two parallel lists, in which the same row holds an entry's text and its
 * id. Replacing the whole list, editing one entry and inserting or removing rows each keep the two
 * lists equally long. Attached views learn of each change through the model's reset, row or data
 * signals, so the lists must not be changed without them.
 */
#include "NameComboModel.h"

void NameComboModel::setEntries(QList<QString> names, QList<qlonglong> ids)
{
    beginResetModel();
    m_names = std::move(names);
    m_ids = std::move(ids);
    // Missing ids become 0 and surplus ones are dropped, so data() can index both lists with the
    // same row.
    m_ids.resize(m_names.size());
    endResetModel();
}

int NameComboModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_names.size()); }

QVariant NameComboModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_names.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return m_names[index.row()];
    case Qt::UserRole: return QVariant::fromValue(m_ids[index.row()]);
    default: return {};
    }
}

bool NameComboModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= m_names.size())
        return false;
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        m_names[index.row()] = value.toString();
    else if (role == Qt::UserRole)
        m_ids[index.row()] = value.toLongLong();
    else
        return false;
    emit dataChanged(index, index, {role});
    return true;
}

Qt::ItemFlags NameComboModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool NameComboModel::insertRows(int row, int count, const QModelIndex& parent)
{
    // A row equal to the size is allowed and appends; new rows hold empty text and id 0 until
    // setData() fills them.
    if (parent.isValid() || row < 0 || row > m_names.size() || count < 1)
        return false;
    beginInsertRows(parent, row, row + count - 1);
    m_names.insert(row, count, QString());
    m_ids.insert(row, count, 0);
    endInsertRows();
    return true;
}

bool NameComboModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || count < 1 || row + count > m_names.size())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    m_names.remove(row, count);
    m_ids.remove(row, count);
    endRemoveRows();
    return true;
}
