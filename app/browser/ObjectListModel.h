#pragma once
// The rows of one object list as a Qt table model: one entry per listed object (row id,
// key and [ID]) and no item objects. Cell texts are made only for the rows that are
// shown and kept until their row, or a table their references point into, changes.
// Changes come from the database's row journal: an edited row costs one read, a row
// added or removed elsewhere appears or vanishes on the next refresh step, and only a
// change the journal cannot tell row by row makes the list read its table again.
//
//     ObjectListModel model;
//     model.fill(setup);       // rows, sorted by the node's first sort column
//     view.setModel(&model);
//     ... every refresh tick: model.refresh();
#include "ExtraColumn.h"
#include "ListLayout.h"
#include "ListMembership.h"
#include "ListNodes.h"
#include "ListSort.h"
#include "ReferenceTexts.h"

#include <QAbstractTableModel>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace dao {
class Database;
}

struct ObjectListSetup {
    dao::Database* db = nullptr;
    int nodeType = 0;
    ListNodeSpec spec;
    ListLayout layout;
    int deviceFamily = 0;
    qint32 startPageId = 0;  // marked '*' in the page list
    qint32 errorPageId = 0;  // marked '!'
    int languageIndex = 0;   // current language number less one
    QString projectFolder;
    bool serviceFlag = false;
    // Station lists: only the rows whose [ParentID] is this.
    std::optional<qint32> parentFilter;
};

class ObjectListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum ListState { Filling = 0, Empty = 1, Complete = 2 };

    explicit ObjectListModel(QObject* parent = nullptr);
    ~ObjectListModel() override;

    // No columns, no rows, state Filling.
    void clear();
    // Reads the rows for the setup and sorts them ascending by the node's first sort
    // column. Empty when the table holds nothing besides its default row, or is missing
    // or unlike its definition.
    ListState fill(const ObjectListSetup& setup);
    ListState state() const { return m_state; }
    const ObjectListSetup& setup() const { return m_setup; }
    const ListLayout& layout() const { return m_setup.layout; }
    int nodeType() const { return m_setup.nodeType; }

    // QAbstractItemModel
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // A header click: the sort column again flips its direction, another column sorts
    // ascending. Only a complete list and columns below 20 sort.
    bool sortByColumn(int column);
    int sortColumn() const { return m_sortColumn; }
    bool sortDescending() const { return m_descending; }
    // Sort kind of a shown column (1 to 10).
    int columnKind(int column) const;

    qint64 rowIdAt(int row) const;
    qint32 keyAt(int row) const;
    qint32 idAt(int row) const;
    // The row's help-page field (the column of format 0x600); 0 when the list has none.
    qint32 helpPageAt(int row) const;
    // The first row of an object; -1 when it is not listed.
    int rowOfKey(qint32 key) const;
    QString cellText(int row, int column) const;
    // Changes the shown text of a cell until its row is read again (the rename editor
    // empties the name cell while it covers it).
    void setCellText(int row, int column, const QString& text);

    // One refresh step: rows changed, added or removed since the last one are read. 0,
    // or -1 when a row could not be read.
    int refresh();
    // Forces the shown rows to be made anew (an editor changed an object).
    void invalidateCells();
    void setLanguageIndex(int index);

    // Type-ahead: the row the typed text lands on in the sort column; -1 when the list
    // is not sorted or empty.
    int findTyped(const QString& typed, bool restart, int fromRow);

    // The language list (node 56): the key of the current language (a row with [State]
    // bit 0), and the language that holds each of the four PROM slots (-1 free).
    qint32 currentLanguageKey() const { return m_currentLanguageKey; }
    const std::array<qint32, 4>& languageSlots() const { return m_languageSlots; }

    const dao::Error& lastError() const { return m_lastError; }
    // Rows read from the listed table so far, by passes and one by one.
    quint64 rowsRead() const { return m_rowsRead; }

signals:
    // Rows that another writer added, appended at the end.
    void rowsAppended(int first, int last);
    // A read failed; the list keeps what it shows.
    void readFailed();

private:
    struct Row {
        qint64 rowid = 0;
        qint32 key = 0;
        qint32 id = 0;
        quint32 generation = 0;  // of the cell texts; 0 none
        std::unique_ptr<std::vector<QString>> cells;
    };

    bool tableUsable();
    // initial: sort values of the first sort column, read along when it is plain.
    bool scanRows(std::vector<Row>* rows, int* visited, ColumnSortValues* initial);
    void noteLanguageRow(qint32 key, const std::vector<FieldValue>& values);
    void ensureCells(int row) const;
    // The value as the list shows it: page markers, the masked variable state.
    void adjustValue(int field, qint32 key, FieldValue* value) const;
    QString formatValue(const ShownColumn& column, qint32 key, const FieldValue& value,
                        FieldSortKey* sortKey) const;
    bool sortValues(int column, ColumnSortValues* values);
    // values: the column's sort values in list order when already known.
    bool sortRows(int column, bool descending, std::unique_ptr<ColumnSortValues> values = nullptr);
    // Whether a column's sort values can be read along with the rows.
    bool plainColumn(int column) const;
    void applyOrder(const std::vector<int>& order);
    int applyChanges(const std::vector<qint64>& changed);
    bool resync();

    ObjectListSetup m_setup;
    ListState m_state = Filling;
    std::vector<Row> m_rows;
    std::vector<int> m_kinds;            // per shown column
    std::vector<int> m_cellFields;       // fields read for the cells
    std::vector<int> m_cellFieldOfColumn;  // position in m_cellFields per shown column, -1 extra
    std::vector<int> m_scanFields;       // key, [ID], membership and language fields
    int m_idPosition = -1;               // in m_scanFields
    int m_statePosition = -1;            // node 56
    int m_promPosition = -1;
    int m_sortPosition = -1;             // the first sort column's field, when read along
    int m_stateField = -1;               // [State] of the listed table
    int m_varStateField = -1;
    std::unique_ptr<ListMembership> m_membership;
    mutable ReferenceTexts m_refs;
    mutable quint32 m_generation = 1;
    mutable int m_loadedRows = 0;
    quint64 m_stamp = 0;
    int m_sortColumn = -1;
    bool m_descending = false;
    std::unique_ptr<ColumnSortValues> m_sortValues;  // of the sort column, in list order
    qint32 m_currentLanguageKey = 0;
    std::array<qint32, 4> m_languageSlots{-1, -1, -1, -1};
    dao::Error m_lastError;
    mutable quint64 m_rowsRead = 0;
};
