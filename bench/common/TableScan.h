#pragma once
// The floors of the benchmarks that walk the project's tables: every row of the tables
// named read once through a connection, and the tables the consistency update walks or
// counts in.
#include <QStringList>

namespace dao {
class Database;
}

// The cells read of every row of tables (all tables of db when empty).
long long ReadTables(dao::Database* db, const QStringList& tables = {});
const QStringList& ConsistencyWalkedTables();
