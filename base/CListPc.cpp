/*
 * Fills a name list with the PLC connections of a single type. Init stores the database and the
 * type, then the first GetList opens a filtered record set and copies its rows; later calls return
 * at once.
 */
#include "CListPc.h"

#include "CDAOStructSet.h"
#include "Filter.h"
#include "ProjectSchema.h"
#include "WaitCursor.h"


void CListPc::Init(dao::Database* db, int connectionType)
{
    if (m_state != -2)
        return;
    m_def = &VPC_Def;
    m_db = db;
    m_type = connectionType;
    clearEntries();
    m_state = -1;
}

int CListPc::GetList()
{
    if (m_state == 0)
        return 0;
    if (m_state != -1 || !m_db)
        return -1;
    WaitCursor wait;
    m_set = std::make_unique<CDAOStructSet>(VPC_Def, m_db);
    m_set->SetDisplayMode(3);
    m_set->SetFilter(dao::Filter::equals(u"[PcType]", m_type));
    if (m_set->OpenTest() != 0) {
        m_set.reset();
        return -1;
    }
    // Set before the rows are counted, so a type without connections also counts as loaded and is
    // not queried again.
    m_state = 0;
    // The filter leaves out the default row, so one row is already a connection to list.
    if (m_set->GetRecordCount() < 1)
        return 0;
    clearEntries();
    appendEntry(0, QString());
    svPC pc;
    int rc = m_set->Read(-2, &pc);
    if (rc != 0)
        return -1;
    for (; rc == 0; rc = m_set->Read(-3, &pc))
        if (pc.CommonID > 0)
            appendEntry(pc.CommonID, pc.Name);
    return 0;
}
