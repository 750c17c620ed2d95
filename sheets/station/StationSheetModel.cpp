/*
 * Runs the station sheet: it finds the driver, loads a station into the station page and builds a
 * PC page for each object that both the device and the plug-in offer. Apply checks the pages,
 * writes a new station first so that its PCs have an id to point to, stores the used PCs, puts
 * their ids into the station record and, on a full apply, stores the station after them. The
 * driver's station count follows, and one commit closes the whole sequence. The station page calls
 * back into the sheet through two functions set in the constructor. Until the constructor has run
 * to its end the model is not usable, and Apply and Delete refuse.
 */
#include "StationSheetModel.h"

#include "CaptionText.h"
#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CInitStationEx.h"
#include "CPlcDriverDll.h"
#include "CVisuDoc.h"
#include "DriverRecordModel.h"
#include "LanguagePack.h"
#include "OutText.h"
#include "PcRecords.h"
#include "PlcHostExports.h"
#include "PortTypes.h"
#include "RenameSymbolFiles.h"
#include "SheetStoreScope.h"
#include "SymbolFiles.h"
#include "UserMessages.h"
#include "UserPrompts.h"

using namespace stationpcs;

namespace {

constexpr int CommandNew = 32898;
constexpr unsigned TextNoDriver = 51;
constexpr unsigned TextFaultNotAfterLed = 7093;
constexpr unsigned TextArraysOverlap = 9142;
constexpr unsigned TextApplyFull = 7180;
constexpr unsigned TextApplyPages = 7179;
constexpr unsigned TextNoConnection = 12;
constexpr unsigned TextNameNotForFile = 39990;
constexpr unsigned TextArrayCheckSkipped = 82400;
constexpr int StationSheetMode = 1;
constexpr qint16 Uncounted = qint16(0x8000);

// The overlap check's entries: its number, the object and the caption of its name.
struct ArrayEntry {
    int object;
    unsigned caption;
};
// The order must match the parameters of g_PcCheckFields, because the digits of its result, less
// one, index this table.
constexpr ArrayEntry CheckedArrays[5] = {{Keyboard, 51781}, {Led, 8}, {Fault, 51586}, {MsgReg, 51596}, {Ack, 51587}};

}  // namespace

StationSheetModel::StationSheetModel(CVisuDoc* doc, qint32 driverId, const QString& initialName,
                                     const NewDriver& newDriver, const PluginAnswer& answer)
    : m_doc(doc)
{
    m_page.pluginAnswer = answer;
    if (!doc)
        return;
    if (CDeviceDll* device = doc->currentDevice())
        device->BindInitKeys();
    if (!findDriver(driverId, newDriver))
        return;
    m_page.Setup(doc, initialName, true);
    m_page.SetDriver(m_driverId, m_driver.ProtocolType);
    // Both lambdas hold this, so the model must stay at its address for as long as the page can
    // call them.
    m_page.sheetApply = [this](int connectionsOnly) { return Apply(1, connectionsOnly); };
    m_page.releaseSheetPc = [this](int object, qint32 pcId) { releasePc(object, pcId); };
    const qint32 id = m_page.command == CommandNew ? 0 : stationAtListPosition();
    m_page.LoadStation(id);
    m_appliedName = m_page.nameBuffer;
    // Comes after LoadStation, since the pages take the station's name and PC ids from what was
    // loaded.
    makePcPages(answer);
    m_usable = true;
}

StationSheetModel::~StationSheetModel() = default;

// Without a driver id, the first port of the current object's port type supplies one; failing
// that, the user may create a driver. False when no driver results or its record cannot be read.
bool StationSheetModel::findDriver(qint32 driverId, const NewDriver& newDriver)
{
    if (driverId <= 0) {
        driverId = 0;
        const int portType = g_GetPortType(m_doc->currentObjectType());
        CDaoUserRecordset ports(VPORT_Def, m_doc->GetDatabase());
        svPORT port;
        for (int rc = ports.Read(-2, &port); rc == 0; rc = ports.Read(-3, &port)) {
            if (port.CommonID > 0 && port.PortType == portType) {
                m_portId = port.CommonID;
                driverId = port.DriverID;
                break;
            }
        }
    }
    if (driverId <= 0) {
        // Ok alone is not enough: without a newDriver function the id stays 0 and the search
        // fails.
        if (DisplayUserMessage(TextNoDriver, CaptionWarning, MessageBox::OkCancel | MessageBox::IconQuestion)
            == Answer::Ok && newDriver)
            driverId = newDriver();
        if (driverId <= 0)
            return false;
    }
    CDaoUserRecordset* drivers = m_doc->recordset(TabDriver);
    if (!drivers || drivers->Read(driverId, &m_driver) != 0)
        return false;
    m_driverId = driverId;
    // Still 0 when the caller named the driver or the user has just made it; only the port search
    // sets it earlier.
    if (m_portId == 0)
        m_portId = m_driver.PortID;
    return true;
}

