#pragma once
// Whether an opened project database is whole: a file cut short (a broken copy, a full
// disk) or with damaged pages is refused before the program writes into it or copies
// it over the last good backup.
#include <QString>

namespace dao {
class Database;
}

// True when the file is whole; else false with the reason (English, from the engine) in *why.
bool CheckProjectFile(dao::Database& db, QString* why);
