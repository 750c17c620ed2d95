#include "ClipCollectSupport.h"

#include "Database.h"
#include "ProjectSchema.h"
#include "Statement.h"

#include <algorithm>
#include <type_traits>

namespace clipcollect {

namespace {

// What the objects of a copy refer to, gathered while their rows are kept.
struct References {
    QSet<qint32> plc;
    QSet<qint32> functions;
    QSet<qint32> multiplexes;
    // The variables that functions and limits name, by table.
    QSet<qint32> analog;
    QSet<qint32> digital;
    QSet<qint32> strings;
};

// A variable named by its type letter, as the collectors follow it.
void noteNamedVariable(int letter, qint32 id, References& refs)
{
    if (id <= 0)
        return;
    switch (letter) {
    case 'A': refs.analog.insert(id); break;
    case 'D': refs.digital.insert(id); break;
    case 'S': refs.strings.insert(id); break;
    default: break;
    }
}

// The variables a function names in its items, read as CollectFunctions reads them: a
// letter, a value and ";"; text after the last ";" is no item.
void noteNamedVariables(const svFUNCT& function, References& refs)
{
    QStringView rest(function.FktParameter);
    for (qsizetype end = rest.indexOf(u';'); end >= 0; end = rest.indexOf(u';')) {
        const QStringView item = rest.left(end);
        rest = rest.mid(end + 1);
        if (item.isEmpty())
            continue;
        noteNamedVariable(item[0].unicode(), idAfterLetter(item), refs);
    }
}

template <class Row>
void keepSelectedRows(ClipboardDocument& doc, const TableDefinition& def, const QSet<qint32>& ids, References& refs)
{
    keepRowsOf<Row>(doc, def, ids, [&refs](const Row& row) {
        if (row.PVID > 0)
            refs.plc.insert(row.PVID);
        if (row.FktID > 0)
            refs.functions.insert(row.FktID);
        if (row.MultiplexID > 0)
            refs.multiplexes.insert(row.MultiplexID);
        if constexpr (std::is_same_v<Row, svAMIB>) {
            for (const QString& limit : {row.Oplaus, row.Uplaus}) {
                if (limit.startsWith(u'A'))
                    refs.analog.insert(idAfterLetter(limit));
            }
        }
    });
}

// The rows of variables that something names, less those kept already.
template <class Row>
void keepNamedRows(ClipboardDocument& doc, const TableDefinition& def, QSet<qint32> ids, const QSet<qint32>& kept,
                   References& refs)
{
    ids.subtract(kept);
    ids.remove(0);
    keepRowsOf<Row>(doc, def, ids, [&refs](const Row& row) {
        if (row.PVID > 0)
            refs.plc.insert(row.PVID);
    });
}

}  // namespace

void keepObjectRows(ClipboardDocument& doc, int kind, const QSet<qint32>& ids)
{
    References refs;
    switch (kind) {
    case 20:
    case 22:
        keepSelectedRows<svDMIB>(doc, VDMIB_Def, ids, refs);
        break;
    case 23:
        keepSelectedRows<svAMIB>(doc, VAMIB_Def, ids, refs);
        break;
    case 25:
        keepSelectedRows<svSMIB>(doc, VSMIB_Def, ids, refs);
        break;
    default:
        return;
    }
    keepChildrenOf<svFUNCT>(doc, VFUNCT_Def, refs.functions,
                            [&refs](const svFUNCT& function) { noteNamedVariables(function, refs); });
    // A multiplex names a variable and a collection; an id that names no collection is
    // read as a variable list.
    QSet<qint32> collections;
    keepRowsOf<svMULTIPLEX>(doc, VMULTIPLEX_Def, refs.multiplexes, [&](const svMULTIPLEX& multiplex) {
        noteNamedVariable(multiplex.MibType, multiplex.MibID, refs);
        if (multiplex.MuxTabID > 0)
            collections.insert(multiplex.MuxTabID);
    });
    QSet<qint32> lists = collections;
    keepRowsOf<svCOLLECTION>(doc, VCOLLECTION_Def, collections, [&lists](const svCOLLECTION& collection) {
        if (collection.MIBListID > 0)
            lists.insert(collection.MIBListID);
    });
    keepChildrenOf<svMibList>(doc, VMIBLIST_Def, lists,
                              [&refs](const svMibList& entry) { noteNamedVariable(entry.MibType, entry.MibID, refs); });
    const QSet<qint32> none;
    keepNamedRows<svAMIB>(doc, VAMIB_Def, refs.analog, kind == 23 ? ids : none, refs);
    keepNamedRows<svDMIB>(doc, VDMIB_Def, refs.digital, kind == 20 || kind == 22 ? ids : none, refs);
    keepNamedRows<svSMIB>(doc, VSMIB_Def, refs.strings, kind == 25 ? ids : none, refs);
    keepRowsOf<svPC>(doc, VPC_Def, refs.plc, [](const svPC&) {});
}

std::optional<int> keptRowState(ClipboardDocument& doc, const TableDefinition& def, qint32 key)
{
    const ClipRowCache* kept = doc.rowsRead();
    if (!kept)
        return std::nullopt;
    if (key <= 0)
        return 1;
    const ClipRowCache::Answer* answer = kept->find({&def, key, RowQuestion});
    return answer ? std::optional<int>(answer->rc) : std::nullopt;
}

namespace {

// The rows of the table; -1 when it cannot be counted.
qint64 rowCount(dao::Database& db, const TableDefinition& def)
{
    dao::Error error;
    dao::Statement* count = db.statement("SELECT count(*) FROM " + dao::quoteIdentifier(def.tableName()), &error);
    if (!count)
        return -1;
    dao::StatementScope scope(count);
    return count->step() == SQLITE_ROW ? count->columnInt(0) : -1;
}

}  // namespace

bool openKeyWalk(CDaoUserRecordset& walk, ClipboardDocument& doc, const TableDefinition& def,
                 const QString& ownerField, const QSet<qint32>& keys, double wholePerKey, double rangePerKey)
{
    qint32 low = 0;
    qint32 high = 0;
    for (const qint32 key : keys) {
        if (key <= 0)
            continue;
        low = low == 0 ? key : std::min(low, key);
        high = std::max(high, key);
    }
    dao::Database* db = doc.database();
    if (high <= 0 || !db)
        return false;
    // The whole table is read in its order without a sort, when the keys take most of it.
    const qint64 rows = rowCount(*db, def);
    if (rows >= 0 && double(rows) <= wholePerKey * double(keys.size()))
        return walk.Open(QString(), 0) == 0;
    walk.SetFilter(dao::Filter::where(ownerField, dao::Compare::GreaterOrEqual, low)
                   && dao::Filter::where(ownerField, dao::Compare::LessOrEqual, high));
    return walk.Open(QString(), 0) == 0 && double(walk.GetRecordCount()) <= rangePerKey * double(keys.size());
}

qint32 idAfterLetter(QStringView text)
{
    if (text.size() < 2)
        return 0;
    qsizetype i = 1;
    while (i < text.size() && text[i].isSpace())
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    while (i < text.size() && text[i].isDigit() && i - start < 11)
        ++i;
    bool ok = false;
    const qint64 v = text.mid(start, i - start).toLongLong(&ok);
    return ok && v >= INT32_MIN && v <= INT32_MAX ? qint32(v) : 0;
}

}  // namespace clipcollect
