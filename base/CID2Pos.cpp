/*
 * Keeps a growing table of entries in parallel vectors, where one index is one entry: an object id
 * with its 16-bit position, an optional sub-index and up to three numbers. Init() starts a run,
 * the Store methods append, SpecialStore() can insert in order, and the lookups turn an id back
 * into its position. Only m_count says how many rows are entries; the vectors may be longer.
 * m_work is the row last stored, and m_current is the row that the getters without an index read.
 * report() counts a problem before it decides whether a line is written.
 */
#include "CID2Pos.h"

#include "CDaoUserRecordset.h"
#include "Database.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "Statement.h"
#include "UserMessages.h"

#include <algorithm>

namespace {

constexpr unsigned kTextMissing = 51613;      // reference to a missing object
constexpr unsigned kTextBadId = 51614;        // id not positive
constexpr unsigned kTextDuplicate = 51615;    // duplicate entry
constexpr unsigned kTextWhere = 51621;        // "table / element" of a missing reference
constexpr unsigned kTextLimit = 51651;        // value beyond its limit
constexpr unsigned kTextInsertOnly = 1171;    // a message that is its insert
constexpr unsigned kTextTooMany = 59890;      // more entries than a 16-bit table holds
constexpr unsigned kTextPosition = 59891;     // a position beyond 16 bits

}  // namespace

// Must come before SetSortMode(), SetWarnMode() and SetOverflowCounter(), because it puts them
// back to 5, 0 and none. The caption is not touched and carries over from run to run.
void CID2Pos::Init(CDaoUserRecordset* set, quint8 tableCode, int* errorCounter, int defaultSize, int report)
{
    m_set = set;
    m_tableCode = tableCode;
    m_errorCounter = errorCounter;
    m_overflowCounter = nullptr;
    m_report = report;
    m_sortMode = 5;
    m_warnMode = 0;
    m_count = 0;
    m_current = -1;
    m_work = 0;
    m_fullReported = false;
    m_value1.clear();
    m_value2.clear();
    m_value3.clear();
    m_subIndexes.clear();
    m_lookup.clear();
    m_subLookup.clear();
    m_subIndexed = 0;
    // With a default size the two main columns keep their length and old contents. That does no
    // harm to lookups, since m_count is 0 and rows from m_count on are not entries.
    if (defaultSize > 0) {
        SetDefaultSize(defaultSize);
    } else {
        m_positions.clear();
        m_ids.clear();
    }
}

// Makes room ahead of the stores without adding entries: m_count stays as it is. The columns only
// grow, so a smaller n than the present size changes nothing there.
void CID2Pos::SetDefaultSize(int n)
{
    n = std::min(n, kMaxEntries);
    if (n > int(m_positions.size()))
        m_positions.resize(std::size_t(n), 0);
    if (n > int(m_ids.size()))
        m_ids.resize(std::size_t(n), 0);
    m_lookup.reserve(n);
}

void CID2Pos::growTo(std::vector<qint32>& column, int size)
{
    if (int(column.size()) < size)
        column.resize(std::size_t(size), 0);
}

void CID2Pos::growTo(std::vector<quint16>& column, int size)
{
    if (int(column.size()) < size)
        column.resize(std::size_t(size), 0);
}

// Both stores call this before they touch a column, so a refused entry leaves no half-written row.
// Position 65535 still passes and 65536 is refused; a negative position is refused too, as the
// cast to quint16 would turn -1 into 65535.
bool CID2Pos::refuseBeyond16Bit(long id, long position)
{
    if (position < 0 || position > kMaxPosition) {
        report(id, kTextPosition, position);
        return true;
    }
    if (m_count >= kMaxEntries) {
        // Every refused entry counts as an error; the line is written once per run.
        if (m_fullReported) {
            // report() does the counting for the first refused entry. Later ones skip it, so the
            // counter has to grow here.
            if (int* counter = overflowCounter())
                ++*counter;
        } else {
            m_fullReported = true;
            report(id, kTextTooMany, kMaxEntries);
        }
        return true;
    }
    return false;
}

