/*
 * Keeps the listed objects of one table as light rows and serves them through Qt's model
 * interface. A fill works out which fields to read, scans the table, keeps the rows that pass the
 * node's membership test and sorts them; cell texts follow later, when a view asks for a row. A
 * refresh compares the stored journal stamp with the database's and either patches single rows or
 * fills again, and it does nothing until a fill has succeeded. Two pieces of shared state need
 * care: the generation number decides whether a row's texts still hold, and the sort values run
 * parallel to the rows, so a change to the rows must drop or reorder them.
 */
#include "ObjectListModel.h"

#include "CDaoUserRecordset.h"
#include "Database.h"
#include "FieldValueText.h"
#include "TableDefinition.h"
#include "ItemHelpers.h"
#include "TypeAhead.h"

#include <QHash>

#include <algorithm>

namespace {

// Above this many rows with cell texts, the texts are dropped and made again on demand.
constexpr int kCellCacheRows = 5000;
// Above this many changed rows in one step a hash finds their positions.
constexpr std::size_t kLinearSearchLimit = 32;

}  // namespace

ObjectListModel::ObjectListModel(QObject* parent) : QAbstractTableModel(parent) {}

ObjectListModel::~ObjectListModel() = default;

void ObjectListModel::clear()
{
    // The reset brackets both the rows and the setup, because the columns come from the setup's
    // layout: views must see both counts fall to zero together.
    beginResetModel();
    m_rows.clear();
    m_setup = ObjectListSetup();
    m_kinds.clear();
    m_cellFields.clear();
    m_cellFieldOfColumn.clear();
    m_scanFields.clear();
    m_membership.reset();
    m_sortValues.reset();
    m_sortColumn = -1;
    m_descending = false;
    m_state = Filling;
    // The emptied setup already holds a null database; the reference texts keep their own pointer,
    // which has to go as well.
    m_refs.setDatabase(nullptr);
    endResetModel();
}

// --- filling ----------------------------------------------------------------------------

bool ObjectListModel::tableUsable()
{
    // A table that is missing or unlike its definition lists nothing.
    CDaoUserRecordset set(*m_setup.spec.table, m_setup.db);
    set.SetDisplayMode(0);
    return set.FindTable() >= 0 && set.TestTable() == 0;
}

// Takes a row in the order of m_scanFields, since both positions count within that list. If
// several rows carry the current-language bit or name the same PROM slot, the one read last wins.
void ObjectListModel::noteLanguageRow(qint32 key, const std::vector<FieldValue>& values)
{
    if (m_statePosition >= 0 && (values[std::size_t(m_statePosition)].number() & 1))
        m_currentLanguageKey = key;
    if (m_promPosition >= 0) {
        // Slots count from 1 in the table and from 0 in the array: a [PromID] of 3 stores the key
        // in m_languageSlots[2]. A 0 or a 5 is ignored, so the array is never indexed out of
        // range.
        const int slot = values[std::size_t(m_promPosition)].number();
        if (slot >= 1 && slot <= 4)
            m_languageSlots[std::size_t(slot - 1)] = key;
    }
}

// Extra columns have no table field to read, and references need a lookup in other tables; both
// are left to the separate pass in sortValues.
bool ObjectListModel::plainColumn(int column) const
{
    if (column < 0 || column >= int(m_setup.layout.shown.size()))
        return false;
    const ShownColumn& shown = m_setup.layout.shown[std::size_t(column)];
    return !shown.extra && !ReferenceTexts::isReference(shown.format);
}

