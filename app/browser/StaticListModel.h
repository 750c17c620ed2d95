#pragma once
// The few rows the object list shows when it lists no table: the project information,
// the entries of a group node and the users of the password file.
#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

class StaticListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void reset(const QStringList& headers, const std::vector<QStringList>& rows, const std::vector<int>& rowData = {});
    // Item data of a row (a group entry's position in its caption list).
    int rowData(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_headers;
    std::vector<QStringList> m_rows;
    std::vector<int> m_rowData;
};