int CID2Pos::Store(long id, long position)
{
    if (id <= 0) {
        report(id, kTextBadId);
        return -1;
    }
    if (refuseBeyond16Bit(id, position))
        return -1;
    const int index = m_count;
    // Store1(), Store2() and the sub-index overload write their extra values at m_work after this
    // returns, so it must name the new row.
    m_work = m_current = index;
    growTo(m_ids, index + 1);
    growTo(m_positions, index + 1);
    m_ids[std::size_t(index)] = qint32(id);
    if (m_sortMode == 5 || m_sortMode == 6)
        m_lookup.insert(qint32(id), index);
    // In mode 6 the position passed in is ignored; AssignPosition() fills the column once all
    // entries are there.
    if (m_sortMode != 6)
        m_positions[std::size_t(index)] = quint16(position);
    ++m_count;
    return 0;
}

int CID2Pos::Store(long id, long position, int subIndex)
{
    if (Store(id, position) != 0)
        return -1;
    // m_count already includes the new entry here, so the column ends exactly at it. Entries
    // stored earlier without a sub-index get 0 from the resize.
    growTo(m_subIndexes, m_count);
    m_subIndexes[std::size_t(m_work)] = quint16(subIndex);
    return 0;
}

int CID2Pos::Store1(long id, long position, long value1)
{
    if (Store(id, position) != 0)
        return -1;
    // The 25 spare rows keep the column from being resized at every store. The column is made on
    // first use, and rows stored before that read 0.
    if (int(m_value1.size()) <= m_work)
        growTo(m_value1, m_count + 25);
    m_value1[std::size_t(m_work)] = qint32(value1);
    return 0;
}

int CID2Pos::Store2(long id, long position, long value1, long value2)
{
    if (Store1(id, position, value1) != 0)
        return -1;
    if (int(m_value2.size()) <= m_work)
        growTo(m_value2, m_count + 25);
    m_value2[std::size_t(m_work)] = qint32(value2);
    return 0;
}

