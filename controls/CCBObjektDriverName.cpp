/*
 * Fills a combo box with the free drivers that suit the port and checks the name typed into it.
 * GetList reads each driver's record and then asks its plug-in about the port type, so a driver
 * must pass both tests to be listed. Validate fills the list itself if needed, looks the typed
 * name up in it and applies the uniqueness options.
 */
#include "CCBObjektDriverName.h"

#include "CDaoUserRecordset.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "DataExchange.h"
#include "GlobalStrings.h"
#include "HostFunctions.h"
#include "PortTypes.h"
#include "ProjectSchema.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QGuiApplication>
#include <QLineEdit>

namespace {

constexpr unsigned TextNameUsed = 51210;
constexpr int AskPortType = -1;

using GetPlcAnswerFn = int (*)(int protocolType, int code, void* data);

}  // namespace

void CCBObjektDriverName::Init(CVisuDoc* document, CNameList* list, const QString& name, int controlId,
                               unsigned short options)
{
    m_pDoc = document;
    CCBObjektName::Init(list, name, controlId, options);
}

void CCBObjektDriverName::GetList()
{
    if (m_nFillState != -1)
        return;
    m_nFillState = 0;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    setUpdatesEnabled(false);
    const bool blocked = blockSignals(true);
    clear();
    m_nTempIndex = -1;
    m_nCurrent = -1;
    // Shared by both exits below, so signals, painting and the cursor are restored on each;
    // SelectObj comes last, with signals back in their earlier state.
    auto finish = [&] {
        blockSignals(blocked);
        setUpdatesEnabled(true);
        QGuiApplication::restoreOverrideCursor();
        SelectObj();
    };
    if (m_pNameList)
        m_pNameList->GetList();
    m_nEntryCount = m_pNameList ? m_pNameList->GetCount() : 0;
    if (m_nEntryCount == 0) {
        finish();
        return;
    }
    dao::Database* db = m_pDoc ? m_pDoc->GetDatabase() : nullptr;
    CDaoUserRecordset drivers(VDRIVER_Def, db);
    qint32 portType = g_GetPortType(m_pDoc ? m_pDoc->portCode() : 0);
    for (int i = 0; i < m_nEntryCount; ++i) {
        const long id = m_pNameList->GetID(i);
        if (id == 0) {
            // The none entry carries -3, so choosing it differs from the 0 that Validate uses for
            // no match.
            addItem(g_strNoneElement, QVariant::fromValue<qlonglong>(NoneEntryData));
            continue;
        }
        if (id < 0 || !db)
            continue;
        svDRIVER driver;
        // The use count is tested first, so plug-ins are not asked about drivers already taken.
        if (drivers.Read(id, &driver) != 0 || driver.UseCount != 0)
            continue;
        // Looked up each time: the plug-in bindings may change while the page is open.
        auto answer = reinterpret_cast<GetPlcAnswerFn>(hostFunction("g_GetPlcAnswer"));
        if (!answer || answer(driver.ProtocolType, AskPortType, &portType) == 0)
            continue;
        addItem(driver.Name, QVariant::fromValue<qlonglong>(driver.CommonID));
    }
    if (!m_strName.isEmpty()) {
        SetTheText(m_strName, true);
        if (isListedEntry(m_nCurrent))
            m_lID = long(itemData(m_nCurrent).toLongLong());
    }
    finish();
}

int CCBObjektDriverName::Validate(long ownId, CDataExchange* dx)
{
    // Reset first, so the -2 tested below cannot be left over from an earlier call.
    m_lID = 0;
    if (dx) {
        if (!dx->m_bSaveAndValidate)
            return 1;
        dx->PrepareCtrl(this);
    }
    m_strName = lineEdit()->text();
    if (!TestSymbolName(dx))
        return 0;
    if (m_lID == -2)
        return 1;
    GetList();
    int found = FindStringExact(-1, m_strName);
    if (found == m_nTempIndex)
        found = -1;
    if (found >= 0)
        m_lID = long(itemData(found).toLongLong());
    const unsigned short mode = m_wOptions & (OBJNAME_UNIQUE | OBJNAME_ACCEPT);
    // OBJNAME_ACCEPT alone takes any name that got this far; neither option, or both together,
    // ends in 0.
    if (mode != OBJNAME_UNIQUE)
        return mode == OBJNAME_ACCEPT ? 1 : 0;
    // With OBJNAME_NO_MENU, an unlisted name or the first entry passes. Otherwise an unlisted name
    // or the owner's own entry does: for ownId 7, a match with id 7 passes and one with id 9 is
    // refused.
    const bool accepted = (m_wOptions & OBJNAME_NO_MENU) ? (found < 0 || found == 0)
                                                         : (found < 0 || (ownId != 0 && m_lID == ownId));
    if (accepted)
        return 1;
    DisplayUserMessage(TextNameUsed, CaptionError, MessageBox::Ok | MessageBox::IconError, m_strName);
    if (dx)
        dx->Fail();
    return 0;
}
