/*
 * Runs one PC page on the document's current object and decides what a command on a PC leads to.
 * RunPcEntry checks the command, then warns, diverts to the station sheet, opens the sheet built
 * by its callback, shows the uses or deletes. The model loads the record into its page when it is
 * constructed or told to load, and apply validates, saves and then updates the station's fixed
 * PCs. The document's current object id is shared state: it selects the record here and the
 * station in GetStationPageIndex.
 */
#include "PcSheetModel.h"

#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CInitStationEx.h"
#include "CPlcDriverDll.h"
#include "CPlcDriverList.h"
#include "CVisuDoc.h"
#include "DriverRecordModel.h"
#include "HostFunctions.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "MissingService.h"
#include "ObjectServices.h"
#include "OutText.h"
#include "PropertyEntries.h"
#include "UserMessages.h"
#include "UserPrompts.h"

using namespace pcrecords;

namespace {

constexpr unsigned TextNoOwnSheet = 173;
constexpr unsigned TextStillUsed = 7175;

using UpdateFixedPcFn = void (*)(CVisuDoc* doc, qint32 pcId, int arrayKind);

}  // namespace

// The page is set up with its document and this sheet before LoadPc reads the record. Without a
// document the object id is 0.
PcSheetModel::PcSheetModel(CVisuDoc* doc) : m_doc(doc)
{
    m_objectId = doc ? doc->currentObjectId() : 0;
    m_page.Setup(doc, this, ModeOwnSheet, 1, 0, 0, QString(), 0);
    m_page.LoadPc(m_objectId, -1);
}

PcSheetModel::~PcSheetModel() = default;

// Returns 1 when applied and 0 when validation or saving fails, the reverse of OnSheetLoad, where
// 0 means success. A page that is not in use is applied without being written.
int PcSheetModel::OnSheetApply(int)
{
    if (!m_page.ValidatePc())
        return 0;
    if (m_page.IsUsed()) {
        if (m_page.SavePc() != 0)
            return 0;
        // Runs only after a successful save. The host function is looked up by name, and the
        // update is skipped when it is not found.
        if (m_page.record.PcType == ModeArray16) {
            // The station's fixed PCs follow an array PC (with the station-bound connections).
            if (auto update = reinterpret_cast<UpdateFixedPcFn>(hostFunction("g_UpdateFixedPc")))
                update(m_doc, m_page.record.CommonID, GetArrayKindOfPc(m_page.record, m_doc));
        }
    }
    m_page.OnSetModified(0);
    return 1;
}

int PcSheetModel::OnSheetLoad(qint32 id, int)
{
    m_objectId = id;
    if (m_doc)
        m_doc->setCurrentObjectId(id);
    return m_page.OnReload(id, -1) == 0 ? 0 : -1;
}

int PcSheetModel::DeletePc(bool interactive)
{
    const svPC& pc = m_page.record;
    int count = pc.UseCount;
    // Array PCs go to the page's delete whatever their use count, other PCs only with a count of
    // 0. A negative result ends without a report, a positive one becomes the count reported: an
    // array PC with UseCount 3 and result 2 reports 2, a digital PC with UseCount 3 reports 3 and
    // no delete is tried.
    if (pc.UseCount == 0 || pc.PcType == ModeArray16 || pc.PcType == ModeArray32) {
        const int rc = m_page.DeletePc(m_objectId, 1);
        if (rc == 0) {
            if (m_doc)
                m_doc->RefreshListView();
            return 1;
        }
        if (rc < 0)
            return 0;
        count = rc;
    }
    const QString uses = QString::number(count);
    if (interactive) {
        DisplayUserMessage(TextStillUsed, CaptionWarning, MessageBox::IconWarning, uses);
    } else {
        QString text = formatMessage(loadText(TextStillUsed), {uses});
        // The pair is replaced before the single characters, otherwise one line break would leave
        // two spaces.
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        text.replace(u'\n', u' ');
        text.replace(u'\r', u' ');
        outtext(pc.Name + QStringLiteral(": ") + text, 2, 2);
    }
    return 0;
}