// Checks the arguments, then packs a and b into one key and c and d into a second. It walks the
// rows until one is a duplicate or belongs behind the new entry, and inserts there. A refusal or a
// duplicate leaves the rows unchanged; a duplicate also makes the clashing row current.
int CID2Pos::SpecialStore(long id, long position, long a, long b, long c, long d, long limit)
{
    if (id <= 0) {
        report(id, kTextBadId);
        return -1;
    }
    if (a >= limit) {
        report(id, kTextLimit, a, limit);
        return -1;
    }
    if (refuseBeyond16Bit(id, position))
        return -1;
    for (std::vector<qint32>* column : {&m_ids, &m_value1, &m_value2})
        if (int(column->size()) <= m_count)
            growTo(*column, m_count + 25);
    if (int(m_positions.size()) <= m_count)
        growTo(m_positions, m_count + 25);

    // Each key holds its second number in the upper 16 bits and its first in the lower 16: a = 3
    // and b = 2 give 2 * 65536 + 3 = 131075. The arithmetic is unsigned, so bits above the 16th of
    // either number drop out instead of overflowing.
    const quint32 key1 = quint32(b) * 65536u + (quint32(a) & 0xFFFFu);
    const quint32 key2 = quint32(d) * 65536u + (quint32(c) & 0xFFFFu);
    const bool bothZero = key1 == 0 && key2 == 0;

    // These entries go straight to the end. No row moves, so the (id, sub-index) index stays valid
    // and takes in the new row at the next lookup.
    if (m_sortMode == 0 || (m_sortMode == 4 && bothZero)) {
        const std::size_t at = std::size_t(m_count);
        m_positions[at] = quint16(position);
        m_ids[at] = qint32(id);
        m_value1[at] = qint32(a);
        m_value2[at] = qint32(b);
        m_work = m_count++;
        return 0;
    }

    int i = 0;
    for (; i < m_count; ++i) {
        const std::size_t at = std::size_t(i);
        const bool sameKeys = quint32(m_value2[at]) == key2 && quint32(m_value1[at]) == key1;
        bool duplicate = false;
        // The duplicate test stands before the stop test, so the row at which the insert would
        // stop is compared as well.
        switch (m_warnMode) {
        case 0:
            break;
        case 1:
            duplicate = m_positions[at] == quint16(position);
            break;
        case 2:
            duplicate = m_ids[at] == qint32(id);
            break;
        case 3:
            duplicate = sameKeys;
            break;
        case 4:
            duplicate = sameKeys || bothZero;
            break;
        default:
            return -1;
        }
        if (duplicate) {
            m_current = i;
            report(id, kTextDuplicate);
            return 1;
        }
        bool stop = false;
        // The tests are strictly greater, so an entry equal to existing ones lands behind them. In
        // mode 1 with warn mode 0, position 5 going into 2, 5, 5, 9 passes three rows and is
        // inserted at index 3.
        switch (m_sortMode) {
        case 1:
            stop = m_positions[at] > quint16(position);
            break;
        case 2:
            stop = m_ids[at] > qint32(id);
            break;
        case 3:
            stop = quint32(m_value2[at]) > key2 || quint32(m_value1[at]) > key1;
            break;
        case 4:
            // Rows of zeros are kept at the end in this mode, so an entry with keys must stop
            // before the first of them.
            stop = (m_value1[at] == 0 && m_value2[at] == 0) || quint32(m_value2[at]) > key2 ||
                   quint32(m_value1[at]) > key1;
            break;
        case 5:
            stop = true;
            break;
        default:
            return -1;
        }
        if (stop)
            break;
    }

    // Make room at i in every column that reaches it, so that an entry stays one row.
    auto shift = [&](auto& column) {
        if (int(column.size()) > i) {
            if (int(column.size()) <= m_count)
                column.resize(std::size_t(m_count) + 1, 0);
            // Moves from the back because source and target overlap. With 5 entries and i = 2,
            // rows 2, 3 and 4 become 3, 4 and 5, and row 2 is free.
            std::move_backward(column.begin() + i, column.begin() + m_count, column.begin() + m_count + 1);
        }
    };
    shift(m_positions);
    shift(m_ids);
    shift(m_value1);
    shift(m_value2);
    shift(m_subIndexes);
    shift(m_value3);
    const std::size_t at = std::size_t(i);
    m_positions[at] = quint16(position);
    m_ids[at] = qint32(id);
    // A key of 2^31 or more becomes negative in the signed column; the comparisons above cast back
    // to quint32 so that it still ranks as a large number.
    m_value1[at] = qint32(key1);
    m_value2[at] = qint32(key2);
    // After the shift, row i still holds the sub-index of the entry that moved on; the new entry
    // has none.
    if (int(m_subIndexes.size()) > i)
        m_subIndexes[at] = 0;
    if (int(m_value3.size()) > i)
        m_value3[at] = 0;
    m_work = i;
    ++m_count;
    // The entries after i moved: the (id, sub-index) index is made afresh when next asked.
    m_subLookup.clear();
    m_subIndexed = 0;
    return 0;
}

// Shared by Find() and the value setters: makes the row of the id current and returns its index. A
// miss clears the current entry, so a getter called next cannot read the row of an earlier lookup.
int CID2Pos::locate(long id)
{
    if (id <= 0) {
        m_current = -1;
        return -1;
    }
    int index = -1;
    if (m_sortMode == 5) {
        qint32 found = -1;
        if (m_lookup.find(qint32(id), &found))
            index = found;
    } else {
        // The scan ends at m_count, since the vector may hold spare or old rows behind it. The
        // first of several equal ids wins.
        const auto end = m_ids.begin() + std::min<qsizetype>(m_count, qsizetype(m_ids.size()));
        const auto it = std::find(m_ids.begin(), end, qint32(id));
        if (it != end)
            index = int(it - m_ids.begin());
    }
    if (index < 0) {
        m_current = -1;
        report(id, kTextMissing);
        return -1;
    }
    m_current = index;
    return index;
}

