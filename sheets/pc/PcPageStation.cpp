// The parts of the PLC connection page that reach beyond the PC record: the station's
// link and port, its array PCs, and the checks of an array PC's length.
#include "PcPageModel.h"

#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CPlcDriverDll.h"
#include "CPlcDriverList.h"
#include "CVisuDoc.h"
#include "DriverRecordModel.h"
#include "Filter.h"
#include "LanguagePack.h"
#include "PortTypes.h"
#include "PropertyEntries.h"
#include "SheetProtocol.h"
#include "UserMessages.h"
#include "UserPrompts.h"

using namespace pcrecords;

namespace {

constexpr int CodeStationLink = -6;
constexpr unsigned TextArrayExists = 85;
constexpr unsigned TextMakeArray = 84;
constexpr unsigned TextArrayEmpty = 86;
constexpr unsigned TextBitBeyondLength = 7173;
constexpr unsigned TextKeyboardLength = 7174;
constexpr unsigned TextLengthFixed = 8956;
constexpr unsigned TextLengthRange = 9000;
constexpr unsigned TextFaultsByBit = 7172;
constexpr unsigned TextArrayBitOnly = 21011;
constexpr unsigned TextEmptyArray = 7181;
constexpr int IdOwnPc = 2022;

// Gives 0 without a document or current device, so the rules below that test for families 1 and 2
// then do not apply.
int deviceFamily(CVisuDoc* doc)
{
    CDeviceDll* device = doc ? doc->currentDevice() : nullptr;
    return device ? device->GetDeviceType() : 0;
}

}  // namespace

// Tries the sheet first, then the stored station row, and gives -1 when neither yields a link. For
// port types 600 to 603 the driver can have that stored result replaced by another number. The
// context is refilled from the record first, even when the sheet's link ends the call early.
int PcPageModel::GetStationLinkNo()
{
    SetVpcTempStructure(record, m_context);
    if (m_stationSheetMode != 0 && m_sheet) {
        const qint32 own = m_sheet->OnGetStationId();
        // A record without a station counts as belonging to the station being edited. A negative
        // link from the sheet is no answer, and the search goes on in the database.
        if (record.StationID == 0 || record.StationID == own) {
            const int link = m_sheet->OnGetLinkNo();
            if (link >= 0)
                return link;
        }
    }
    int result = -1;
    svSTATION station;
    bool read = false;
    if (record.StationID != 0 && m_doc) {
        CDaoUserRecordset set(VSTATION_Def, m_doc->GetDatabase());
        svSTATION row;
        int found = 0;
        // Stops at the second match: only an ID found exactly once counts, and a missing or
        // doubled one leaves the result at -1.
        for (int rc = set.Find(dao::Filter::equals(u"[ID]", record.StationID), &row); rc == 0 && found < 2;
             rc = set.FindNext(&row)) {
            station = row;
            ++found;
        }
        if (found == 1) {
            read = true;
            result = station.LinkNo;
        }
    }
    const int port = GetPortType();
    if (port >= 600 && port <= 603) {
        CPlcDriverDll* binding = CPlcDriverList::FindPlcDriver(driver.ProtocolType);
        if (binding && binding->GetPlcAnswer(driver.ProtocolType, CodeStationLink, nullptr) == 0) {
            if (m_doc && port == g_GetPortType(m_doc->currentObjectType()))
                result = m_sheet ? m_sheet->OnArrayPcMade(0, 0) : 0;
            else
                result = read ? station.LinkNo * 65536 + station.LineNo : 0;
        }
    }
    return result;
}

// For object types 45 to 48 the port type follows from the type alone. Otherwise it is looked up
// from the record's driver row to that driver's port row, and a break anywhere in this chain gives
// 0.
int PcPageModel::GetPortType()
{
    if (!m_doc)
        return 0;
    const int objectType = m_doc->currentObjectType();
    if (objectType >= 45 && objectType <= 48)
        return g_GetPortType(objectType);
    svDRIVER owner;
    svPORT port;
    CDaoUserRecordset* drivers = m_doc->recordset(TabDriver);
    CDaoUserRecordset* ports = m_doc->recordset(TabPort);
    if (!drivers || !ports || record.DriverID <= 0 || drivers->Read(record.DriverID, &owner) != 0 || owner.PortID <= 0
        || ports->Read(owner.PortID, &port) != 0)
        return 0;
    return port.PortType;
}