// Walks the array kinds in order and counts those with a page, up to the kind whose station field
// holds the PC. If only kinds 1 and 3 have pages, a PC of kind 3 gets index 2. Pages of arrays
// thus start at index 1.
int GetStationPageIndex(CVisuDoc* doc, const svPC& pc)
{
    if (!doc)
        return 0;
    svSTATION station;
    if (!findStation(doc, pc.DriverID, doc->currentObjectId(), &station))
        return 0;
    svDRIVER driver;
    CDaoUserRecordset* drivers = doc->recordset(TabDriver);
    if (!drivers || drivers->Read(pc.DriverID, &driver) != 0 || driver.ProtocolType == 0
        || !CPlcDriverList::IsProtocolAvailable(driver.ProtocolType))
        return 0;
    CPlcDriverDll* binding = CPlcDriverList::FindPlcDriver(driver.ProtocolType);
    if (!binding)
        return 0;
    int32_t offered[ArrayKindCount] = {};
    if (CDeviceDll* device = doc->currentDevice())
        device->GetStationPcPages(offered);
    int count = 0;
    for (int kind = 1; kind <= ArrayKindCount; ++kind) {
        CStationSheetPcPage answer(0, 0);
        // A page counts only when the device offers the kind and the driver's plug-in answers for
        // it. Without a device all offers stay 0.
        if (offered[kind - 1] != 0 && binding->GetPlcAnswer(driver.ProtocolType, kind, &answer) != 0)
            ++count;
        if (stationAreaId(station, kind) == pc.CommonID)
            return count;
    }
    return 0;
}

qint32 RunPcEntry(CVisuDoc* doc, int interactive, const std::function<std::unique_ptr<SheetRun>(bool)>& build)
{
    if (!doc)
        return 0;
    const qint32 id = doc->currentObjectId();
    const int command = doc->currentCommand();
    // These commands act on the current object and end here when there is none. Paste passes this
    // check but has no case below, so it returns 0.
    switch (command) {
    case SheetCommand::Edit:
    case SheetCommand::Properties:
    case SheetCommand::Clear:
    case SheetCommand::Cut:
    case SheetCommand::Paste:
        if (id == 0)
            return 0;
        break;
    default:
        break;
    }
    switch (command) {
    case SheetCommand::Edit:
    case SheetCommand::Properties: {
        svPC pc;
        CDaoUserRecordset* set = doc->recordset(TabPc);
        if (set && set->Read(id, &pc) == 0) {
            if (pc.State & StateNoSheet) {
                DisplayUserMessage(TextNoOwnSheet, CaptionWarning, MessageBox::IconWarning);
                return 0;
            }
            if (pc.PcType == ModeArray16) {
                // A station's array PC is edited on its page of the station sheet.
                const qint32 object = doc->currentObjectId();
                // GetStationPageIndex reads the station from the document's current object, so the
                // id is switched before the call. The PC's id and start page 0 are put back once
                // the station sheet returns.
                doc->setCurrentObjectId(pc.StationID);
                const int page = GetStationPageIndex(doc, pc);
                doc->setStartPageIndex(page);
                const int rc = callService(propertyEntries().OnPropertyStation, "OnPropertyStation", 0, doc, 0,
                                           pc.DriverID, 1);
                doc->setStartPageIndex(0);
                doc->setCurrentObjectId(object);
                return rc;
            }
        }
        std::unique_ptr<SheetRun> sheet = build(interactive != 0);
        if (!sheet)
            return 0;
        sheet->DoModal();
        return sheet->ResultId();
    }
    case SheetCommand::WhereUsed:
        callService(objectServices().ShowCrossReference, "CCrossRefDlg", doc, CrossRefCode::PlcConnection);
        return 0;
    case SheetCommand::Clear:
    case SheetCommand::Cut: {
        // Cut always builds the sheet as interactive, Clear only when the caller asked for it.
        std::unique_ptr<SheetRun> sheet = build(command == SheetCommand::Cut || interactive != 0);
        return sheet ? sheet->DeleteObject() : 0;
    }
    default:
        return 0;
    }
}
