/*
 * Moves one use of a group name from the previously stored name to the typed one when a page is
 * stored. Init records the starting name, and StoreName compares against it, so an unchanged name
 * costs no database access.
 */
#include "CCBObjektNameText.h"

#include "CNameList.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "ProjectSchema.h"
#include "Transaction.h"

void CCBObjektNameText::Init(CNameList* list, const QString& name, int controlId, unsigned short options)
{
    CCBObjektName::Init(list, name, controlId, options);
    m_strStoredName = name;
}

int CCBObjektNameText::StoreName(CVisuDoc* document)
{
    if (m_strName == m_strStoredName)
        return 0;
    if (!document || !m_pNameList || !document->GetDatabase() || m_pNameList->GetList() != 0)
        return -1;
    // The old name loses its use only when the new one gets it: all or nothing.
    dao::Transaction tx(*document->GetDatabase());
    if (!tx.isActive())
        return -1;
    if (!m_strStoredName.isEmpty()) {
        const int rc = m_pNameList->Find(m_strStoredName, RecordRef());
        if (rc < 0)
            return -1;
        // A positive rc means the old name has no record, so there is no use to take away.
        if (rc == 0 && m_pNameList->DecCounter(m_pNameList->GetLastFoundID()) != 0)
            return -1;
    }
    int result = 0;
    if (!m_strName.isEmpty()) {
        const int rc = m_pNameList->Find(m_strName, RecordRef());
        if (rc < 0)
            return -1;
        if (rc == 0) {
            if (m_pNameList->IncCounter(m_pNameList->GetLastFoundID()) != 0)
                return -1;
        } else {
            svGROUP group;
            group.CommonID = document->GetNewMasterID();
            group.Name = m_strName;
            group.UseCount = 1;
            result = m_pNameList->Add(&group);
            if (result != 0)
                return result;
        }
    }
    if (!tx.commit())
        return -1;
    // Updated only after the commit, so a failed call can be repeated and still releases the right
    // old name.
    m_strStoredName = m_strName;
    return result;
}
