/*
 * Keeps the ids and names of one table in memory, in parallel arrays with a hash lookup for each
 * direction. Init only stores its arguments; the first GetList opens the record set and reads the
 * table. The other lookups and changes go through GetList, which rereads once the table's change
 * counter differs from the value noted at the last read. m_state runs from -2 (not initialised)
 * over -1 (initialised) to 0 (open).
 */
#include "CNameList.h"

#include "CDAOStructSet.h"
#include "Database.h"
#include "DisplayDaoException.h"
#include "Statement.h"
#include "TableDefinition.h"

CNameList::CNameList() = default;
CNameList::~CNameList() = default;

int CNameList::Init(const TableDefinition& definition, dao::Database* db)
{
    if (m_state != -2)
        return 0;
    m_def = &definition;
    m_db = db;
    m_state = -1;
    return 0;
}

bool CNameList::openSet()
{
    if (!m_def || !m_db)
        return false;
    m_set = std::make_unique<CDAOStructSet>(*m_def, m_db);
    m_set->SetDisplayMode(3);
    if (m_set->OpenTest() != 0) {
        m_set.reset();
        return false;
    }
    m_counter = m_db->counter(m_def->tableName());
    return true;
}

// Without a counter the table counts as changed, so GetList then rereads on each call.
bool CNameList::tableChanged() const { return !m_counter || m_counter->changes != m_seen; }

void CNameList::noteRead()
{
    ++m_reads;
    if (m_counter)
        m_seen = m_counter->changes;
}

int CNameList::GetList()
{
    if (m_state == -1) {
        if (!openSet())
            return -1;
        m_state = 0;
        m_refresh = -1;
        OnUpdate();
        return 0;
    }
    if (m_state == 0) {
        // Ten combo boxes over one table read it once, not ten times.
        if (tableChanged())
            OnUpdate();
        return 0;
    }
    return -1;
}

void CNameList::clearEntries()
{
    m_count = 0;
    m_names.clear();
    m_ids.clear();
    m_byName.clear();
    m_byId.clear();
}

// Leaves both lookups alone, so the caller has to bring them up to date afterwards.
void CNameList::setEntry(int position, long id, const QString& name)
{
    if (position >= int(m_names.size())) {
        m_names.resize(std::size_t(position) + 1);
        m_ids.resize(std::size_t(position) + 1, 0);
    }
    m_names[std::size_t(position)] = name;
    m_ids[std::size_t(position)] = qint32(id);
    m_count = std::max(m_count, position + 1);
}

void CNameList::appendEntry(long id, const QString& name)
{
    const int position = m_count;
    setEntry(position, id, name);
    // The first position wins for a repeated id or name, as in rebuildLookups.
    if (!m_byId.contains(qint32(id)))
        m_byId.insert(qint32(id), position);
    if (position > 0 && !m_byName.contains(name))
        m_byName.insert(name, position);
}

void CNameList::rebuildLookups()
{
    m_byName.clear();
    m_byId.clear();
    m_byName.reserve(m_count);
    m_byId.reserve(m_count);
    // Walking backwards lets the lowest position win, because insert replaces: a name at positions
    // 5 and 2 ends up mapped to 2. Position 0 stays out of the name lookup.
    for (int i = m_count - 1; i >= 0; --i) {
        m_byId.insert(m_ids[std::size_t(i)], i);
        if (i > 0)
            m_byName.insert(m_names[std::size_t(i)], i);
    }
}

void CNameList::OnUpdate()
{
    if (m_refresh == -2 || m_refresh == 1 || !m_set)
        return;
    // Marks a refresh in progress; a nested call returns at the check above.
    m_refresh = 1;
    const QByteArray sql = "SELECT " + dao::quoteIdentifier(m_def->columnName(0)) + ", " +
                           dao::quoteIdentifier(m_def->columnName(1)) + " FROM " +
                           dao::quoteIdentifier(m_def->tableName()) + " ORDER BY rowid";
    dao::Error error;
    dao::Statement* st = m_db->statement(sql, &error);
    clearEntries();
    if (!st) {
        DisplayDaoException(error);
        m_refresh = 0;
        return;
    }
    dao::StatementScope scope(st);
    // Position 0 is the default row; it stays empty should the table have lost it.
    setEntry(0, 0, QString());
    int rows = 0;
    qint32 highest = 0;
    int rc;
    while ((rc = st->step()) == SQLITE_ROW) {
        const qint32 id = qint32(st->columnInt(0));
        const QString name = st->columnText(1);
        // Ids 0, 4, 7 land at positions 0, 1, 2, since m_count is already 1 when the loop starts.
        if (id == 0)
            setEntry(0, 0, name);
        else
            setEntry(m_count, id, name);
        highest = std::max(highest, id);
        ++rows;
    }
    if (rc != SQLITE_DONE) {
        DisplayDaoException(m_db->engineError(rc));
        clearEntries();
    } else if (rows < 2) {
        // Only the default row is left: the objects listed before are gone.
        clearEntries();
    } else {
        rebuildLookups();
    }
    m_set->SetHighestID(highest);
    noteRead();
    m_refresh = 0;
}

int CNameList::Add(RecordRef record)
{
    if (GetList() != 0)
        return -1;
    if (m_set->Add(record) != 0)
        return -1;
    // Refreshes without asking the counter, so the list is reread before Add returns.
    OnUpdate();
    return 0;
}

int CNameList::Find(const QString& name, RecordRef record)
{
    if (GetList() != 0)
        return -1;
    const int rc = m_set->Find(QStringLiteral("[Name]"), name, record, true);
    m_lastFoundId = rc == 0 ? m_set->GetCommonID() : 0;
    return rc;
}

// Gives 0 for an unknown name as well as for an empty list, and -1 only when the list cannot be
// loaded.
long CNameList::FindInList(const QString& name)
{
    if (GetList() != 0)
        return -1;
    if (m_count < 2)
        return 0;
    const auto it = m_byName.constFind(name);
    return it == m_byName.constEnd() ? 0 : m_ids[std::size_t(*it)];
}

// The pointer refers into m_names, so it holds only until the next refresh; copy the name to keep
// it longer.
const QString* CNameList::Find(long id)
{
    if (GetList() != 0)
        return nullptr;
    const auto it = m_byId.constFind(qint32(id));
    return it == m_byId.constEnd() ? nullptr : &m_names[std::size_t(*it)];
}

int CNameList::IncCounter(long id)
{
    // An open list is not refreshed here, because moving the counter needs only m_set.
    if (m_state < 0 && GetList() != 0)
        return -1;
    return m_set->MoveCounter(id, 1) >= 0 ? 0 : -1;
}

int CNameList::DecCounter(long id)
{
    if (m_state < 0 && GetList() != 0)
        return -1;
    m_set->Requery();
    return m_set->MoveCounter(id, -1) >= 0 ? 0 : -1;
}
