#include "TableNameIndex.h"

#include "CDaoUserRecordset.h"
#include "MakeNameUnique.h"
#include "NameCaseKey.h"
#include "Database.h"
#include "Statement.h"

#include <QHash>

#include <utility>

namespace {

struct Key {
    const dao::Database* db;
    QString table;
    friend bool operator==(const Key& a, const Key& b) { return a.db == b.db && a.table == b.table; }
};

size_t qHash(const Key& k, size_t seed = 0) { return qHashMulti(seed, k.db, k.table); }

// Numbers of up to 17 digits are kept as numbers; longer ones as text.
constexpr int kMaxNumberDigits = 17;

quint64 packNumber(int digits, qint64 value) { return quint64(digits) << 58 | quint64(value); }

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Where a name's number begins as the naming rule sees it (never within the first two
// characters, and only behind a stem that does not end in a digit); -1 without one.
int numberStart(const QString& name)
{
    if (name.size() < 3)
        return -1;
    int i = int(name.size()) - 1;
    while (i >= 2 && isDigit(name[i]))
        --i;
    const int start = i + 1;
    if (start >= name.size() || isDigit(name[start - 1]) || name.size() - start > kMaxNumberDigits)
        return -1;
    return start;
}

QHash<Key, std::shared_ptr<TableNameIndex>>& registry()
{
    static QHash<Key, std::shared_ptr<TableNameIndex>> indexes;
    return indexes;
}

}  // namespace

void TableNameIndex::clearAll() { registry().clear(); }

void TableNameIndex::followWrite(const dao::Database* db, const QString& table, const dao::TableCounter* counter,
                                 quint64 before, const QString* added)
{
    auto& indexes = registry();
    if (indexes.isEmpty())
        return;
    // A run of writes goes to few tables: the last one's upper-case name is kept.
    static thread_local QString lastTable, lastUpper;
    if (table != lastTable) {
        lastTable = table;
        lastUpper = table.toUpper();
    }
    const auto it = indexes.constFind(Key{db, lastUpper});
    if (it == indexes.constEnd())
        return;
    TableNameIndex* index = it.value().get();
    if (!index->m_valid || index->m_counter != counter || index->m_stamp != before || index->m_dbAlive.expired())
        return;
    if (added)
        index->add(*added);
    // Names only come in: what the memo knows to be taken stays taken.
    index->m_askedStemValid = false;
    index->m_stamp = counter->changes;
}

TableNameIndex* TableNameIndex::of(CDaoUserRecordset& set)
{
    const TableDefinition* def = set.GetDefinition();
    dao::Database* db = set.GetDatabase();
    if (!def || !db || !set.IsOpen())
        return nullptr;
    // Every name check of a paste or import asks here: the definition's places are found
    // once (and found again should another definition take the address of one that went).
    struct Places {
        int fields = 0;
        int owner = -1;
        int name = -1;
        QString table;
        QString upper;
        bool matches(const TableDefinition& d) const
        {
            return d.fieldCount() == fields && d.tableName() == table
                   && (owner < 0 || d.columnName(owner).compare(u"ParentID", Qt::CaseInsensitive) == 0
                       || d.columnName(owner).compare(u"CommonID", Qt::CaseInsensitive) == 0)
                   && (name < 0 || d.columnName(name).compare(u"Name", Qt::CaseInsensitive) == 0);
        }
    };
    static thread_local QHash<const TableDefinition*, Places> known;
    auto place = known.find(def);
    if (place == known.end() || !place->matches(*def)) {
        Places found;
        found.fields = def->fieldCount();
        found.owner = def->indexOf(u"[ParentID]");
        if (found.owner < 0)
            found.owner = def->indexOf(u"[CommonID]");
        found.name = def->indexOf(u"[Name]");
        found.table = def->tableName();
        found.upper = found.table.toUpper();
        place = known.insert(def, found);
    }
    const int owner = place->owner;
    const int name = place->name;
    if (owner < 0 || name < 0)
        return nullptr;

    auto& indexes = registry();
    const Key key{db, place->upper};
    auto it = indexes.find(key);
    if (it == indexes.end()) {
        // A closed database's indexes are of no use any more.
        for (auto i = indexes.begin(); i != indexes.end();)
            i = i.value()->m_dbAlive.expired() ? indexes.erase(i) : std::next(i);
        it = indexes.insert(key, std::make_shared<TableNameIndex>());
    }
    TableNameIndex* index = it.value().get();
    // Another database at the address of a closed one starts afresh.
    if (index->m_dbAlive.expired() || !index->m_counter) {
        index->m_dbAlive = db->lifetime();
        index->m_counter = db->counter(def->tableName());
        index->m_valid = false;
    }
    if (index->m_valid && index->m_stamp == index->m_counter->changes)
        return index;
    const QByteArray sql = "SELECT " + dao::quoteIdentifier(def->columnName(name)) + " FROM " +
                           dao::quoteIdentifier(def->tableName()) + " WHERE " +
                           dao::quoteIdentifier(def->columnName(owner)) + " > 0";
    if (!index->read(db, sql))
        return nullptr;
    return index;
}