int CID2Pos::Find(long id)
{
    const int index = locate(id);
    if (index < 0)
        return -1;
    return m_positions[std::size_t(index)];
}

// Unlike the lookup by id alone, a miss here is not reported and leaves the current entry as it
// was. Rows added since the last call are entered first, so a run of lookups pays for each row
// once.
int CID2Pos::Find(long id, int subIndex)
{
    if (id <= 0)
        return -1;
    // The id sits above the 16 bits of the sub-index: id 3 with sub-index 2 gives 3 * 65536 + 2 =
    // 196610, so two different pairs cannot share a key.
    auto key = [](qint32 entryId, quint16 sub) { return (quint64(quint32(entryId)) << 16) | sub; };
    // The first entry of a pair wins: later ones are not entered.
    for (; m_subIndexed < m_count; ++m_subIndexed) {
        const std::size_t at = std::size_t(m_subIndexed);
        const quint16 sub = at < m_subIndexes.size() ? m_subIndexes[at] : 0;
        const quint64 k = key(m_ids[at], sub);
        if (!m_subLookup.contains(k))
            m_subLookup.insert(k, m_subIndexed);
    }
    const auto found = m_subLookup.constFind(key(qint32(id), quint16(subIndex)));
    if (found == m_subLookup.constEnd())
        return -1;
    m_current = *found;
    return m_positions[std::size_t(*found)];
}

// Adds only where the column already reaches the entry and gives -1 otherwise. A tally therefore
// needs the column made first, by Clear1() or Clear2(), a store with values or a SetValue call.
int CID2Pos::incValue(std::vector<qint32>& column, long id, quint16 amount)
{
    const int index = locate(id);
    if (index < 0 || int(column.size()) <= index)
        return -1;
    column[std::size_t(index)] += amount;
    return 0;
}

int CID2Pos::setValue(int columnNumber, long id, long value)
{
    std::vector<qint32>* column = columnNumber == 1   ? &m_value1
                                  : columnNumber == 2 ? &m_value2
                                  : columnNumber == 3 ? &m_value3
                                                      : nullptr;
    if (!column)
        return -1;
    const int index = locate(id);
    if (index < 0)
        return -1;
    // Unlike incValue(), this makes the column on demand; the other rows that are added read 0.
    if (int(column->size()) <= m_count)
        growTo(*column, m_count + 25);
    (*column)[std::size_t(index)] = qint32(value);
    return 0;
}

void CID2Pos::clearColumn(std::vector<qint32>& column)
{
    if (int(column.size()) <= m_count)
        growTo(column, m_count + 25);
    std::fill(column.begin(), column.end(), 0);
}

// Numbers the entries 0, 1, 2 and so on in row order, replacing the positions they had. Call it
// after the last store, because later entries are not numbered.
void CID2Pos::AssignPosition()
{
    growTo(m_positions, m_count);
    for (int i = 0; i < m_count; ++i)
        m_positions[std::size_t(i)] = quint16(i);
}

// Also selects the row, so that GetPROMID() and the getters without an index can follow in a loop
// over the entries.
long CID2Pos::GetID(int index)
{
    if (index < 0 || index >= m_count) {
        m_current = -1;
        return -1;
    }
    m_current = index;
    return m_ids[std::size_t(index)];
}

long CID2Pos::GetPROMID() const
{
    if (m_current < 0 || m_current >= m_count)
        return -1;
    return m_positions[std::size_t(m_current)];
}

// Gives 0 both without an entry and where the column was never filled that far, so a caller cannot
// tell a missing value from a stored 0.
long CID2Pos::valueAt(const std::vector<qint32>& column, int index) const
{
    if (index < 0 || index >= m_count || index >= int(column.size()))
        return 0;
    return column[std::size_t(index)];
}