qint32 StationSheetModel::stationAtListPosition()
{
    // The object the caller names, when it is a station of this driver; else the station
    // at the list position among the driver's stations.
    CDaoUserRecordset* set = m_doc->recordset(TabStation);
    svSTATION row;
    const qint32 current = m_doc->currentObjectId();
    if (set && current > 0 && set->Read_ID(current, &row) == 0 && row.ParentID == m_driverId)
        return current;
    const int position = m_doc->currentListIndex();
    CDaoUserRecordset walk(VSTATION_Def, m_doc->GetDatabase());
    int index = 0;
    // Positions count from 0, so position 2 gives the driver's third station. Past the last one
    // the document's current id is returned instead.
    for (int rc = walk.Find(dao::Filter::equals(u"[ParentID]", m_driverId), &row); rc == 0; rc = walk.FindNext(&row)) {
        if (index++ == position)
            return row.ID;
    }
    return current;
}

void StationSheetModel::makePcPages(const PluginAnswer& answer)
{
    // Object n uses slot n - 1. Without a device all switches stay 0 and no PC page is made.
    qint32 switches[ObjectCount] = {};
    if (CDeviceDll* device = m_doc->currentDevice())
        device->GetStationPcPages(switches);
    const QString stationName = m_page.nameBuffer;
    for (int object = 1; object <= ObjectCount; ++object) {
        if (!switches[object - 1])
            continue;
        CStationSheetPcPage style(0, 0);
        // A given answer function replaces the plug-in query; a result of 0 means no page for this
        // object.
        const int agreed = answer ? answer(m_driver.ProtocolType, object, &style)
                                  : AskStationPlugin(m_driver.ProtocolType, object, &style);
        if (agreed == 0)
            continue;
        auto model = std::make_unique<PcPageModel>();
        // Any style other than the 32-bit array mode falls back to the 16-bit one.
        const int mode = style.m_nFirst == pcrecords::ModeArray32 ? pcrecords::ModeArray32 : pcrecords::ModeArray16;
        model->Setup(m_doc, this, mode, 0, objectKindText(object), StationSheetMode, stationName, object);
        model->LoadPc(stationAreaId(m_page.record, object), m_driverId);
        m_pcPages[std::size_t(object - 1)] = std::move(model);
    }
}

// When the port cannot be read its name stays empty, but both separators remain.
QString StationSheetModel::Caption(unsigned captionId) const
{
    QString portName;
    svPORT port;
    if (m_doc && m_doc->recordset(TabPort) && m_doc->recordset(TabPort)->Read(m_portId, &port) == 0)
        g_GetPortName(port.PortType, &portName);
    const QString target = m_doc ? m_doc->projectInfo().TargetDevice : QString();
    return loadText(captionId) + target + QStringLiteral(" / ") + portName + QStringLiteral(" / ") + m_driver.Name;
}

QString StationSheetModel::OnGetName()
{
    const QString typed = currentName ? currentName() : QString();
    // Once currentName is set its text counts even when empty; the record's name is used only
    // without that function.
    return typed.isEmpty() && !currentName ? m_page.record.Name : typed;
}

// Gives the page's place in the sheet, or -1 when it is absent. With only objects 2 and 11
// present, object 2 is at 1 and object 11 at 2.
int StationSheetModel::OnGetArrayPageIndex(int arrayKind)
{
    if (arrayKind < 1 || arrayKind > ObjectCount || !present(arrayKind))
        return -1;
    int index = 1;  // the station page comes first
    for (int object = 1; object < arrayKind; ++object)
        index += present(object) ? 1 : 0;
    return index;
}

int StationSheetModel::OnGetLinkNo()
{
    // An IP address with its top bit set comes back negative; casting to quint32 restores it.
    return m_page.ethernet ? int(m_page.ip) : m_page.record.LinkNo;
}

int StationSheetModel::OnArrayPcMade(qint32 pcId, int arrayKind)
{
    // (0, 0) asks for the station page's IP address (3039).
    if (pcId == 0 && arrayKind == 0)
        return int(m_page.ip);
    // Only the record in memory changes here; the id reaches the table when the station is stored.
    if (arrayKind >= 1 && arrayKind <= ObjectCount)
        stationAreaId(m_page.record, arrayKind) = pcId;
    return 0;
}