// Collects the rows that belong to the node. Usually each row is judged as it is read; when
// membership depends on function keys, rows are first parked as candidates and judged after the
// scan. The rows go into the caller's vector, and false means the membership could not be prepared
// or the table could not be read.
bool ObjectListModel::scanRows(std::vector<Row>* rows, int* visited, ColumnSortValues* initial)
{
    const TableDefinition& table = *m_setup.spec.table;
    ListTableReader reader(m_setup.db, table);
    const std::vector<int>& membershipFields = m_membership->fields();
    // Mirrors the order in which fill builds m_scanFields: key at 0, then [ID] if the layout has
    // one, then the membership fields. With an [ID] they start at v[2], without one at v[1].
    // applyChanges relies on the same order.
    const std::size_t membershipStart = m_idPosition >= 0 ? 2 : 1;
    *visited = 0;

    // Digital variables need the [FktID] of every row before any row can be judged.
    struct Candidate {
        qint64 rowid;
        qint32 key;
        qint32 id;
        std::vector<FieldValue> membership;
    };
    std::vector<Candidate> candidates;
    QSet<qint32> keysWithFunction;
    const bool twoPass = m_membership->needsFunctionKeys();
    // In the one-pass case the test must be ready before the first row arrives. With two passes
    // the keys are not known yet, so prepare waits until the scan has ended.
    if (!twoPass && !m_membership->prepare(m_setup.db, {}))
        return false;

    // A plain text column that sorts by its text is read without a string per row.
    bool rawSort = false;
    if (initial && m_sortPosition >= 0) {
        const ShownColumn& column = m_setup.layout.shown[std::size_t(m_setup.spec.firstSortColumn)];
        rawSort = column.format == 0 && dao::isTextType(table.field(column.field).type);
    }
    // Allocated once outside the callback and overwritten for each row, so the scan does not build
    // a new vector per row.
    std::vector<FieldValue> membership(membershipFields.size());
    rows->reserve(std::size_t(std::max<qint64>(reader.rowIdBound(), 0)));
    const bool ok = reader.scan(m_scanFields, m_setup.parentFilter,
                                [&](qint64 rowid, const std::vector<FieldValue>& v) {
                                    // Counted before any test, so the default row and rows of
                                    // other nodes are included; fill uses this count to tell an
                                    // empty table from a list that merely has no matches.
                                    ++*visited;
                                    ++m_rowsRead;
                                    const qint32 key = v[0].number();
                                    const qint32 id = m_idPosition >= 0 ? v[1].number() : 0;
                                    for (std::size_t k = 0; k < membership.size(); ++k)
                                        membership[k] = v[membershipStart + k];
                                    if (twoPass) {
                                        // The function key is noted even for a row whose own key
                                        // is not positive, since the test needs the keys of the
                                        // whole table. Only rows with a positive key can become
                                        // candidates.
                                        const qint32 fkt = membership[std::size_t(m_membership->functionField())].number();
                                        if (fkt != 0)
                                            keysWithFunction.insert(fkt);
                                        if (key > 0)
                                            candidates.push_back({rowid, key, id, membership});
                                        return;
                                    }
                                    // Rows without a positive key, such as the default row, are
                                    // not objects and are never listed.
                                    if (key <= 0 || !m_membership->passes(key, membership))
                                        return;
                                    if (m_setup.nodeType == 56)
                                        noteLanguageRow(key, v);
                                    rows->push_back({rowid, key, id, 0, nullptr});
                                    // One sort value is appended for each row pushed, in the same
                                    // order. sortRows compares only the two sizes, so a row
                                    // without its value, or a value for a rejected row, would
                                    // break the pairing.
                                    if (initial && m_sortPosition >= 0) {
                                        const FieldValue& raw = v[std::size_t(m_sortPosition)];
                                        if (rawSort) {
                                            initial->appendUtf8(raw.utf8, true);
                                            return;
                                        }
                                        const ShownColumn& column =
                                            m_setup.layout.shown[std::size_t(m_setup.spec.firstSortColumn)];
                                        // A copy, because the scanned value is const and
                                        // adjustValue may replace its number. The sort then
                                        // follows the marker or masked state that the cell shows,
                                        // not the stored number.
                                        FieldValue value = raw;
                                        adjustValue(column.field, key, &value);
                                        FieldSortKey sortKey;
                                        const QString text = formatValue(column, key, value, &sortKey);
                                        initial->append(sortKey, text);
                                    }
                                },
                                rawSort ? m_sortPosition : -1);
    if (!ok) {
        m_lastError = reader.lastError();
        return false;
    }
    if (twoPass) {
        // Now that all function keys are known, the parked rows are judged in scan order. No sort
        // values are made on this path: fill does not read the sort column along when function
        // keys are needed.
        if (!m_membership->prepare(m_setup.db, keysWithFunction))
            return false;
        for (const Candidate& c : candidates)
            if (m_membership->passes(c.key, c.membership))
                rows->push_back({c.rowid, c.key, c.id, 0, nullptr});
    }
    return true;
}