bool TableNameIndex::read(dao::Database* db, const QByteArray& sql)
{
    m_valid = false;
    m_size = 0;
    m_exact.clear();
    m_folded.clear();
    m_exactNumbers.clear();
    m_numbers.clear();
    m_addExactNumbers = nullptr;
    m_addStemNumbers = nullptr;
    m_askedStemValid = false;
    m_memo.clear();
    dao::Statement* st = db->statement(sql, nullptr);
    if (!st)
        return false;
    dao::StatementScope scope(st);
    int rc;
    while ((rc = st->step()) == SQLITE_ROW) {
        if (st->isNull(0))
            continue;
        add(st->columnText(0));
    }
    if (rc != SQLITE_DONE)
        return false;
    ++m_reads;
    m_stamp = m_counter->changes;
    m_valid = true;
    return true;
}

void TableNameIndex::add(const QString& name)
{
    ++m_size;
    const int start = numberStart(name);
    if (start < 0) {
        m_exact.insert(name);
        m_folded.insert(nameCaseKey(name));
        return;
    }
    qint64 value = 0;
    for (int k = start; k < name.size(); ++k)
        value = value * 10 + (name[k].unicode() - u'0');
    const quint64 number = packNumber(int(name.size()) - start, value);
    // Names come in runs of one stem: its sets are looked up once per run.
    const QStringView stem = QStringView(name).left(start);
    if (!m_addStemNumbers || stem != m_addStem) {
        m_addStem = stem.toString();
        m_addExactNumbers = &m_exactNumbers[m_addStem];
        m_addStemNumbers = &m_numbers[nameCaseKey(m_addStem)];
    }
    m_addExactNumbers->insert(number);
    m_addStemNumbers->insert(number);
}

bool TableNameIndex::hasExact(const QString& name) const
{
    const int start = numberStart(name);
    if (start < 0)
        return m_exact.contains(name);
    qint64 value = 0;
    for (int k = start; k < name.size(); ++k)
        value = value * 10 + (name[k].unicode() - u'0');
    const auto it = m_exactNumbers.constFind(name.left(start));
    return it != m_exactNumbers.constEnd() && it->contains(packNumber(int(name.size()) - start, value));
}

bool TableNameIndex::hasCaseBlind(const QString& name) const
{
    const int start = numberStart(name);
    if (start < 0)
        return m_folded.contains(nameCaseKey(name));
    qint64 value = 0;
    for (int k = start; k < name.size(); ++k)
        value = value * 10 + (name[k].unicode() - u'0');
    const auto it = m_numbers.constFind(nameCaseKey(name.left(start)));
    return it != m_numbers.constEnd() && it->contains(packNumber(int(name.size()) - start, value));
}

bool TableNameIndex::isTaken(const NameCandidate& c) const
{
    // A counted candidate that splits into stem and number as the index splits names is
    // looked up by its number: no text is built for it.
    if (c.counted) {
        int digits = 1;
        for (qint64 v = c.value; v >= 10; v /= 10)
            ++digits;
        digits = std::max(digits, c.width);
        const int stemLength = int(c.text.size()) - digits;
        if (stemLength >= 2 && digits <= kMaxNumberDigits && !isDigit(c.text[stemLength - 1])) {
            // Counting asks about one stem many times in a row.
            if (!m_askedStemValid || c.stemKey != m_askedStem) {
                const auto it = m_numbers.constFind(c.stemKey);
                m_askedStemNumbers = it != m_numbers.constEnd() ? &*it : nullptr;
                m_askedStem = c.stemKey;
                m_askedStemValid = true;
            }
            return m_askedStemNumbers && m_askedStemNumbers->contains(packNumber(digits, c.value));
        }
    }
    return hasCaseBlind(c.text);
}
