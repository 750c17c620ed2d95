/*
 * Fills name lists from database tables through a filter that each list class supplies as an SQL
 * condition. Bind fixes the tables and filter values, the first GetList opens them, and later
 * calls read the names again when a bound table's change count has moved. The base class runs this
 * cycle, while the derived classes give the query and, where it has parameters, their values. A
 * list is unbound at state -2, bound at -1 and open at 0.
 */
#include "FilteredNameLists.h"

#include "CDAOStructSet.h"
#include "Database.h"
#include "DisplayDaoException.h"
#include "ProjectSchema.h"
#include "Statement.h"
#include "TableDefinition.h"

namespace {

QByteArray quoted(const TableDefinition& table, int column) { return dao::quoteIdentifier(table.columnName(column)); }

QByteArray quotedTable(const TableDefinition& table) { return dao::quoteIdentifier(table.tableName()); }

// "SELECT id, name FROM table t WHERE id > 0 AND condition ORDER BY rowid"
QByteArray select(const TableDefinition& table, const QByteArray& condition)
{
    // The first two columns are id and name, in the order OnUpdate reads them. The parentheses
    // keep an OR inside the condition from escaping the id test.
    return "SELECT t." + quoted(table, 0) + ", t." + quoted(table, 1) + " FROM " + quotedTable(table) +
           " t WHERE t." + quoted(table, 0) + " > 0 AND (" + condition + ") ORDER BY t.rowid";
}

}  // namespace

bool CFilteredListBase::bindTables(dao::Database* db, std::initializer_list<const TableDefinition*> tables)
{
    // Binding works once: a second call returns false, and the Bind methods then keep their
    // earlier filter values. The table list must not be empty, and its first table is the one
    // whose names are listed.
    if (m_state != -2 || !db)
        return false;
    m_tables.assign(tables);
    // The highest 64-bit value stands for "not read yet", so that the first GetList finds a change
    // and fills the list.
    m_seenChanges.assign(m_tables.size(), ~quint64(0));
    m_def = m_tables.front();
    m_db = db;
    m_state = -1;
    return true;
}

bool CFilteredListBase::anyTableChanged() const
{
    for (std::size_t i = 0; i < m_tables.size(); ++i)
        if (m_db->changeCount(m_tables[i]->tableName()) != m_seenChanges[i])
            return true;
    return false;
}

int CFilteredListBase::GetList()
{
    if (m_state == -2)
        return -1;
    if (m_state == -1) {
        // The record set serves use counters and searches of the table.
        if (!openSet())
            return -1;
        // The tables the filter reads are opened as well (made when a project lacks one).
        for (std::size_t i = 1; i < m_tables.size(); ++i) {
            CDaoUserRecordset other(*m_tables[i], m_db);
            other.SetDisplayMode(3);
            if (other.OpenTest() != 0)
                return -1;
        }
        // The state moves on after every table has opened, so a failed opening is tried again at
        // the next call.
        m_state = 0;
    }
    if (anyTableChanged())
        OnUpdate();
    return 0;
}

void CFilteredListBase::OnUpdate()
{
    if (m_state != 0)
        return;
    // The counts are noted before reading, so an empty table is not counted again on each call
    // until something changes.
    for (std::size_t i = 0; i < m_tables.size(); ++i)
        m_seenChanges[i] = m_db->changeCount(m_tables[i]->tableName());
    dao::Error error;
    dao::Statement* count = m_db->statement("SELECT COUNT(*) FROM " + quotedTable(*m_def), &error);
    if (!count) {
        DisplayDaoException(error);
        return;
    }
    qint64 rows = 0;
    {
        dao::StatementScope scope(count);
        if (count->step() == SQLITE_ROW)
            rows = count->columnInt(0);
    }
    // An empty table leaves the list as it was.
    if (rows == 0)
        return;
    clearEntries();
    // The list starts with an empty name under id 0, ahead of the names from the table.
    appendEntry(0, QString());
    dao::Statement* st = m_db->statement(query(), &error);
    if (!st) {
        DisplayDaoException(error);
        return;
    }
    dao::StatementScope scope(st);
    bindValues(*st);
    int rc;
    while ((rc = st->step()) == SQLITE_ROW)
        appendEntry(long(st->columnInt(0)), st->columnText(1));
    if (rc != SQLITE_DONE)
        DisplayDaoException(m_db->engineError(rc));
    noteRead();
}

int CFilteredListBase::Find(const QString& name, RecordRef /*record*/)
{
    // The last found id is cleared first, so it does not keep an older hit when the search fails.
    // The comparison is exact, letter case included; 0 is found, 1 not found, -1 no list.
    setLastFoundID(0);
    if (GetList() != 0)
        return -1;
    for (int i = 0; i < GetCount(); ++i)
        if (GetName(i) == name) {
            setLastFoundID(GetID(i));
            return 0;
        }
    return 1;
}