// Replaces the whole content: resets the state, derives the field lists from the layout, reads the
// rows, then sorts. Without a table or database, or after a failed scan, the state stays Filling
// and the list is empty. resync passes m_setup itself, so the setup argument may be the member
// that is assigned here.
ObjectListModel::ListState ObjectListModel::fill(const ObjectListSetup& setup)
{
    beginResetModel();
    m_setup = setup;
    m_rows.clear();
    m_state = Filling;
    m_sortColumn = -1;
    m_descending = false;
    m_sortValues.reset();
    m_currentLanguageKey = 0;
    m_languageSlots = {-1, -1, -1, -1};
    m_lastError = dao::Error();
    m_refs.setDatabase(setup.db);
    m_refs.setLanguageIndex(setup.languageIndex);
    // Rows start with generation 0 and this number is above it, so no new row can pass for one
    // whose texts are already loaded.
    ++m_generation;
    m_loadedRows = 0;

    m_kinds.clear();
    m_cellFields.clear();
    m_cellFieldOfColumn.clear();
    m_scanFields.clear();
    m_membership.reset();

    const TableDefinition* table = setup.spec.table;
    if (!table || !setup.db) {
        endResetModel();
        return m_state;
    }
    for (const ShownColumn& column : setup.layout.shown) {
        if (column.extra) {
            m_kinds.push_back(SortText);
            m_cellFieldOfColumn.push_back(-1);
            continue;
        }
        m_kinds.push_back(GetSortType(column.format, table->field(column.field).type));
        // Columns that show the same field share one read. For shown fields 4, 7, 4 the cell
        // fields become {4, 7} and the positions {0, 1, 0}. The position is taken before
        // push_back, which may invalidate the iterator; for a new field it equals the old size,
        // which is where the field then lands.
        const auto known = std::find(m_cellFields.begin(), m_cellFields.end(), column.field);
        m_cellFieldOfColumn.push_back(int(known - m_cellFields.begin()));
        if (known == m_cellFields.end())
            m_cellFields.push_back(column.field);
    }
    m_stateField = table->indexOf(u"[State]");
    m_varStateField = table->indexOf(u"[VarState]");

    m_membership = std::make_unique<ListMembership>(setup.nodeType, *table, setup.serviceFlag);
    // The order of these pushes is a contract: key, [ID], membership fields, the two language
    // fields, sort field. scanRows, noteLanguageRow and applyChanges index the values they read by
    // it, so a new field belongs after the membership block with a position of its own.
    m_scanFields.push_back(0);
    m_idPosition = -1;
    if (setup.layout.idField > 0) {
        m_idPosition = 1;
        m_scanFields.push_back(setup.layout.idField);
    }
    for (int f : m_membership->fields())
        m_scanFields.push_back(f);
    m_statePosition = m_promPosition = m_sortPosition = -1;
    if (setup.nodeType == 56) {
        m_statePosition = int(m_scanFields.size());
        m_scanFields.push_back(m_stateField);
        m_promPosition = int(m_scanFields.size());
        m_scanFields.push_back(table->indexOf(u"[PromID]"));
    }
    // The first sort column is read along with the rows, so the list is sorted without
    // a second pass over the table.
    auto initial = std::make_unique<ColumnSortValues>();
    const int firstSort = setup.spec.firstSortColumn;
    // With function keys the rows are judged only after the scan, when the sort values could no
    // longer be appended beside them. m_sortPosition then stays -1 and sortRows makes its own
    // pass.
    if (plainColumn(firstSort) && !m_membership->needsFunctionKeys()) {
        m_sortPosition = int(m_scanFields.size());
        m_scanFields.push_back(setup.layout.shown[std::size_t(firstSort)].field);
        initial->reset(columnKind(firstSort), 0);
    }

    // Changes made while the rows are read are seen by the first refresh step.
    m_stamp = setup.db->rowJournal(table->tableName()).stamp();
    int visited = 0;
    const bool usable = tableUsable();
    // An unusable table skips the scan and ends as Empty, whereas a failed scan drops the rows
    // already collected and leaves the state at Filling, so later refresh steps do nothing.
    if (usable && !scanRows(&m_rows, &visited, m_sortPosition >= 0 ? initial.get() : nullptr)) {
        m_rows.clear();
        endResetModel();
        emit readFailed();
        return m_state;
    }
    // Only the default row (or nothing) in the table: the list is empty.
    const int fewest = setup.parentFilter ? 1 : 2;
    // Unfiltered, one row read is taken for the default row and gives Empty, while two rows give
    // Complete even if neither belongs to the node. A parent filter asks for just one row. A
    // Complete list without rows still picks up new objects one by one through the journal.
    m_state = !usable || visited < fewest ? Empty : Complete;
    endResetModel();
    // Sorting waits until the reset has ended, because applyOrder sends its own layout signals.
    // The sort column is checked here since a layout may have fewer columns than the node's first
    // sort column expects.
    if (m_state == Complete && firstSort < columnCount())
        sortRows(firstSort, false, m_sortPosition >= 0 ? std::move(initial) : nullptr);
    return m_state;
}

