#pragma once
// Which keys of a table one paste can tell to be in no row without looking: a key above
// the highest the table held when the paste first asked, that the paste has not written
// since. Most ids a paste gives are new ids above every key of the project, and it
// would otherwise look for each of them in vain, once or twice.
//
//     PastedKeys keys;                          // shared by the objects of one paste
//     if (keys.absent(db, VAMIB_Def, "CommonID", id)) ...  // no row to read
//     keys.wrote(VAMIB_Def, id);                // after every write under a key
#include <QHash>
#include <QSet>
#include <QtGlobal>

#include <utility>

class TableDefinition;
namespace dao {
class Database;
}

class PastedKeys {
public:
    // True when no row of the table holds key in that field. Keys of 0 or below, and a
    // table whose highest key cannot be read, are never taken to be absent.
    bool absent(dao::Database* db, const TableDefinition& table, const char* field, qint32 key);
    // The paste wrote (or may have written) a row that holds key in a field of the table.
    void wrote(const TableDefinition& table, qint32 key);

private:
    using Place = std::pair<const TableDefinition*, const char*>;
    // The highest key of each table and field as it stood; absent when unknown.
    QHash<Place, qint64> m_highest;
    QSet<Place> m_unknown;
    QSet<std::pair<const TableDefinition*, qint32>> m_written;
};