void CRecordNameList::Bind(dao::Database* db, const QString& filter)
{
    if (bindTables(db, {&VCOLLECTION_Def}))
        m_filter = filter;
}

QByteArray CRecordNameList::query() const
{
    const QByteArray type = "t." + quoted(VCOLLECTION_Def, VCOLLECTION_Def.indexOf(u"DefaultType"));
    // The letter is stored as its code; a text value is taken as it stands.
    const QByteArray letter = "CASE WHEN typeof(" + type + ") = 'integer' THEN char(" + type + ") ELSE " + type + " END";
    // A type passes when its letter occurs in the filter: stored 65 becomes "A", which "ABC"
    // contains and "BC" does not. The length test is needed because SQLite's instr finds an empty
    // string in any text.
    return select(VCOLLECTION_Def, "length(" + letter + ") > 0 AND instr(?1, " + letter + ") > 0");
}

void CRecordNameList::bindValues(dao::Statement& st) const { st.bindText(1, m_filter); }

void CObjectNameList::Bind(dao::Database* db, int state)
{
    if (bindTables(db, {&VGMIB_Def}))
        m_value = state;
}

QByteArray CObjectNameList::query() const { return select(VGMIB_Def, "t.\"State\" = ?1"); }

void CObjectNameList::bindValues(dao::Statement& st) const { st.bindInt(1, m_value); }

int CObjectNameList::Find(const QString& name, RecordRef record)
{
    // The table itself is searched, letter case ignored, the name bound as a value.
    if (GetList() != 0)
        return -1;
    const int rc = GetRecordset()->Find(QStringLiteral("[Name]"), name, record, true);
    setLastFoundID(rc == 0 ? GetRecordset()->GetCommonID() : 0);
    return rc;
}

void CDigitalNameList::Bind(dao::Database* db, int mode)
{
    // The function table is bound too, since the condition reads it: a change there must refresh
    // the list as well.
    if (bindTables(db, {&VDMIB_Def, &VFUNCT_Def}))
        m_mode = mode;
}

QByteArray CDigitalNameList::query() const
{
    // COALESCE turns a missing function row into 0. Without it the comparison would be NULL, NOT
    // would keep it NULL, and the record would appear in neither mode.
    const QByteArray special = "t.\"FktID\" > 0 AND COALESCE((SELECT f.\"FktID\" FROM \"VFUNCT\" f WHERE f.\"ParentID\" = "
                               "t.\"FktID\" ORDER BY f.rowid LIMIT 1) = " +
                               QByteArray::number(SpecialFunction) + ", 0)";
    return select(VDMIB_Def, m_mode == 1 ? special : "NOT (" + special + ")");
}

void CFilteredNameList::Bind(dao::Database* db, int state, int flagMask)
{
    if (bindTables(db, {&VFTAST_Def})) {
        m_pageState = state;
        m_mask = flagMask;
    }
}

QByteArray CFilteredNameList::query() const
{
    // A mask of 0 switches the flag test off; otherwise one common bit is enough. With mask 4,
    // flags 6 pass and flags 3 do not.
    return select(VFTAST_Def, "t.\"State\" = ?1 AND (?2 = 0 OR (t.\"Flags\" & ?2) <> 0)");
}

void CFilteredNameList::bindValues(dao::Statement& st) const
{
    st.bindInt(1, m_pageState);
    st.bindInt(2, m_mask);
}

void CTypedNameList::Bind(dao::Database* db, int value)
{
    if (bindTables(db, {&VPRINTRECORD_Def}))
        m_value = value;
}

// Just the lowest bit of State counts, so 3 matches the value 1 and 2 matches 0; a value other
// than 0 or 1 matches nothing.
QByteArray CTypedNameList::query() const { return select(VPRINTRECORD_Def, "(t.\"State\" & 1) = ?1"); }

void CTypedNameList::bindValues(dao::Statement& st) const { st.bindInt(1, m_value); }

void CTextKindNameList::Bind(dao::Database* db, int kind)
{
    if (bindTables(db, {&VTMIB_Def, &VTMIBTAB_Def}))
        m_kind = kind;
}

QByteArray CTextKindNameList::query() const
{
    // The entry with the lowest rowid decides the kind. A list without entries yields NULL and is
    // therefore in neither selection.
    const QByteArray first = "(SELECT e.\"State\" FROM \"VTMIBTAB\" e WHERE e.\"ParentID\" = t." + quoted(VTMIB_Def, 0) +
                             " ORDER BY e.rowid LIMIT 1)";
    const QByteArray character = QByteArray::number(CharacterEntry);
    if (m_kind == 0)
        return select(VTMIB_Def, first + " = " + character);
    return select(VTMIB_Def, first + " IS NOT NULL AND " + first + " <> " + character);
}