// --- cells ------------------------------------------------------------------------------

void ObjectListModel::adjustValue(int field, qint32 key, FieldValue* value) const
{
    const int node = m_setup.nodeType;
    if (node == 5 && field == m_stateField) {
        // The order of the tests is the precedence: the service flag marks every page '+', and a
        // page that is both error and start page shows '!'. The key > 0 tests keep an unset page
        // id of 0 from matching.
        if (m_setup.serviceFlag)
            value->setNumber('+');
        else if (key == m_setup.errorPageId && key > 0)
            value->setNumber('!');
        else if (key == m_setup.startPageId && key > 0)
            value->setNumber('*');
    } else if ((node == 22 || node == 23 || node == 25) && field == m_varStateField) {
        // Only bit 0x4000 of the variable state is shown: 0x4003 becomes 0x4000 and 0x0003 becomes
        // 0. Without the mask, rows that differ only in other bits would show and sort
        // differently.
        value->setNumber(value->number() & 0x4000);
    }
}

// Makes the text of one value for a cell, a sort value or both. sortKey may be null when only the
// text is wanted. The reference branch leaves it untouched, so a caller that passes one should
// start from a default key.
QString ObjectListModel::formatValue(const ShownColumn& column, qint32 key, const FieldValue& value,
                                     FieldSortKey* sortKey) const
{
    Q_UNUSED(key);
    if (ReferenceTexts::isReference(column.format))
        return m_refs.text(column.format, value);
    if (column.format == 0 && dao::isTextType(value.type)) {
        // The stored text as it is (a leading 0x01 is not shown), shared, not copied.
        if (sortKey)
            *sortKey = FieldSortKey();
        return value.text.startsWith(QChar(1)) ? value.text.mid(1) : value.text;
    }
    return FormatFieldText(column.format, value.type, value.pointer(), sortKey);
}

// Makes the texts of one row unless they are of the current generation. It is const because data()
// calls it while a view paints, hence the const_cast to fill in what is only a cache.
void ObjectListModel::ensureCells(int row) const
{
    const Row& r = m_rows[std::size_t(row)];
    if (r.cells && r.generation == m_generation)
        return;
    // Raising the generation makes the texts of all rows stale at once, without a walk over them.
    // When 5000 rows are loaded and one more is asked for, generation 7 becomes 8, the count
    // restarts and this row becomes its first; the others are read again when next shown.
    if (m_loadedRows >= kCellCacheRows) {
        ++m_generation;
        m_loadedRows = 0;
    }
    auto& self = const_cast<ObjectListModel&>(*this);
    Row& target = self.m_rows[std::size_t(row)];
    const std::vector<ShownColumn>& shown = m_setup.layout.shown;
    if (!target.cells)
        target.cells = std::make_unique<std::vector<QString>>();
    // Empty strings come first, so a row that cannot be read any more still has one entry per
    // column and data() can index it.
    target.cells->assign(shown.size(), QString());
    std::vector<FieldValue> values;
    ListTableReader reader(m_setup.db, *m_setup.spec.table);
    // A layout with only extra columns has no fields to read; rc 0 then still lets the loop below
    // make their texts.
    const int rc = m_cellFields.empty() ? 0 : reader.readRow(r.rowid, m_cellFields, &values);
    ++m_rowsRead;
    if (rc == 0) {
        for (std::size_t k = 0; k < values.size(); ++k)
            adjustValue(m_cellFields[k], r.key, &values[k]);
        ExtraColumnContext extra{m_setup.nodeType, m_setup.projectFolder};
        for (std::size_t c = 0; c < shown.size(); ++c) {
            const int position = m_cellFieldOfColumn[c];
            (*target.cells)[c] = position < 0 ? ExtraColumnText(extra, m_refs, r.key)
                                              : formatValue(shown[c], r.key, values[std::size_t(position)], nullptr);
        }
    }
    // Set even when the read failed, so the blank row is not read again at each repaint; it gets
    // another try once its generation is reset or the common one moves on.
    target.generation = m_generation;
    ++m_loadedRows;
}

int ObjectListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int ObjectListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_setup.layout.shown.size());
}

QVariant ObjectListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()) || index.column() >= columnCount())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        ensureCells(index.row());
        return (*m_rows[std::size_t(index.row())].cells)[std::size_t(index.column())];
    case Qt::TextAlignmentRole: return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default: return QVariant();
    }
}

QVariant ObjectListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections out of range get Qt's default answer.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_setup.layout.shown[std::size_t(section)].caption;
    if (role == Qt::TextAlignmentRole)
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    return QVariant();
}

QString ObjectListModel::cellText(int row, int column) const
{
    return data(index(row, column), Qt::DisplayRole).toString();
}

void ObjectListModel::setCellText(int row, int column, const QString& text)
{
    if (row < 0 || row >= int(m_rows.size()) || column < 0 || column >= columnCount())
        return;
    // The other cells of the row must be loaded first. Otherwise the next data() call would find
    // the row stale, read it and overwrite the text set here.
    ensureCells(row);
    (*m_rows[std::size_t(row)].cells)[std::size_t(column)] = text;
    emit dataChanged(index(row, column), index(row, column), {Qt::DisplayRole});
}

void ObjectListModel::invalidateCells()
{
    ++m_generation;
    m_loadedRows = 0;
    // The texts may have changed, so the sort values no longer match them. The rows keep their
    // order; findTyped builds the values again when it needs them.
    m_sortValues.reset();
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

void ObjectListModel::setLanguageIndex(int index)
{
    if (index == m_setup.languageIndex)
        return;
    // Stored in the setup too, because resync fills from m_setup and would otherwise bring back
    // the old language.
    m_setup.languageIndex = index;
    m_refs.setLanguageIndex(index);
    invalidateCells();
}

int ObjectListModel::columnKind(int column) const
{
    return column >= 0 && column < int(m_kinds.size()) ? m_kinds[std::size_t(column)] : 0;
}

qint64 ObjectListModel::rowIdAt(int row) const
{
    return row >= 0 && row < int(m_rows.size()) ? m_rows[std::size_t(row)].rowid : 0;
}

qint32 ObjectListModel::keyAt(int row) const
{
    return row >= 0 && row < int(m_rows.size()) ? m_rows[std::size_t(row)].key : 0;
}

qint32 ObjectListModel::idAt(int row) const
{
    return row >= 0 && row < int(m_rows.size()) ? m_rows[std::size_t(row)].id : 0;
}

// Reads the field from the table at each call rather than from the cell texts. A row that is gone
// or unreadable gives 0, just like a list without the field.
qint32 ObjectListModel::helpPageAt(int row) const
{
    const int field = m_setup.layout.helpPageField;
    if (field < 0 || row < 0 || row >= rowCount() || !m_setup.db || !m_setup.spec.table)
        return 0;
    std::vector<FieldValue> values;
    ListTableReader reader(m_setup.db, *m_setup.spec.table);
    if (reader.readRow(m_rows[std::size_t(row)].rowid, {field}, &values) != 0 || values.empty())
        return 0;
    return values.front().number();
}

// A linear search, so avoid calling it for each row of a long list.
int ObjectListModel::rowOfKey(qint32 key) const
{
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].key == key)
            return int(i);
    return -1;
}

// --- sorting ----------------------------------------------------------------------------

