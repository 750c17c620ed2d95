#pragma once
// Whether an opened project database is whole: a file cut short (a broken copy, a full
// disk) or with damaged pages is refused before the program writes into it or copies
// it over the last good backup.
#include <QString>
#include <QStringList>

namespace dao {
class Database;
struct Error;
}

// True when the file is whole; else false with the reason (English, from the engine) in *why.
bool CheckProjectFile(dao::Database& db, QString* why);

// SQL of a foreign hand in a project: triggers (our schema defines none; they change or
// delete rows unseen) and views standing where the schema has a table. Other views are
// the engineer's stored queries and stay.
struct ForeignSchema {
    QStringList triggers;
    QStringList viewsForTables;
};
ForeignSchema FindForeignSchema(dao::Database& db);
// Drops the named triggers in one transaction; false with the engine's error.
bool DropTriggers(dao::Database& db, const QStringList& triggers, dao::Error* error);
