#pragma once
// The object a where-used dialog is opened for: its name and stored use count, and the
// repair of that count. Only the [UseCount] of the record changes.
#include <QString>
#include <QtGlobal>

namespace dao {
class Database;
}

// False when the kind is not searched, the id is below 1 or the record cannot be read.
bool ReadWhereUsedObject(dao::Database* db, int kind, qint32 id, QString* name, qint16* useCount);
// 0 written, else the record layer's failure.
int WriteWhereUsedUseCount(dao::Database* db, int kind, qint32 id, qint16 useCount);
