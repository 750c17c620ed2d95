#pragma once
// Looks at an open database's file through the engine's own handle (a file of ours
// opened and closed on it would drop the engine's locks).
#include <QString>

namespace dao {

class Database;

// True when the file at another path holds the same pages as the database, its change
// counters aside: a backup of the last save compares equal to an unchanged project.
// Outside a transaction.
bool sameContent(Database& db, const QString& other);

// True when the database's file was renamed, removed or replaced since it was opened:
// writes then go nowhere.
bool fileMoved(const Database& db);

// Removes the rollback journal a stopped program left beside the database when it holds
// nothing to roll back (empty, or its header zeroed as the engine leaves it after a
// commit) and the engine has no journal of its own open. Call it with the database held,
// so that no other program is writing. True when a journal went.
bool removeIdleJournal(Database& db);

}  // namespace dao
