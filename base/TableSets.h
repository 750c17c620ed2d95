#pragma once
// One record set per table on one database, made on first use with its messages off and
// kept: a set made for each read tests its table and loads its whole keyset again, which
// makes a command that reads many rows one by one grow with the square of the table.
#include <memory>
#include <unordered_map>

class CDaoUserRecordset;
class TableDefinition;
namespace dao {
class Database;
}

class TableSets {
public:
    TableSets();
    ~TableSets();
    TableSets(const TableSets&) = delete;
    TableSets& operator=(const TableSets&) = delete;

    // Another database than the last one's drops the sets made so far.
    CDaoUserRecordset& of(dao::Database* db, const TableDefinition& def);

private:
    dao::Database* m_db = nullptr;
    std::unordered_map<const TableDefinition*, std::unique_ptr<CDaoUserRecordset>> m_sets;
};
