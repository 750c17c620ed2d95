/*
 * Keeps one recordset open on the layout table and answers reads from it, falling back to the
 * built-in layouts when the table is closed, the number is not positive or the row cannot be read.
 * Reading therefore works without a successful open, while writing needs one.
 */
#include "ListLayoutStore.h"

#include "Database.h"
#include "ListDefaults.h"

bool ListLayoutStore::open(dao::Database* db)
{
    if (!db)
        return false;
    if (m_db == db && m_set.IsOpen())
        return true;
    close();
    m_db = db;
    m_set.Init(VLISTSTRUCT_Def, db);
    m_set.SetDisplayMode(0);
    if (m_set.FindTable() >= 0 && m_set.TestTable() != 0) {
        m_set.Close();
        db->dropTable(VLISTSTRUCT_Def.tableName(), nullptr);
        m_set.Init(VLISTSTRUCT_Def, db);
        m_set.SetDisplayMode(0);
    }
    return m_set.OpenTest() == 0;
}

void ListLayoutStore::close()
{
    if (m_set.IsInit())
        m_set.Close();
}

bool ListLayoutStore::read(int number, svListStruct* record, bool* stored)
{
    if (stored)
        *stored = false;
    if (number > 0 && m_set.IsOpen() && m_set.Read(number, record) == 0) {
        if (stored)
            *stored = true;
        return true;
    }
    const sListDefault* entry = FindListDefault(number);
    if (!entry)
        return false;
    *record = svListStruct();
    LDefault2LStrukt(*entry, *record);
    return true;
}

bool ListLayoutStore::write(svListStruct record)
{
    if (!m_set.IsOpen() || record.CommonID <= 0)
        return false;
    return m_set.Write(record.CommonID, &record) == 0;
}

bool ListLayoutStore::drop()
{
    // The pointer is saved first because the member is cleared, and the recordset is closed before
    // its table is dropped. A later open then starts afresh.
    dao::Database* db = m_db;
    close();
    m_db = nullptr;
    return db && db->dropTable(VLISTSTRUCT_Def.tableName(), nullptr);
}