bool ObjectListModel::sortValues(int column, ColumnSortValues* values)
{
    const ShownColumn& shown = m_setup.layout.shown[std::size_t(column)];
    // Sized for all rows in advance, since the pass below meets them in row-id order and sets each
    // value at its list position. A row the pass does not meet keeps its initial value.
    values->reset(columnKind(column), m_rows.size());
    if (shown.extra) {
        const ExtraColumnContext extra{m_setup.nodeType, m_setup.projectFolder};
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            values->set(i, FieldSortKey(), ExtraColumnText(extra, m_refs, m_rows[i].key));
        return true;
    }
    // Rows by row id, to meet the table pass, which runs in row-id order.
    std::vector<std::pair<qint64, int>> byRowid(m_rows.size());
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        byRowid[i] = {m_rows[i].rowid, int(i)};
    // Sets up a merge: both sequences ascend by row id, so one walk pairs them without a lookup
    // per row. The second half of each pair leads back to the row's place in the list.
    std::sort(byRowid.begin(), byRowid.end());
    ListTableReader reader(m_setup.db, *m_setup.spec.table);
    std::size_t next = 0;
    const bool text = values->kind == SortText;
    const bool reference = ReferenceTexts::isReference(shown.format);
    const bool rawText = text && shown.format == 0 && dao::isTextType(m_setup.spec.table->field(shown.field).type);
    // Many rows share a reference: each value is looked up once.
    QHash<qint32, QString> numberTexts;
    QHash<QString, QString> textTexts;
    const bool ok = reader.scan(
        {0, shown.field}, m_setup.parentFilter,
        [&](qint64 rowid, const std::vector<FieldValue>& v) {
            ++m_rowsRead;
            // With listed ids 3, 5, 9 and a table that now holds 3, 4, 9, id 4 is ignored because
            // 5 is still waiting; at 9 the loop steps over 5, which has vanished, and pairs 9.
            while (next < byRowid.size() && byRowid[next].first < rowid)
                ++next;
            if (next == byRowid.size() || byRowid[next].first != rowid)
                return;
            const std::size_t row = std::size_t(byRowid[next].second);
            ++next;
            if (rawText) {
                values->setUtf8(row, v[1].utf8, true);
                return;
            }
            const qint32 key = v[0].number();
            if (reference) {
                const FieldValue& value = v[1];
                // Text and number references have separate caches, as each needs its own kind of
                // hash key.
                if (dao::isTextType(value.type)) {
                    auto it = textTexts.constFind(value.text);
                    if (it == textTexts.constEnd())
                        it = textTexts.insert(value.text, m_refs.text(shown.format, value));
                    values->set(row, FieldSortKey(), *it);
                } else {
                    auto it = numberTexts.constFind(value.number());
                    if (it == numberTexts.constEnd())
                        it = numberTexts.insert(value.number(), m_refs.text(shown.format, value));
                    values->set(row, FieldSortKey(), *it);
                }
                return;
            }
            FieldValue value = v[1];
            adjustValue(shown.field, key, &value);
            FieldSortKey sortKey;
            const QString shownText = formatValue(shown, key, value, text ? nullptr : &sortKey);
            values->set(row, sortKey, shownText);
        },
        rawText ? 1 : -1);
    if (!ok)
        m_lastError = reader.lastError();
    return ok;
}

// order names the old row for each new place and must hold every row exactly once, since the rows
// are moved out of the old vector.
void ObjectListModel::applyOrder(const std::vector<int>& order)
{
    // Must come before the rows move and before the persistent indexes are read: views answer this
    // signal by saving selection and current item as persistent indexes.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRowOf(order.size());
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Inverts the order. For {2, 0, 1}, old row 2 goes to 0, old row 0 to 1 and old row 1 to
        // 2, so a persistent index on old row 0 is moved to row 1.
        newRowOf[std::size_t(order[i])] = int(i);
        sorted.push_back(std::move(m_rows[std::size_t(order[i])]));
    }
    m_rows = std::move(sorted);
    const QModelIndexList persistent = persistentIndexList();
    QModelIndexList moved;
    moved.reserve(persistent.size());
    for (const QModelIndex& old : persistent)
        moved.push_back(index(newRowOf[std::size_t(old.row())], old.column()));
    changePersistentIndexList(persistent, moved);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

