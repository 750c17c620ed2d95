/*
 * Fills a station combo from the database and carries a station's new name over to its symbol
 * files. InitForParent stores the document and parent id that GetList later queries with. Validate
 * calls GetList before it searches, so a name can be checked before the list was ever opened.
 */
#include "CCBObjektNameId.h"

#include "CDaoUserRecordset.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "DataExchange.h"
#include "ObjectNameRules.h"
#include "ProjectSchema.h"
#include "RenameSymbolFiles.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QLineEdit>

namespace {
constexpr unsigned TextStationLocked = 32993;
}

void CCBObjektNameId::InitForParent(CVisuDoc* document, CNameList* list, const QString& name, long parentId,
                                    int controlId, unsigned short options)
{
    m_pDoc = document;
    m_lParentID = parentId;
    CCBObjektName::Init(list, name, controlId, options);
}

void CCBObjektNameId::GetList()
{
    if (m_nFillState != -1)
        return;
    m_nFillState = 0;
    const bool blocked = blockSignals(true);
    clear();
    m_nTempIndex = -1;
    m_nCurrent = -1;
    const bool listed = m_pNameList && m_pNameList->GetList() == 0 && m_pNameList->GetCount() > 0;
    if (listed && m_pDoc && m_pDoc->GetDatabase()) {
        CDaoUserRecordset stations(VSTATION_Def, m_pDoc->GetDatabase());
        svSTATION row;
        // Read with the parent id fetches the first row, Read(-1) each further one; a nonzero code
        // ends the loop.
        for (int rc = stations.Read(m_lParentID, &row); rc == 0; rc = stations.Read(-1, &row))
            addItem(row.Name, QVariant::fromValue<qlonglong>(row.ID));
        if (!m_strName.isEmpty()) {
            SetTheText(m_strName, true);
            if (isListedEntry(m_nCurrent))
                m_lID = long(itemData(m_nCurrent).toLongLong());
        }
    }
    blockSignals(blocked);
    SelectObj();
}

int CCBObjektNameId::Validate(long id, CDataExchange* dx)
{
    m_lID = 0;
    if (!dx || !dx->m_bSaveAndValidate)
        return 1;
    dx->PrepareCtrl(this);
    m_strName = currentText();
    if (!TestSymbolName(dx))
        return 0;
    // m_lID was cleared above, so -2 was set by the checks in between; such a name passes without
    // a lookup.
    if (m_lID == -2)
        return 1;
    GetList();
    const int found = FindStringExact(-1, m_strName);
    const bool listed = isListedEntry(found);
    if (listed)
        m_lID = long(itemData(found).toLongLong());
    const unsigned short mode = m_wOptions & 0x0F00;
    if (mode == OBJNAME_ACCEPT)
        return 1;
    if (mode != OBJNAME_UNIQUE)
        return 0;
    // With id 0 a listed name is refused. With id 7 the name of station 7 passes, that of station
    // 9 is refused.
    if (listed && (id == 0 || m_lID != id)) {
        DisplayUserMessage(TextNameUsed, CaptionWarning, MessageBox::Ok | MessageBox::IconWarning, m_strName);
        dx->Fail();
        return 0;
    }
    return 1;
}

void CCBObjektNameId::OnEditRename()
{
    const QString folder = m_pDoc ? m_pDoc->GetProjectFolder() : QString();
    // Built before the base rename, because m_strName is read again afterwards for the new path.
    const QString oldBase = SymbolBasePath(folder, m_strName);
    if (m_bLocked) {
        DisplayUserMessage(TextStationLocked, CaptionWarning, MessageBox::Ok);
        return;
    }
    CCBObjektName::OnEditRename();
    if (!folder.isEmpty())
        RenameSymbolFiles(oldBase, SymbolBasePath(folder, m_strName));
}
