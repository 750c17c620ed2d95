#pragma once
// Row counts of a project database, so that a maintenance command can say how much it
// changed: a tidy-up that removed nothing says so instead of leaving the user guessing.
#include <QStringView>

namespace dao {
class Database;
}

// Rows of one table; 0 when the table is missing or cannot be read.
long projectTableRows(dao::Database* db, QStringView table);
// Rows of every table of the project.
long projectRows(dao::Database* db);
