/*
 * Decides row by row whether a record belongs in a node's list. The constructor picks the one
 * extra field the node's test needs, and the caller reads that field for each row. For the index
 * and digital nodes the answer also depends on other tables, so prepare or prepareForRow must load
 * their lookups before passes is called.
 */
#include "ListMembership.h"

#include "Database.h"
#include "ProjectSchema.h"

namespace {

constexpr int kOpenPageFunction = 0x2101;

}  // namespace

bool KeepDigitalRecord(int nodeType, bool hasFunctionRow, bool functionExists, int functionCode)
{
    const bool opensPage = hasFunctionRow && functionExists && functionCode == kOpenPageFunction;
    if (nodeType == 20)
        return opensPage;
    if (nodeType == 22)
        // A variable that names a function which is gone belongs here too, so that no
        // object vanishes from every list.
        return !opensPage;
    return true;
}

ListMembership::ListMembership(int nodeType, const TableDefinition& table, bool serviceFlag)
    : m_node(nodeType), m_service(serviceFlag)
{
    // Returns the position within m_fields, not the table's field index, because passes receives
    // its values in that order. A field the table lacks gives -1 and is not requested.
    auto add = [&](const char* name) {
        const int index = table.indexOf(QString::fromLatin1(name));
        if (index < 0)
            return -1;
        m_fields.push_back(index);
        return int(m_fields.size()) - 1;
    };
    switch (nodeType) {
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 58:
    case 10:
    case 11:
    case 15:
    case 16: m_stateField = add("[State]"); break;
    case 13:
    case 14: m_indexField = add("[IndexID]"); break;
    case 20:
    case 22: m_fktField = add("[FktID]"); break;
    default: break;
    }
}

bool ListMembership::prepare(dao::Database* db, const QSet<qint32>& keysWithFunction)
{
    m_tabState.clear();
    m_functionCode.clear();
    m_keysWithFunction = keysWithFunction;
    if (m_indexField >= 0) {
        ListTableReader tabs(db, VTMIBTAB_Def);
        const std::vector<int> fields{VTMIBTAB_Def.indexOf(u"[ParentID]"), VTMIBTAB_Def.indexOf(u"[State]")};
        // A missing table is no error: the lookup stays empty, and passes then treats each text as
        // having no index row.
        if (db->tableExists(VTMIBTAB_Def.tableName()) &&
            !tabs.scan(fields, std::nullopt, [&](qint64, const std::vector<FieldValue>& v) {
                if (!m_tabState.contains(v[0].number()))
                    m_tabState.insert(v[0].number(), v[1].number());
            }))
            return false;
    }
    // With no keys no row can count as opening a page, so the function codes are not needed and
    // the scan is skipped.
    if (needsFunctionKeys() && !keysWithFunction.isEmpty()) {
        ListTableReader functions(db, VFUNCT_Def);
        const std::vector<int> fields{VFUNCT_Def.indexOf(u"[ParentID]"), VFUNCT_Def.indexOf(u"[FktID]")};
        if (db->tableExists(VFUNCT_Def.tableName()) &&
            !functions.scan(fields, std::nullopt, [&](qint64, const std::vector<FieldValue>& v) {
                const qint32 owner = v[0].number();
                if (m_keysWithFunction.contains(owner) && !m_functionCode.contains(owner))
                    m_functionCode.insert(owner, v[1].number());
            }))
            return false;
    }
    return true;
}

// Builds a key set of at most this one key and hands it to prepare, which replaces the earlier
// lookups. For nodes 20 and 22 the object can then judge only this row until prepare runs again
// with the full set.
bool ListMembership::prepareForRow(dao::Database* db, qint32 key)
{
    QSet<qint32> keys;
    if (needsFunctionKeys()) {
        const QByteArray sql = "SELECT 1 FROM " + dao::quoteIdentifier(VDMIB_Def.tableName()) + " WHERE " +
                               dao::quoteIdentifier(VDMIB_Def.columnName(VDMIB_Def.indexOf(u"[FktID]"))) +
                               " = ? LIMIT 1";
        dao::Statement* st = db->statement(sql, nullptr);
        if (!st)
            return false;
        dao::StatementScope scope(st);
        st->bindInt(1, key);
        const int rc = st->step();
        if (rc == SQLITE_ROW)
            keys.insert(key);
        else if (rc != SQLITE_DONE)
            return false;
    }
    return prepare(db, keys);
}

bool ListMembership::passes(qint32 key, const std::vector<FieldValue>& values) const
{
    if (key <= 0)
        return false;
    // Without a state field the state counts as 0, which node 15 accepts and node 16 refuses.
    const int state = m_stateField >= 0 ? values[std::size_t(m_stateField)].number() : 0;
    switch (m_node) {
    case 5: return state == (m_service ? 1 : 0);
    // The page kinds are compared whole, not bit by bit: 0x60 belongs to node 9 only, although it
    // contains the bits of 0x40 (node 6) and 0x20 (node 8). Nodes 10 and 11 do test a single bit,
    // so each print record falls into exactly one of them.
    case 6: return state == 0x40;
    case 7: return state == 0x80;
    case 8: return state == 0x20;
    case 9: return state == 0x60;
    case 58: return state == 1;
    case 10: return (state & 1) == 0;
    case 11: return (state & 1) != 0;
    case 15: return state != 0x80;
    case 16: return state == 0x80;
    case 13:
    case 14: {
        const auto tab = m_tabState.constFind(values[std::size_t(m_indexField)].number());
        // A text whose index row is missing passes for both node 13 and node 14, so it stays
        // reachable; otherwise state 10 separates the two.
        if (tab == m_tabState.constEnd())
            return true;
        return m_node == 13 ? *tab != 10 : *tab == 10;
    }
    case 20:
    case 22: {
        const bool hasFunctionRow = m_keysWithFunction.contains(key);
        const auto function = m_functionCode.constFind(key);
        return KeepDigitalRecord(m_node, hasFunctionRow, function != m_functionCode.constEnd(),
                                 function != m_functionCode.constEnd() ? *function : 0);
    }
    default: return true;
    }
}
