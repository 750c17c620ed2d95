#pragma once
// The entries of an object-name combo box: names and ids in two plain arrays, so that a
// list of 20,000 names is filled in one step and opens at once.
#include <QAbstractListModel>
#include <QList>
#include <QString>

class NameComboModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // Replaces every entry in one step.
    void setEntries(QList<QString> names, QList<qlonglong> ids);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

private:
    QList<QString> m_names;
    QList<qlonglong> m_ids;
};