QString StationSheetModel::PcListText() const
{
    QString text;
    for (int object = 1; object <= ObjectCount; ++object) {
        PcPageModel* pc = pcPage(object);
        if (!pc)
            continue;
        QString address;
        // The placeholder needs both conditions: a page in use without a stored PC still shows its
        // address.
        if (pc->GetPcId() <= 0 && !pc->IsUsed())
            address = loadText(TextNoConnection);
        else
            pc->GetPcText(&address, true);
        text += loadCaption(objectCaption(object)) + QStringLiteral(" :\r\n  ") + address + QStringLiteral("\r\n");
    }
    return text;
}

// Returns 0 when the arrays fit or the check is skipped; any other value has already been reported
// to the user and stops Apply.
int StationSheetModel::checkArrays()
{
    // Works on copies, because both the plug-in's Save and g_PcCheckFields may change the records
    // they are given.
    svPC records[5];
    svPC* given[5] = {};
    for (int i = 0; i < 5; ++i) {
        PcPageModel* pc = pcPage(CheckedArrays[i].object);
        if (!pc) {
            if (i == 4)
                continue;  // the acknowledge array is optional
            // One of the first four arrays is missing: a notice goes out and the result 0 lets the
            // store go on.
            outtext(loadText(TextArrayCheckSkipped).arg(loadText(CheckedArrays[i].caption)), 1, 2);
            return 0;
        }
        // What the plug-in page holds now, without storing it.
        records[i] = pc->record;
        if (pc->binding() && pc->pluginPage() && pc->pageInSheet()) {
            sVpcTemp context = pc->context();
            pc->binding()->Save(pc->pageInSheet(), &records[i], &context);
        }
        given[i] = &records[i];
    }
    const int code = g_PcCheckFields(given[0], given[1], given[2], given[3], given[4], m_driver.ProtocolType);
    if (code == 0)
        return 0;
    if (code == 99) {
        DisplayUserMessage(TextFaultNotAfterLed, CaptionError, MessageBox::IconError);
        return code;
    }
    const int first = code / 10, second = code % 10;
    if (code >= 12 && code <= 54 && first != second && first >= 1 && second >= 1 && first <= 5 && second <= 5) {
        // The digits come in address order, so they are put into table order for the message: 41
        // gives low 1 and high 4, the keyboard array and the message register.
        const int low = qMin(first, second), high = qMax(first, second);
        DisplayUserMessage(TextArraysOverlap, CaptionError, MessageBox::IconError,
                           loadText(CheckedArrays[low - 1].caption), loadText(CheckedArrays[high - 1].caption));
    } else {
        DisplayUserMessage(TextArraysOverlap, CaptionError, MessageBox::IconError, QString(), QString());
    }
    return code;
}

// Returns 1 when everything was stored and 0 otherwise. Only the call from page 1 stores; other
// pages just note the name that Closing compares with later.
int StationSheetModel::Apply(int fromPage, int connectionsOnly)
{
    if (!m_usable)
        return 0;
    m_appliedName = OnGetName();
    if (fromPage != 1)
        return 0;
    // All pages are validated before the first write, so a bad entry on a late page stops the
    // store before it begins.
    for (auto& pc : m_pcPages)
        if (pc && !pc->ValidatePc())
            return 0;
    // Has to run before the mask is tested: for a new station a changed name clears the id, and id
    // 0 leads to a new record below instead of overwriting one.
    if (updateChangeMask)
        updateChangeMask();
    if (m_page.command == CommandNew && (m_page.changeMask & StationPageModel::NameChanged))
        m_page.record.ID = 0;
    CDaoUserRecordset* drivers = m_doc->recordset(TabDriver);
    // Read again so that the count below goes up from the stored value and not from the one seen
    // when the sheet opened.
    if (!drivers || drivers->Read(m_driverId, &m_driver) != 0)
        return 0;
    CDeviceDll* device = m_doc->currentDevice();
    const int family = device ? device->GetDeviceType() : 0;
    if (connectionsOnly == 0 && (family == 1 || family == 2) && checkArrays() != 0)
        return 0;

    // From here on, each early return leaves the scope without its commit.
    SheetStoreScope scope(m_doc, {});
    if (!scope.isActive())
        return 0;
    bool isNew = false;
    // The PCs saved below carry currentId as their StationID, so a new station must be stored
    // before them.
    if (m_page.record.ID == 0) {
        if (m_page.StoreStation(-1) != 0)
            return 0;
        isNew = true;
    }
    auto progress = [&]() -> std::unique_ptr<ProgressSink> {
        auto& factory = progressFactory();
        const unsigned text = connectionsOnly == 0 ? TextApplyFull : TextApplyPages;
        // The first object takes no step, so 19 objects need 18.
        return factory ? factory(text, ObjectCount - 1) : startProgress(text, ObjectCount - 1);
    }();
    for (int object = 1; object <= ObjectCount; ++object) {
        if (object > 1 && progress)
            progress->StepIt();
        PcPageModel* pc = pcPage(object);
        if (!pc || !pc->IsUsed())
            continue;
        pc->record.StationID = m_page.currentId;
        if (pc->SavePc() != 0)
            return 0;
        // Read after SavePc, so that an id given during saving also reaches the station record.
        stationAreaId(m_page.record, object) = pc->GetPcId();
        if (object == Led || object == Keyboard)
            g_UpdateFixedPc(m_doc, pc->GetPcId(), object);
    }
    progress.reset();
    // Put back before the result is looked at, so a failed store does not leave the question
    // switched off.
    m_page.askUpdatePcs = !isNew;
    const int stored = connectionsOnly == 0 ? m_page.StoreStation(-1) : 0;
    m_page.askUpdatePcs = true;
    if (stored != 0)
        return 0;
    m_driver.StationID = m_driver.CommonID;
    const bool count = isNew || m_page.uncounted;
    if (count)
        m_driver.StationCount = qint16(m_driver.StationCount + 1);
    if (drivers->Write(m_driverId, &m_driver) != 0 || !scope.commit())
        return 0;
    // Cleared only after the commit, so a station whose store failed is still counted on the next
    // try.
    if (count)
        m_page.uncounted = false;
    for (auto& pc : m_pcPages)
        if (pc)
            pc->OnSetModified(0);
    return 1;
}