long CID2Pos::Get2(int index)
{
    // A bad index leaves the current entry alone here, while GetID() would clear it.
    if (index < 0 || index >= m_count)
        return 0;
    m_current = index;
    return valueAt(m_value2, index);
}

long CID2Pos::Get3(int index)
{
    if (index < 0 || index >= m_count)
        return 0;
    m_current = index;
    return valueAt(m_value3, index);
}

QString CID2Pos::objectName(long id)
{
    // Asked straight from the table: the generator may be walking the map's record set,
    // and a report must not move it.
    const TableDefinition* def = m_set ? m_set->GetDefinition() : nullptr;
    dao::Database* db = m_set ? m_set->GetDatabase() : nullptr;
    const int key = def ? def->indexOf(u"[CommonID]") : -1;
    // The name is taken from the table's second column. Without a set, a database, the key column
    // or a non-null name, the id itself serves as the name.
    if (db && key >= 0 && def->fieldCount() > 1) {
        const QByteArray sql = "SELECT " + dao::quoteIdentifier(def->columnName(1)) + " FROM " +
                               dao::quoteIdentifier(def->tableName()) + " WHERE " +
                               dao::quoteIdentifier(def->columnName(key)) + " = ? LIMIT 1";
        if (dao::Statement* st = db->statement(sql, nullptr)) {
            dao::StatementScope scope(st);
            st->bindInt(1, id);
            if (st->step() == SQLITE_ROW && !st->isNull(0))
                return st->columnText(0);
        }
    }
    return QString::number(id);
}

void CID2Pos::report(long id, unsigned messageId, long n1, long n2)
{
    const bool overflow = messageId == kTextTooMany || messageId == kTextPosition;
    // Counting comes first, so errors are complete even when the output is switched off or its
    // line limit is reached.
    if (int* counter = overflow ? overflowCounter() : m_errorCounter)
        ++*counter;
    if (!m_report && !overflow)
        return;
    // Past the run's bound for this message no line is written: its name is not looked up.
    const unsigned shownId = messageId == kTextLimit ? kTextInsertOnly : messageId;
    if (InfoLineLimit::full(shownId)) {
        InfoLineLimit::skip(shownId);
        return;
    }
    const QString table = m_set ? m_set->GetTBName() : QString();
    switch (messageId) {
    case kTextMissing: {
        const QString where =
            formatMessage(loadText(kTextWhere), {g_lpszCodeGeneratorTabelle, g_lpszCodeGeneratorElement});
        DisplayInfoMessage(kTextMissing, m_caption, where, QString::number(id), table);
        break;
    }
    case kTextBadId:
        DisplayInfoMessage(kTextBadId, m_caption, objectName(id), table, QString());
        break;
    case kTextDuplicate: {
        // SpecialStore() has made the clashing row current before it reports, which is how its
        // name is found here.
        const QString existing = m_current >= 0 ? objectName(m_ids[std::size_t(m_current)]) : QString();
        const QString pair = formatMessage(QStringLiteral("%s <-> %s"), {objectName(id), existing});
        DisplayInfoMessage(kTextDuplicate, m_caption, pair, table, QString());
        break;
    }
    case kTextLimit: {
        const QString text =
            formatMessage(loadText(kTextLimit), {g_lpszCodeGeneratorElement, g_lpszCodeGeneratorTabelle, n1, n2});
        DisplayInfoMessage(kTextInsertOnly, m_caption, text);
        break;
    }
    case kTextTooMany:
        // A table the panel cannot address is an error of the run, whatever the switch.
        DisplayInfoMessage(kTextTooMany, CaptionError, table, n1);
        break;
    case kTextPosition:
        DisplayInfoMessage(kTextPosition, CaptionError, objectName(id), table, n1);
        break;
    default:
        break;
    }
}