bool ObjectListModel::sortRows(int column, bool descending, std::unique_ptr<ColumnSortValues> values)
{
    m_sortColumn = column;
    m_descending = descending;
    // Values handed in must be in the present list order; only their number can be checked here.
    // If it differs, the column is read anew.
    if (!values || values->size() != m_rows.size()) {
        values = std::make_unique<ColumnSortValues>();
        if (!sortValues(column, values.get())) {
            emit readFailed();
            return false;
        }
    }
    values->finish();
    const std::vector<int> order = SortedOrder(*values, descending);
    // The values take the same new order as the rows, so that entry i again belongs to row i for
    // the type-ahead search.
    auto ordered = std::make_unique<ColumnSortValues>(values->reordered(order));
    values.reset();
    applyOrder(order);
    m_sortValues = std::move(ordered);
    return true;
}

bool ObjectListModel::sortByColumn(int column)
{
    if (m_state != Complete || column < 0 || column >= columnCount() || column >= kShownColumnLimit)
        return false;
    return sortRows(column, column == m_sortColumn ? !m_descending : false);
}

void ObjectListModel::sort(int column, Qt::SortOrder order)
{
    // Qt's entry point with an explicit direction; unlike sortByColumn, the same column twice does
    // not flip it.
    if (m_state != Complete || column < 0 || column >= columnCount() || column >= kShownColumnLimit)
        return;
    sortRows(column, order == Qt::DescendingOrder);
}

int ObjectListModel::findTyped(const QString& typed, bool restart, int fromRow)
{
    if (m_sortColumn < 0 || m_rows.empty())
        return -1;
    // A refresh or invalidateCells may have dropped the values; they are read again only when
    // someone types.
    if (!m_sortValues || m_sortValues->size() != m_rows.size()) {
        auto values = std::make_unique<ColumnSortValues>();
        if (!sortValues(m_sortColumn, values.get()))
            return -1;
        m_sortValues = std::move(values);
    }
    return ListCtrlTypeAheadSelect(*m_sortValues, m_descending, typed, restart, fromRow);
}

// --- refresh ----------------------------------------------------------------------------

