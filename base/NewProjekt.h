#pragma once
// The database file of a new project: project information (VCOMMON) and the first
// language (VLNGUDEFTAB); every other table is created when a record set first opens it.
#include <QString>

#include <memory>

namespace dao {
class Database;
}

// Creates the project database at path. It is built in a temporary file beside path and
// renamed over it only when complete, so an existing project is replaced only by a whole
// new one, and a failure leaves no file behind. An existing file that another connection
// holds is left alone. 1 with db open on the new file, 0 after a reported failure (db
// unchanged then).
int NewProjekt(const QString& path, std::unique_ptr<dao::Database>& db);
