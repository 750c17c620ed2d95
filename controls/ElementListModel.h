#pragma once
// The rows an element list shows: cell texts and one item value per row, as the lists
// set them. Plain strings, so that a list of ten thousand rows shows at once.
#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

class ElementListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : int(m_headers.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction; }

    void clearRows();
    void clearAll();
    void insertColumnAt(int position, const QString& title);
    // Appends a row (column 0's text) and returns its index.
    int appendRow(const QString& text, qint64 data);
    void setCell(int row, int column, const QString& text);
    void removeRowAt(int row);
    QString cell(int row, int column) const;
    qint64 itemData(int row) const { return row >= 0 && row < m_rows.size() ? m_rows[row].data : 0; }
    const QStringList& headers() const { return m_headers; }

    // Many rows at once: between begin and end rows are added without notice.
    void beginBatch() { beginResetModel(); }
    void endBatch() { endResetModel(); }
    void appendRowQuietly(QStringList cells, qint64 data) { m_rows.append(Row{std::move(cells), data}); }

private:
    struct Row {
        QStringList cells;
        qint64 data = 0;
    };
    QStringList m_headers;
    QVector<Row> m_rows;
};