// Takes the station's existing array PC, or makes one once the user agrees, shows it in its own
// sheet and then copies its address into pc. Every early return leaves pc unchanged, as its fields
// are written only at the very end.
void PcPageModel::CreateBitarrayPc(svPC& pc, sVpcTemp& context)
{
    if (!m_doc)
        return;
    svDRIVER owner;
    CDaoUserRecordset* drivers = m_doc->recordset(TabDriver);
    CDaoUserRecordset* pcs = m_doc->recordset(TabPc);
    if (!drivers || !pcs || drivers->Read(pc.DriverID > 0 ? pc.DriverID : 0, &owner) != 0)
        return;
    svSTATION station;
    const bool hasStation = findStation(m_doc, pc.DriverID, pc.StationID, &station);
    context.arrayKind = m_arrayKind;
    svPC array;
    // When the array PC cannot be read, record 0 supplies the starting values for a new one.
    if (pcs->Read(context.arrayPcId > 0 ? context.arrayPcId : 0, &array) != 0)
        pcs->Read(0, &array);
    const QString prefix = loadText(arrayPrefixText(m_arrayKind));
    const QString arrayText = loadText(arrayCaptionText(m_arrayKind));
    // The CommonID comparison keeps the fallback to record 0 from passing for the array PC itself.
    const bool exists = context.arrayPcId > 0 && array.CommonID == context.arrayPcId;
    if (!exists) {
        CDeviceDll* device = m_doc->currentDevice();
        // These are the same device values PcDataExchangeHelper takes as smallest length, so a new
        // array of kind 1 or 3 starts at its lower limit.
        if (device && m_arrayKind == 1)
            array.Length = qint16(device->GetDescInt732());
        else if (device && m_arrayKind == 3)
            array.Length = qint16(device->GetDescInt760());
    }
    qint32 arrayId = context.arrayPcId;
    if (exists) {
        DisplayUserMessage(TextArrayExists, CaptionWarning, MessageBox::IconWarning, arrayText);
    } else {
        array.Name = (prefix + (hasStation ? station.Name : QString())).left(NameWidth);
        if (DisplayUserMessage(TextMakeArray, 0, MessageBox::YesNo | MessageBox::IconQuestion, arrayText)
            != Answer::Yes)
            return;
        array.UseCount = 1;
        array.Group1 = station.Group1;
        array.DriverInfo = owner.Name;
        array.DriverID = pc.DriverID;
        array.StationID = pc.StationID;
        array.State = qint16(array.State | StateNewArrayBit);
        array.PcType = ModeArray16;
        if (CPlcDriverDll* binding = CPlcDriverList::FindPlcDriver(owner.ProtocolType)) {
            // The driver fills the new record without a page, so its driver, station and type have
            // to be set before this call.
            binding->Load(nullptr, &array, &context, 0);
            binding->GetStationText(binding->GetPageIndex(owner.ProtocolType), &array, &context, &array.PcInfo);
        }
        arrayId = m_doc->GetNewMasterID();
        if (arrayId <= 0)
            return;
        // The record carries its own key, which the test for an existing array relies on the next
        // time.
        array.CommonID = arrayId;
        if (pcs->Write(arrayId, &array) < 0)
            return;
        context.arrayPcId = arrayId;
        // The station row is stored with the new id in its field for this array kind; the range
        // test keeps other kinds away from that lookup.
        if (hasStation && m_arrayKind >= 1 && m_arrayKind <= ArrayKindCount) {
            stationAreaId(station, m_arrayKind) = arrayId;
            CDaoUserRecordset stations(VSTATION_Def, m_doc->GetDatabase());
            stations.Write(station.ID, &station);
        }
    }
    // The user sees the array PC at once, in its own sheet.
    const qint32 object = m_doc->currentObjectId();
    const int command = m_doc->currentCommand();
    m_doc->setCurrentObjectId(arrayId);
    m_doc->setCurrentCommand(SheetCommand::Properties);
    if (propertyEntries().OnPropertyPC)
        propertyEntries().OnPropertyPC(m_doc, int(arrayCaptionText(m_arrayKind)), 1);
    m_doc->setCurrentObjectId(object);
    m_doc->setCurrentCommand(command);
    // Read again because the user may have changed the address or length in the sheet just shown.
    if (pcs->Read(arrayId, &array) != 0)
        return;
    context.arrayLength = array.Length;
    if (array.Length == 0) {
        DisplayUserMessage(TextArrayEmpty, CaptionWarning, MessageBox::IconWarning, arrayText);
        return;
    }
    // Reached for an existing array as well as a new one, but only when it has a length.
    if (m_sheet)
        m_sheet->OnArrayPcMade(arrayId, m_arrayKind);
    pc.Adr_Base = array.Adr_Base;
    pc.Adr_Offs = array.Adr_Offs;
    pc.Adr_Bit = array.Adr_Bit;
    pc.Adr_Ext1 = array.Adr_Ext1;
    pc.Adr_Ext2 = array.Adr_Ext2;
}