int ObjectListModel::applyChanges(const std::vector<qint64>& changed)
{
    // Where each changed row sits now: a hash once many rows changed.
    QHash<qint64, int> rowOf;
    // Building the hash costs a walk over all rows, which pays off only with many changes: up to
    // 32 changed rows are searched one by one, from 33 on the hash is used.
    const bool hashed = changed.size() > kLinearSearchLimit;
    if (hashed) {
        rowOf.reserve(qsizetype(m_rows.size()));
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            rowOf.insert(m_rows[i].rowid, int(i));
    }
    auto find = [&](qint64 rowid) {
        if (hashed)
            return rowOf.value(rowid, -1);
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].rowid == rowid)
                return int(i);
        return -1;
    };

    ListTableReader reader(m_setup.db, *m_setup.spec.table);
    const std::size_t membershipStart = m_idPosition >= 0 ? 2 : 1;
    const std::size_t membershipCount = m_membership->fields().size();
    // Removals and additions are only collected in the loop, so the positions found by the search
    // stay valid until the last changed row has been read.
    std::vector<int> removed;
    std::vector<Row> appended;
    int firstUpdated = -1;
    int lastUpdated = -1;
    std::vector<FieldValue> v;
    for (qint64 rowid : changed) {
        const int rc = reader.readRow(rowid, m_scanFields, &v);
        ++m_rowsRead;
        // A negative result is an error and ends the step before any row is removed or appended. 1
        // means the row is gone from the table, which is treated like a key that is no longer
        // positive.
        if (rc < 0) {
            m_lastError = reader.lastError();
            return -1;
        }
        const int row = find(rowid);
        const qint32 key = rc == 0 ? v[0].number() : 0;
        if (rc == 1 || key <= 0) {
            if (row >= 0)
                removed.push_back(row);
            continue;
        }
        const qint32 id = m_idPosition >= 0 ? v[1].number() : 0;
        if (row >= 0) {
            // A row that no longer passes its node's test stays until the list is filled again.
            Row& r = m_rows[std::size_t(row)];
            r.key = key;
            r.id = id;
            // Marks only this row's texts as stale, so the other loaded rows need no new read.
            r.generation = 0;
            firstUpdated = firstUpdated < 0 ? row : std::min(firstUpdated, row);
            lastUpdated = std::max(lastUpdated, row);
            continue;
        }
        // readRow gets no parent filter as the scan does, so a new row of another parent has to be
        // turned away here.
        if (m_setup.parentFilter && key != *m_setup.parentFilter)
            continue;
        const std::vector<FieldValue> membership(v.begin() + std::ptrdiff_t(membershipStart),
                                                 v.begin() + std::ptrdiff_t(membershipStart + membershipCount));
        if (!m_membership->prepareForRow(m_setup.db, key) || !m_membership->passes(key, membership))
            continue;
        if (m_setup.nodeType == 56)
            noteLanguageRow(key, v);
        appended.push_back({rowid, key, id, 0, nullptr});
    }

    if (!removed.empty() || !appended.empty() || firstUpdated >= 0)
        m_sortValues.reset();
    // Sent before rows are removed, while the two positions still match the list. The range may
    // also cover unchanged rows between them; those keep their texts and cost no read.
    if (firstUpdated >= 0)
        emit dataChanged(index(firstUpdated, 0), index(lastUpdated, columnCount() - 1), {Qt::DisplayRole});
    // Working from the last row to the first keeps the remaining, smaller positions valid after
    // each erase. A row id reported twice would put its row here twice, so doubles go first.
    std::sort(removed.begin(), removed.end(), std::greater<int>());
    removed.erase(std::unique(removed.begin(), removed.end()), removed.end());
    // Each run of neighbouring rows goes at once: a delete of many objects removes whole
    // blocks, and the views answer every removal signal.
    for (std::size_t i = 0; i < removed.size();) {
        const int last = removed[i];
        int first = last;
        // For removed rows 7, 6, 5, 2 the first run grows from 7 down to 5 and goes as 5 to 7; 2
        // is not 4, so it forms a run of its own.
        while (++i < removed.size() && removed[i] == first - 1)
            first = removed[i];
        beginRemoveRows(QModelIndex(), first, last);
        m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
        endRemoveRows();
    }
    if (!appended.empty()) {
        // Qt expects the inclusive range the rows will have: three rows added to 100 get 100 to
        // 102. They stay at the end until the next sort.
        const int first = int(m_rows.size());
        const int last = first + int(appended.size()) - 1;
        beginInsertRows(QModelIndex(), first, last);
        for (Row& r : appended)
            m_rows.push_back(std::move(r));
        endInsertRows();
        emit rowsAppended(first, last);
    }
    return 0;
}

bool ObjectListModel::resync()
{
    // Saved first, because fill goes back to the node's first sort column, ascending. The second
    // sort runs only if the user had chosen something else.
    const int column = m_sortColumn;
    const bool descending = m_descending;
    fill(m_setup);
    if (m_state == Complete && column >= 0 && (column != m_sortColumn || descending != m_descending))
        sortRows(column, descending);
    return m_state != Filling;
}

int ObjectListModel::refresh()
{
    if (!m_setup.db || !m_setup.spec.table)
        return 0;
    const dao::RowJournal& journal = m_setup.db->rowJournal(m_setup.spec.table->tableName());
    if (m_state == Empty) {
        // Rows may have come since: read the table again.
        if (journal.stamp() != m_stamp)
            resync();
        return 0;
    }
    if (m_state != Complete)
        return 0;
    // Done before the stamp test: a change in a referenced table alters the shown texts although
    // the listed table's own journal stands still.
    if (m_refs.dropChanged())
        invalidateCells();
    if (journal.stamp() == m_stamp)
        return 0;
    std::vector<qint64> changed;
    // The journal cannot name the changed rows, so the whole table is read again; fill then takes
    // a new stamp itself.
    if (!journal.changedSince(m_stamp, &changed))
        return resync() ? 0 : -1;
    m_stamp = journal.stamp();
    if (applyChanges(changed) < 0) {
        emit readFailed();
        return -1;
    }
    return 0;
}
