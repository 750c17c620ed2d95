#pragma once
// Stored queries of the project database: each is an SQLite view named as the user typed
// it. Only one SELECT statement is taken as a query's text, and the name is always quoted,
// so neither can add a statement of its own.
#include "DaoError.h"

#include <QString>
#include <QStringList>

namespace dao {
class Database;
}

namespace StoredQueries {

inline constexpr int NameLength = 45;

// The stored queries' names in name order.
QStringList names(dao::Database* db);
// The text of a stored query; false when there is none of that name.
bool text(dao::Database* db, const QString& name, QString* sql);
// The results: 0 done; above 0 refused, the number of the text that says why; -1 the
// database failed, its error in *error.
// 0 when sql is exactly one SELECT statement (a closing ";" allowed) that compiles.
int checkSelect(dao::Database* db, const QString& sql, dao::Error* error);
// Creates a new stored query.
int create(dao::Database* db, const QString& name, const QString& sql, dao::Error* error);
// Gives an existing stored query a new text: the view is dropped and made again in one
// transaction, and stays as it was when that fails.
int replace(dao::Database* db, const QString& name, const QString& sql, dao::Error* error);

}  // namespace StoredQueries