int PcPageModel::CheckHostExchange()
{
    // The plug-in page member can also hold the host page itself, which offers no choice to check.
    const bool pluginPageShown = m_pluginPage && m_pluginPage != m_host;
    if (m_mode == ModeArrayBit && pluginPageShown && (m_arrayKind == 11 || m_arrayKind == 19) && ownPcChoice
        && ownPcChoice() == 1) {
        DisplayUserMessage(TextArrayBitOnly, CaptionWarning, MessageBox::IconWarning);
        if (chooseArrayBit)
            chooseArrayBit();
        // Still fails this attempt although the choice has just been moved to the array bit.
        return IdOwnPc;
    }
    if (pluginPageShown && m_binding && record.PcType == ModeArray16) {
        // The driver fills a copy, so a refused store leaves the page's record as it was.
        svPC filled = record;
        sPlcPageRecord asked{m_pageInSheet, &filled};
        const int control = m_binding->GetPlcAnswer(m_pageProtocol, -5, &asked);
        if (control != 0) {
            // Only a new array PC of length 0 brings up the question. After a Yes the helper lets
            // it pass, since a length of 0 is accepted and an id of 0 has no messages to look up.
            if (filled.Length == 0 && filled.CommonID == 0
                && DisplayUserMessage(TextEmptyArray, 0, MessageBox::YesNo | MessageBox::IconQuestion) != Answer::Yes)
                return control;
            if (!PcDataExchangeHelper(filled, m_arrayKind, m_doc))
                return control;
        }
    }
    return 0;
}

bool PcPageModel::FaultsMustBeArrayBits()
{
    // A missing isActivePage or ownPcChoice hook means nothing is refused.
    if (m_arrayKind != 1 || record.PcType != ModeArrayBit || !m_pluginPage || m_pluginPage == m_host
        || !(isActivePage && isActivePage()) || !ownPcChoice || ownPcChoice() != 1)
        return false;
    const int family = deviceFamily(m_doc);
    if (family != 1 && family != 2)
        return false;
    DisplayUserMessage(TextFaultsByBit, CaptionError, MessageBox::IconError);
    if (chooseArrayBit)
        chooseArrayBit();
    return true;
}

int PcDataExchangeHelper(const svPC& pc, int arrayKind, CVisuDoc* doc)
{
    CDeviceDll* device = doc ? doc->currentDevice() : nullptr;
    if (arrayKind == 19) {
        const int family = deviceFamily(doc);
        const int length = pc.Length;
        // On these two families the length must be 0, 16, 32, 48 or 64: 24 is refused here but
        // passes on another family.
        if ((family == 1 || family == 2) && length != 0 && length != 16 && length != 32 && length != 48
            && length != 64) {
            DisplayUserMessage(TextKeyboardLength, CaptionError, MessageBox::IconError);
            return 0;
        }
        return 1;
    }
    if (arrayKind != 1 && arrayKind != 3)
        return 1;
    const bool faults = arrayKind == 1;
    // Without a device both limits are 0, which leaves 0 as the only accepted length.
    const int smallest = device ? (faults ? device->GetDescInt732() : device->GetDescInt760()) : 0;
    const int largest = device ? (faults ? device->GetDescInt728() : device->GetDescInt756()) : 0;
    const QString caption = loadText(faults ? 51586 : 51588);
    // The message with the highest bit offset on this array.
    int highest = -1;
    QString messageName;
    if (doc && doc->GetDatabase() && pc.CommonID > 0) {
        CDaoUserRecordset set(faults ? VERRORMSG_Def : VSTATUSMSG_Def, doc->GetDatabase());
        svERRORMSG row;
        for (int rc = set.Find(dao::Filter::equals(u"[PVID]", pc.CommonID)
                                   && dao::Filter::where(u"[CommonID]", dao::Compare::Greater, 0),
                               &row);
             rc == 0; rc = set.FindNext(&row)) {
            // Stays at -1 when no message uses the array; of messages sharing the highest offset,
            // the first one read is named.
            if (row.BitOffset > highest) {
                highest = row.BitOffset;
                messageName = row.Name;
            }
        }
    }
    // Offsets count from 0, so a message on bit 15 needs a length of at least 16, and the text
    // shows both numbers. Coming before the limits, this also refuses a length of 0 while messages
    // still use the array.
    if (highest >= 0 && highest >= pc.Length) {
        DisplayUserMessage(TextBitBeyondLength, CaptionError, MessageBox::IconError, messageName, highest, highest + 1);
        return 0;
    }
    const unsigned refusal = PcLengthRefusal(pc.Length, smallest, largest);
    if (refusal == TextLengthFixed)
        DisplayUserMessage(TextLengthFixed, CaptionError, MessageBox::IconError, caption, smallest);
    else if (refusal == TextLengthRange)
        DisplayUserMessage(TextLengthRange, CaptionError, MessageBox::IconError, caption, smallest, largest);
    return refusal == 0 ? 1 : 0;
}

// Only picks the message; the caller shows it. With limits 16 and 64, a length of 48 gives 0 and
// 80 gives 9000; with both limits at 16, a length of 32 gives 8956.
unsigned PcLengthRefusal(int length, int smallest, int largest)
{
    if (length == 0 || (length >= smallest && length <= largest))
        return 0;
    return smallest == largest ? TextLengthFixed : TextLengthRange;
}
