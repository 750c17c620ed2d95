#pragma once
// The project's own column layouts (table VLISTSTRUCT, one row per layout number) with
// the built-in layouts as fallback. A table that is missing is created; one that does
// not match its definition is dropped and created anew, losing the stored layouts.
#include "CDaoUserRecordset.h"
#include "ProjectSchema.h"

namespace dao {
class Database;
}

class ListLayoutStore {
public:
    ListLayoutStore() = default;

    // Opens the table on the database when it is not open yet (or another database is
    // given). False when it cannot be opened.
    bool open(dao::Database* db);
    void close();
    bool isOpen() const { return m_set.IsOpen(); }

    // The layout of a number: the stored row, else the built-in layout (stored false);
    // false when neither exists.
    bool read(int number, svListStruct* record, bool* stored = nullptr);
    // Stores a layout under its number ([CommonID]); the row is added when missing.
    bool write(svListStruct record);
    // Drops the table: every list takes its built-in layout again (the table comes back
    // empty on the next open).
    bool drop();

private:
    dao::Database* m_db = nullptr;
    CDaoUserRecordset m_set;
};