// For a copy the station itself is not read: each PC page gets a name made from the station name
// shown and is saved as a new PC. Otherwise the pages reload from the ids of the station just
// read, and id 0 loads them without a PC.
int StationSheetModel::Load(qint32 id, int fromCopy)
{
    if (fromCopy) {
        for (auto& pc : m_pcPages) {
            if (pc) {
                pc->SetNameText(pc->MakeDefaultName(OnGetName()));
                pc->SaveAsNew();
            }
        }
        return 0;
    }
    if (m_page.LoadStation(id) != 0)
        return -1;
    for (int object = 1; object <= ObjectCount; ++object)
        if (PcPageModel* pc = pcPage(object))
            pc->OnReload(id == 0 ? 0 : stationAreaId(m_page.record, object), m_driverId);
    return 0;
}

// Called by the station page through releaseSheetPc. It acts only when the object's page still
// holds this very PC; the last use deletes the row, otherwise the lowered count is written.
void StationSheetModel::releasePc(int object, qint32 pcId)
{
    PcPageModel* pc = pcPage(object);
    CDaoUserRecordset* pcs = m_doc->recordset(TabPc);
    if (!pc || !pcs || pc->record.CommonID != pcId)
        return;
    svPC& row = pc->record;
    row.UseCount = qint16(row.UseCount - 1);
    if (row.UseCount <= 0)
        pcs->Del(pcId, 0, false);
    else
        pcs->Write(pcId, &row);
}

// Returns 1 when done, 0 when the station was not deleted, and -1 when the station is gone but the
// driver's count could not be updated.
int StationSheetModel::Delete(bool withBox)
{
    if (!m_usable || m_page.DeleteStation(m_page.currentId, withBox) != 0)
        return 0;
    CDaoUserRecordset* drivers = m_doc->recordset(TabDriver);
    if (!drivers || drivers->Read(m_driverId, &m_driver) != 0)
        return -1;
    // The count never wraps: a negative count would refuse every new station.
    if (m_driver.StationCount > 0)
        m_driver.StationCount = qint16(m_driver.StationCount - 1);
    else
        m_driver.StationCount = 0;
    if (drivers->Write(m_driverId, &m_driver) != 0)
        return -1;
    m_doc->RefreshListView();
    return 1;
}

void StationSheetModel::Closing(const QString& nameAtClosing)
{
    // Nothing to do when no name was applied or the two names differ only in case.
    if (!m_doc || nameAtClosing.compare(m_appliedName, Qt::CaseInsensitive) == 0 || m_appliedName.isEmpty())
        return;
    // Both names become part of file paths, so both must fit. If neither does, the message shows
    // the applied one.
    if (!StationNameFitsFileName(m_appliedName) || !StationNameFitsFileName(nameAtClosing)) {
        DisplayUserMessage(TextNameNotForFile, CaptionError, MessageBox::IconError,
                           StationNameFitsFileName(m_appliedName) ? nameAtClosing : m_appliedName);
        return;
    }
    const QString folder = m_doc->GetProjectFolder();
    RenameSymbolFiles(SymbolBasePath(folder, nameAtClosing), SymbolBasePath(folder, m_appliedName));
}
