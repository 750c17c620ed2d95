/*
 * Holds one PLC connection while it is edited and carries it between the document's tables, the
 * host page and a driver plug-in's page. Setup must run first, then LoadPc; the state values are
 * compared by order, and saving needs at least Loaded. LoadPc reads the record and its driver,
 * CreatePlcPage chooses the host's or the plug-in's page, and loadPluginPage fills the latter.
 * SavePc takes the fields back, settles name and id and writes the row. SetVpcTempStructure builds
 * the context handed to the plug-in, and hooks such as swapPage and onRefresh let the page follow.
 */
#include "PcPageModel.h"

#include "CDAOStructSet.h"
#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CInitStationEx.h"
#include "CNameList.h"
#include "CPlcDriverDll.h"
#include "CPlcDriverList.h"
#include "CVisuDoc.h"
#include "DriverRecordModel.h"
#include "Filter.h"
#include "LanguagePack.h"
#include "MakeNameUnique.h"
#include "ProgramGlobals.h"
#include "SheetProtocol.h"
#include "TransferServices.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QHash>

#include <cstring>

using namespace pcrecords;

namespace {

constexpr unsigned TextNoPc = 51526;
constexpr unsigned TextNoDriver = 51528;
constexpr unsigned TextNone = 51532;
constexpr unsigned TextNamePrefix = 51715;
constexpr unsigned TextCopySuffix = 7;
constexpr unsigned TextNameTaken = 51210;
constexpr int HintNoPc = 1477;
constexpr int HintNoDriver = 1479;

// One map from host widget to model for the whole program. It is what lets a callback that only
// knows a widget find the right model.
QHash<QWidget*, PcPageModel*>& hosts()
{
    static QHash<QWidget*, PcPageModel*> map;
    return map;
}

QString cutName(const QString& name, int width)
{
    QString text = name.left(width);
    // left() counts UTF-16 units and can split a surrogate pair, so a first half left at the end
    // is dropped. With width 10 and a pair at indexes 9 and 10, nine units remain.
    if (!text.isEmpty() && text.back().isHighSurrogate())
        text.chop(1);
    return text;
}

}  // namespace

PcPageModel::PcPageModel()
{
    std::memset(m_attributes, 1, sizeof m_attributes);
}

PcPageModel::~PcPageModel()
{
    // Without this the map would keep pointing to the destroyed model and fromHost would hand it
    // out.
    if (m_host)
        hosts().remove(m_host);
}

void PcPageModel::SetHostPage(QWidget* host)
{
    // A model is registered under one host at a time, so the old entry goes before the new one
    // comes. A null host only unregisters.
    if (m_host)
        hosts().remove(m_host);
    m_host = host;
    // Only unset page pointers fall back to the host, so a plug-in page that already stands there
    // is kept. Elsewhere m_pluginPage != m_host is the test for a plug-in page.
    if (m_pluginPage == nullptr)
        m_pluginPage = host;
    if (m_pageInSheet == nullptr)
        m_pageInSheet = host;
    if (host)
        hosts().insert(host, this);
}

PcPageModel* PcPageModel::fromHost(QWidget* host)
{
    return host ? hosts().value(host, nullptr) : nullptr;
}

void PcPageModel::Setup(CVisuDoc* doc, SheetInterface* sheet, int kind)
{
    Setup(doc, sheet, kind, 0, 0, 0, QString(), 0);
}

int PcPageModel::Setup(CVisuDoc* doc, SheetInterface* sheet, int mode, int applyPending, unsigned namePrefixText,
                       int stationSheetMode, const QString& fixedName, int arrayKind)
{
    m_doc = doc;
    m_sheet = sheet;
    m_command = doc ? doc->currentCommand() : 0;
    m_mode = mode;
    // The own sheet uses the document's name list; the other modes fill m_pcList for their kind of
    // PC.
    m_noList = mode == ModeOwnSheet;
    if (!m_noList && doc)
        m_pcList.Init(doc->GetDatabase(), mode);
    m_applyPending = m_appliesSheet = applyPending != 0;
    m_prefixText = namePrefixText;
    m_stationSheetMode = stationSheetMode;
    m_fixedName = fixedName;
    m_arrayKind = arrayKind;
    // Row 0 supplies the starting values. Its name is kept as m_defaultName, which SavePc and
    // RefreshName compare with to tell an unchosen name from a chosen one.
    if (CDaoUserRecordset* set = doc ? doc->recordset(TabPc) : nullptr)
        set->Read(0, &record);
    m_defaultName = record.Name;
    switch (mode) {
    case ModeDigital: m_attributes[0] = 9; break;
    case ModeAnalog: m_attributes[0] = 10; break;
    case ModeString: m_attributes[0] = 11; break;
    default: m_attributes[0] = 8; break;
    }
    // The device gets the attributes last, after the slot for the mode has been set.
    if (CDeviceDll* device = doc ? doc->currentDevice() : nullptr)
        device->GetFieldAttributes(m_attributes);
    FillDriverList();
    m_state = SetUp;
    return 0;
}

CNameList* PcPageModel::pcNames()
{
    if (m_noList)
        return m_doc ? m_doc->nameList(TabPc) : nullptr;
    // A list in state -2 is not handed out, so callers must expect null.
    return m_pcList.GetState() == -2 ? nullptr : &m_pcList;
}

int PcPageModel::FillDriverList()
{
    m_drivers.clear();
    CDaoUserRecordset* set = m_doc ? m_doc->recordset(TabDriver) : nullptr;
    svDRIVER row;
    if (!set || set->Read(0, &row) != 0)
        return -1;
    // The entry for no driver comes first and has id 0. Index 0 therefore means no driver, and
    // SelectDriver can take any index above 0 as a real one.
    m_drivers.append({loadText(TextNone), 0});
    CDaoUserRecordset walk(VDRIVER_Def, m_doc->GetDatabase());
    for (int rc = walk.Find(dao::Filter::where(u"[CommonID]", dao::Compare::Greater, 0), &row); rc == 0;
         rc = walk.FindNext(&row)) {
        // A driver is listed only with a protocol type of at least 100, an available plug-in and a
        // station count other than 0. A PC stored on another driver gets index -1 in SelectDriver,
        // which SavePc allows for.
        if (row.ProtocolType >= 100 && CPlcDriverList::IsProtocolAvailable(row.ProtocolType) && row.StationCount != 0)
            m_drivers.append({row.Name, row.CommonID});
    }
    return 1;
}

bool PcPageModel::readDriver(qint32 id)
{
    CDaoUserRecordset* set = m_doc ? m_doc->recordset(TabDriver) : nullptr;
    // Ids below 1 read row 0, so the driver fields are replaced even when the PC has no driver.
    return set && set->Read(id > 0 ? id : 0, &driver) == 0;
}

void PcPageModel::keepSymbols()
{
    for (int i = 0; i < 8; ++i)
        m_symbolBackup[i] = *symbolField(record, i);
}

void PcPageModel::restoreSymbols()
{
    for (int i = 0; i < 8; ++i)
        *symbolField(record, i) = m_symbolBackup[i];
}

void PcPageModel::clearSymbols()
{
    for (int i = 0; i < 8; ++i)
        symbolField(record, i)->clear();
}

// Reads the PC, or row 0 for a new one, then brings name, driver and page into line with it. A
// driverId other than -1 replaces the stored driver. It fails with -1 before Setup or when a row
// cannot be read; if the driver row is the one that fails, record has already been replaced.
int PcPageModel::LoadPc(qint32 id, qint32 driverId)
{
    if (m_state < SetUp || !m_doc)
        return -1;
    CDaoUserRecordset* set = m_doc->recordset(TabPc);
    if (!set || set->Read(id > 0 ? id : 0, &record) != 0)
        return -1;
    if (driverId != -1)
        record.DriverID = driverId;
    // With a bit index set the name is emptied and m_lastLoadedId becomes 0, which SavePc in
    // ModeArrayBit takes as the sign of a new PC.
    if (m_bitIndex != -1) {
        record.Name.clear();
        m_lastLoadedId = 0;
    } else {
        m_lastLoadedId = id;
    }
    // Kept for comparison: SetVpcTempStructure puts the station back when the record returns to
    // this driver without one, and SavePc recognises a connection whose driver has not changed.
    m_savedDriverId = record.DriverID;
    m_savedStationId = record.StationID;
    m_command = id == 0 ? SheetCommand::New : m_doc->currentCommand();
    if (m_command == SheetCommand::New) {
        m_editedId = 0;
        if (m_state < Loaded)
            m_nameComboId = 0;
        // A given name is made unique only while m_nameGiven is set; otherwise it is used as it
        // stands, and without one the default name is used.
        if (m_nameGiven && !m_givenName.isEmpty()) {
            m_nameText = m_givenName;
            MakeNameUnique(*set, m_nameText);
        } else if (!m_givenName.isEmpty()) {
            m_nameText = m_givenName;
        } else {
            m_nameText = m_defaultName;
        }
        // A new PC without a driver starts on the driver and station that SavePc last passed to
        // SetLastStation, unless its page is the active one.
        if (record.DriverID == 0 && !(isActivePage && isActivePage())) {
            qint32 lastDriver = 0, lastStation = 0;
            m_doc->plcDrivers().GetLastStation(&lastDriver, &lastStation);
            record.DriverID = lastDriver;
            record.StationID = lastStation;
        }
    } else {
        m_editedId = id;
        m_nameText = record.Name;
        m_nameComboId = id;
    }
    // The id doubles as the flag: a stored PC counts as touched at once, a new one with id 0 does
    // not. Later tests compare only with zero.
    m_touched = m_editedId;
    if (!readDriver(record.DriverID))
        return -1;
    m_loadedProtocol = driver.ProtocolType;
    g_ActProtocolType = m_loadedProtocol;
    keepSymbols();
    m_state = Loaded;
    // The own sheet has no kind of its own and takes it from the record.
    if (m_mode == ModeOwnSheet || m_noList)
        m_mode = record.PcType;
    if (m_command == SheetCommand::New && (m_mode == ModeArrayBit || m_mode == ModeArray16 || m_mode == ModeArray32))
        record.State = qint16(record.State | StateNewArrayBit);
    // A plug-in page already built for this protocol stays in the sheet and only its driver
    // selection is renewed; otherwise a page has to be made or the host page put back.
    if (m_pluginPage && m_pluginPage != m_host && m_pageProtocol == m_loadedProtocol)
        SelectDriver();
    else
        CreatePlcPage();
    if (m_pageProtocol != 0) {
        loadPluginPage();
    } else {
        driver.Name = loadText(TextNone);
    }
    if (record.PcType == ModeArray16 && m_arrayKind == 0)
        m_arrayKind = GetArrayKindOfPc(record, m_doc);
    if (onRefresh)
        onRefresh();
    return 0;
}

void PcPageModel::ReloadPluginPage()
{
    if (m_pageProtocol == 0 || !m_host)
        return;
    keepSymbols();
    const int loaded = m_loadedProtocol;
    // CreatePlcPage restores the symbols only if the page's protocol equals the loaded one and
    // clears them otherwise. Making the two equal for this call keeps the symbols just saved.
    m_loadedProtocol = m_pageProtocol;
    CreatePlcPage();
    m_loadedProtocol = loaded;
    loadPluginPage();
}

void PcPageModel::loadPluginPage()
{
    // The context is rebuilt first because the station, bit or array kind may have changed since
    // the last call.
    SetVpcTempStructure(record, m_context);
    if (m_binding)
        m_binding->Load(m_pluginPage, &record, &m_context, m_editedId);
}

void PcPageModel::SelectDriver()
{
    int index = -1;
    for (int i = 0; i < m_drivers.size(); ++i) {
        // The name must match as well as the id. Id 0 is exempt, as the listed name is only a
        // display text.
        if (m_drivers[i].id == record.DriverID && (record.DriverID == 0 || m_drivers[i].name == driver.Name)) {
            index = i;
            break;
        }
    }
    // No driver on an untouched PC shows as no selection at all. Once the PC is touched, the first
    // entry is selected and the hint 1479 is set.
    if (index == 0) {
        if (!m_touched)
            index = -1;
        else
            m_hint = HintNoDriver;
    }
    m_driverIndex = index;
    if (index > 0) {
        record.DriverInfo = driver.Name;
        if (CPlcDriverDll* binding = CPlcDriverList::FindPlcDriver(driver.ProtocolType)) {
            SetVpcTempStructure(record, m_context);
            g_ActProtocolType = driver.ProtocolType;
            binding->GetStationText(binding->GetPageIndex(driver.ProtocolType), &record, &m_context, &record.PcInfo);
        }
    } else if (record.DriverID == 0) {
        record.DriverInfo.clear();
        record.PcInfo.clear();
    }
}

void PcPageModel::CreatePlcPage()
{
    // This must come before m_pageProtocol is overwritten, since it saves the symbols when the
    // loaded protocol's page is left. Say 120 is loaded: going to 130 saves and clears the
    // symbols, and going back to 120 restores them, if no other edit has moved m_loadedProtocol
    // meanwhile.
    if (m_pluginPage && m_pluginPage != m_host && m_pageProtocol == m_loadedProtocol)
        keepSymbols();
    m_pageProtocol = record.DriverID > 0 ? driver.ProtocolType : 0;
    // The host page is the fallback: it stays when there is no driver, no plug-in or no host
    // widget, or when the plug-in returns no page.
    QWidget* newPage = m_host;
    m_binding = nullptr;
    if (m_pageProtocol != 0) {
        m_binding = CPlcDriverList::FindPlcDriver(m_pageProtocol);
        if (m_pageProtocol == m_loadedProtocol)
            restoreSymbols();
        else
            clearSymbols();
        // Without a host page the plug-in page waits for the window (ReloadPluginPage).
        if (m_binding && m_host) {
            const int index = m_binding->GetPageIndex(m_pageProtocol);
            if (QWidget* page = m_binding->CreatePcPage(m_host, index, m_mode, int(arrayCaptionText(m_arrayKind))))
                newPage = page;
        }
    }
    QWidget* oldPage = m_pageInSheet;
    m_pluginPage = newPage;
    m_pageInSheet = newPage;
    if (oldPage != newPage && swapPage)
        swapPage(oldPage, newPage);
    SelectDriver();
}

// Builds a new context for pc, so nothing of an earlier driver or station stays behind. It also
// changes pc itself: an unset type is taken from the mode, and an unset station is filled in where
// it can be determined.
int PcPageModel::SetVpcTempStructure(svPC& pc, sVpcTemp& context)
{
    if (pc.PcType == 0 && m_mode != 0)
        pc.PcType = qint16(m_mode);
    context = sVpcTemp();
    context.bitIndex = m_bitIndex;
    context.bitName = m_bitName;
    context.arrayKind = m_arrayKind;
    context.document = m_doc;
    context.stationNames = m_doc ? m_doc->nameList(TabStation) : nullptr;
    // Both are pointers into the model, so the context must not be used after the model is gone.
    // The attributes start at the fifth element.
    context.protocolName = &driver.ProtocolName;
    context.fieldAttributes = m_attributes + 4;
    if (pc.DriverID == m_savedDriverId && m_savedDriverId != 0 && m_savedStationId != 0 && pc.StationID == 0)
        pc.StationID = m_savedStationId;
    if (pc.DriverID > 0) {
        svDRIVER owner;
        CDaoUserRecordset* drivers = m_doc ? m_doc->recordset(TabDriver) : nullptr;
        if (drivers && drivers->Read(pc.DriverID, &owner) == 0)
            context.stationCount = owner.StationCount;
        // A missing station is chosen only when the driver has exactly one; otherwise the sheet
        // supplies it in a station sheet mode. With two stations and mode 0 it stays 0, and the
        // station fields of the context keep their initial values.
        if (pc.StationID == 0) {
            svSTATION only;
            if (stationCount(m_doc, pc.DriverID) == 1 && firstStation(m_doc, pc.DriverID, &only))
                pc.StationID = only.ID;
            else if (m_stationSheetMode != 0 && m_sheet)
                pc.StationID = m_sheet->OnGetStationId();
        }
        svSTATION station;
        if (pc.StationID != 0 && findStation(m_doc, pc.DriverID, pc.StationID, &station)) {
            context.stationNo = station.StationNo;
            context.stationName = station.Name;
            context.arrayPcId = m_arrayKind > 0 ? stationAreaId(station, m_arrayKind) : 0;
            CDaoUserRecordset* pcs = m_doc->recordset(TabPc);
            svPC array;
            if (context.arrayPcId > 0 && pcs && pcs->Read(context.arrayPcId, &array) == 0)
                context.arrayLength = array.Length;
            if (station.TrigBitArrayPCID > 0 && pcs && pcs->Read(station.TrigBitArrayPCID, &array) == 0)
                context.triggerLength = array.Length;
        }
    }
    if (pc.PcType == ModeAnalog && m_analogType != -1)
        context.dataType = m_analogType;
    // The sheet's string length counts if the sheet gives one; otherwise the record's own length
    // is used.
    if (pc.PcType == ModeString && !m_applyPending) {
        int length = 0;
        context.arrayLength = m_sheet && m_sheet->OnGetStrLen(&length) != 0 ? qint16(length) : pc.Length;
    }
    if (pc.PcType == ModeArray16)
        context.arrayLength = pc.Length;
    return 1;
}

// Takes the plug-in page's fields into the record, settles name and id, and writes the row if
// there is something to store. A result of 0 does not mean a row was written, as an unused PC is
// passed over without error. Failure gives -1, with the fields already taken over.
int PcPageModel::SavePc()
{
    if (m_state < Loaded || !m_doc)
        return -1;
    if (m_pageProtocol != 0) {
        if (m_mode == ModeAnalog)
            m_context.dataType = m_analogType;
        // Save gets the context as well as the record. Bit index and bit name travel only in the
        // context, so they are copied back into the model below.
        SetVpcTempStructure(record, m_context);
        if (m_mode == ModeAnalog && m_pluginPage != m_host)
            record.Length = qint16(GetDataTypeLength(m_analogType));
        if (m_binding)
            m_binding->Save(m_pageInSheet, &record, &m_context);
        m_bitIndex = m_context.bitIndex;
        m_bitName = m_context.bitName;
        if (record.DriverInfo.isEmpty())
            record.DriverInfo = driver.Name;
        m_driverChangeValue = 0;
    }
    for (int i = 0; i < 8; ++i) {
        if (symbolField(record, i)->isEmpty())
            *symbolField(record, i) = QStringLiteral(" ");
    }
    SelectDriver();
    record.PcType = qint16(m_mode);

    // An untouched PC without a driver is not stored. A bit inside an array is not stored as a PC
    // either, unless it is a stored PC that lost its driver, and a ModeArray16 PC needs a length
    // or an id.
    bool write = m_touched != 0 || record.DriverID != 0;
    if (write) {
        if (m_mode == ModeArrayBit)
            write = m_bitIndex == -1 || (record.DriverID == 0 && record.CommonID != 0);
        else if (m_mode == ModeArray16)
            write = record.Length > 0 || record.CommonID != 0;
    }
    CDaoUserRecordset* set = m_doc->recordset(TabPc);
    if (write) {
        if (record.DriverID == 0)
            m_bitIndex = -1;
        // An array bit is written under the id loaded last. If that is 0, the step below takes a
        // new id, so the PC shown before is not overwritten.
        if (m_mode == ModeArrayBit && (m_flipped || m_lastLoadedId == 0)) {
            m_editedId = m_lastLoadedId;
            m_flipped = false;
        }
        if (m_nameText.isEmpty() || m_nameText == m_defaultName)
            m_nameText = MakeDefaultName(QString());
        if (m_makeUnique && set) {
            // The cut comes before the search because the cut name is what gets stored: two long
            // names that differ only beyond NameWidth would otherwise clash unnoticed.
            m_nameText = cutName(m_nameText, NameWidth);
            // The PC itself does not count against its own name.
            svPC same;
            const long owner = set->Find(QStringLiteral("[Name]"), m_nameText, &same, false) == 0 ? same.CommonID : 0;
            if (owner != m_editedId || m_editedId == 0)
                MakeNameUnique(*set, m_nameText);
            m_makeUnique = false;
        }
        record.Name = cutName(m_nameText, NameWidth);
        // An untouched new PC that merely got the last used driver reaches this point too. It gets
        // no id outside station sheet mode 3, and with id 0 it is not written.
        if (m_editedId == 0 && (m_touched != 0 || m_stationSheetMode == 3)) {
            m_editedId = m_doc->GetNewMasterID();
            if (m_editedId <= 0) {
                // Back to 0, so that a later save asks for an id again and does not use the failed
                // answer.
                m_editedId = 0;
                return -1;
            }
            record.UseCount = 0;
        }
        record.CommonID = m_editedId;
        if (m_editedId != 0) {
            // The counters own [UseCount]: a use counted since the page read the record
            // (its owner's store) must not be written back over.
            svPC stored;
            if (set && set->Read(m_editedId, &stored) == 0)
                record.UseCount = stored.UseCount;
            if (!set || set->Write(m_editedId, &record) < 0)
                return -1;
        }
        m_storedId = record.CommonID;
    }
    // An empty driver combo means no connection, except when the connection stays on the
    // driver it was stored with and only that driver cannot be listed (its plug-in is missing
    // or no protocol is chosen yet): applying the owner unchanged must not unlink it.
    const bool keptOnUnlistedDriver = record.DriverID > 0 && record.DriverID == m_savedDriverId;
    // -1 means nothing to report. Another value makes the next GetPcId answer 0.
    m_noPcChosen = m_driverIndex < 0 && !keptOnUnlistedDriver ? record.CommonID : -1;
    m_doc->plcDrivers().SetLastStation(record.DriverID, record.StationID);
    if (m_command == SheetCommand::New)
        m_command = SheetCommand::Properties;
    m_nameComboId = m_lastLoadedId = m_editedId;
    m_doc->RefreshListView();
    return 0;
}

qint32 PcPageModel::GetPcId() const
{
    // The answer 0 is given once and resets the mark, although the method is const. A second call
    // returns the record's id, so callers should keep the first answer.
    if (m_noPcChosen != -1) {
        m_noPcChosen = -1;
        return 0;
    }
    // A bit inside an array belongs to the station's array PC, so that PC's id is returned and not
    // the record's.
    if (m_mode == ModeArrayBit && m_bitIndex != -1 && m_pluginPage && m_pluginPage != m_host)
        return const_cast<PcPageModel*>(this)->GetArrayPcId(m_arrayKind);
    return record.CommonID;
}

qint32 PcPageModel::GetArrayPcId(int kind)
{
    // This can fill in record.StationID, which the search below needs.
    SetVpcTempStructure(record, m_context);
    svSTATION station;
    if (kind < 1 || kind > ArrayKindCount || !findStation(m_doc, record.DriverID, record.StationID, &station))
        return 0;
    return stationAreaId(station, kind);
}

CDAOStructSet* PcPageModel::useCounters()
{
    CDAOStructSet* set = m_doc ? m_doc->GetStructSetForType('U') : nullptr;
    // A set used before is queried again, so that counts changed elsewhere in the meantime are
    // seen.
    if (set && m_countersOpen)
        set->Requery();
    m_countersOpen = set != nullptr;
    return set;
}

// With hard set the row is deleted; without it only one use is taken off. Id -1 means the PC being
// edited, while another id is first read into record and replaces it. The answer is 0 when done
// and -1 on failure; for an array PC it can also be the difference in uses that prevented the
// deletion.
int PcPageModel::DeletePc(qint32 id, int hard)
{
    if (!m_doc)
        return -1;
    CDaoUserRecordset* set = m_doc->recordset(TabPc);
    if (id == -1) {
        id = m_editedId;
    } else {
        if (!set || set->Read(id > 0 ? id : 0, &record) != 0)
            return -1;
    }
    CDAOStructSet* counters = m_doc->GetStructSetForType('U');
    if ((record.PcType == ModeArray16 || record.PcType == ModeArray32) && hard && id > 0) {
        svSTATION station;
        if (findStation(m_doc, record.DriverID, record.StationID, &station)) {
            QList<int> kinds;
            for (int kind = 1; kind <= ArrayKindCount; ++kind)
                if (stationAreaId(station, kind) == id)
                    kinds.append(kind);
            svPC stored;
            const int uses = set && set->Read(id, &stored) == 0 ? stored.UseCount : record.UseCount;
            // The array may go only if the station's own references are its only uses. With a
            // count of 5 and two kinds pointing to it, 3 is returned and nothing is changed.
            if (uses != kinds.size())
                return uses - int(kinds.size());
            // The station's references are cleared and written before the row is deleted, so the
            // station does not point to a PC that no longer exists.
            for (int kind : kinds) {
                stationAreaId(station, kind) = 0;
                if (counters)
                    counters->MoveCounter(id, -1);
            }
            // Station rows are keyed by [ID].
            CDaoUserRecordset stations(VSTATION_Def, m_doc->GetDatabase());
            if (stations.Write(station.ID, &station) < 0)
                return -1;
        }
    }
    if (id <= 0)
        return -1;
    if (hard)
        return set && set->Del(id, 0, false) >= 0 ? 0 : -1;
    return counters && counters->MoveCounter(id, -1) >= 0 ? 0 : -1;
}

int PcPageModel::IsUsed() const
{
    return m_touched != 0 || m_stationSheetMode == 3
               || (record.CommonID != 0 && (m_stationSheetMode != 0 || m_editedId == 0)) || m_state > Loaded
           ? 1
           : 0;
}

int PcPageModel::GetPcText(QString* out, bool addressOnly)
{
    if (m_state < Loaded || !out)
        return -1;
    // The texts for no PC and no driver are returned whatever addressOnly says; it only decides
    // whether the driver's name precedes the address.
    if (record.CommonID == 0 && m_touched == 0 && m_stationSheetMode == 0) {
        *out = loadText(TextNoPc);
    } else if (record.DriverInfo.isEmpty()) {
        *out = loadText(TextNoDriver);
    } else {
        QString address;
        if (CPlcDriverDll* binding = CPlcDriverList::FindPlcDriver(driver.ProtocolType)) {
            SetVpcTempStructure(record, m_context);
            g_ActProtocolType = driver.ProtocolType;
            binding->GetStationText(binding->GetPageIndex(driver.ProtocolType), &record, &m_context, &address);
        }
        *out = addressOnly ? address : record.DriverInfo + QStringLiteral("\r\n") + address;
    }
    return 0;
}

QString PcPageModel::GetPcText() const
{
    QString text;
    const_cast<PcPageModel*>(this)->GetPcText(&text, false);
    return text;
}

int PcPageModel::OnReload(qint32 id, qint32 driverId)
{
    // Going back to SetUp makes LoadPc treat this as a first load, so a new PC also resets
    // m_nameComboId. Id -1 loads nothing and only refreshes.
    if (m_state >= Loaded)
        m_state = SetUp;
    if (id != -1) {
        m_editedId = id;
        if (LoadPc(id, driverId) != 0)
            return -1;
    }
    if (onRefresh)
        onRefresh();
    return 0;
}

void PcPageModel::SaveAsNew()
{
    // A copied owner gets a copy of its connection under a new id and name.
    m_editedId = 0;
    m_nameComboId = 0;
    m_command = SheetCommand::New;
    // Outside station sheet mode 3 SavePc gives a new id only to a touched PC, so without this the
    // copy would not be written.
    m_touched = 1;
    m_makeUnique = true;
    record.UseCount = 0;
}

int PcPageModel::MoveUseCount()
{
    // Moves the owner's single use to the PC now in the record. With m_countedId 4 and record id
    // 9, PC 4 loses one use, PC 9 gains one and 9 is remembered; a second call then changes
    // nothing. Ids of 0 or below are not counted.
    const qint32 shown = record.CommonID;
    if (m_countedId == shown)
        return 0;
    CDAOStructSet* counters = useCounters();
    if (!counters)
        return -1;
    int rc = 0;
    if (m_countedId > 0 && counters->MoveCounter(m_countedId, -1) < 0)
        rc = -1;
    if (shown > 0) {
        const int counter = counters->MoveCounter(shown, +1);
        if (counter < 0)
            rc = -1;
        else
            record.UseCount = qint16(counter);
    }
    m_countedId = shown;
    return rc;
}

void PcPageModel::SetBitArrayInfo(int index, const QString& name)
{
    m_bitIndex = index;
    m_bitName = name.left(32);
}

void PcPageModel::GetBitArrayInfo(int* index, QString* name) const
{
    if (index)
        *index = m_bitIndex;
    if (name)
        *name = m_bitName;
}

void PcPageModel::CountNewBit(const QString& nameText)
{
    // Advances to the next bit. Without a bit index the PC's own bit address goes up by one; with
    // one, the index does, say from 3 to 4, and the old bit's name is dropped. The plug-in page is
    // then loaded again to show it.
    if (record.PcType == ModeArrayBit && record.DriverID != 0) {
        if (m_bitIndex == -1) {
            ++record.Adr_Bit;
            m_lastLoadedId = 0;
        } else {
            ++m_bitIndex;
            m_bitName.clear();
        }
        if (m_pageProtocol != 0)
            loadPluginPage();
    }
    m_nameText = nameText.isEmpty() ? QString() : MakeDefaultName(nameText);
    // Id 0 and the New command make the next save create a PC instead of overwriting the previous
    // bit's.
    m_editedId = 0;
    m_command = SheetCommand::New;
    m_nameComboId = 0;
}

QString PcPageModel::MakeDefaultName(const QString& base)
{
    // The text comes from base, then the sheet's name, then the fixed name, whichever is first not
    // empty.
    QString text = base;
    if (text.isEmpty())
        text = m_sheet ? m_sheet->OnGetName() : m_fixedName;
    if (text.isEmpty())
        text = m_fixedName;
    const QString prefix = loadText(m_prefixText != 0 ? m_prefixText : TextNamePrefix);
    const QString suffix = m_stationSheetMode == 3 ? loadText(TextCopySuffix) : QString();
    m_makeUnique = true;
    // The suffix is taken off the width before the cut, so it survives in full: a suffix of five
    // units leaves NameWidth - 5 for prefix and text.
    return cutName(prefix + text, NameWidth - int(suffix.size())) + suffix;
}

void PcPageModel::RefreshName()
{
    if (m_command != SheetCommand::New)
        m_nameGiven = false;
    // A given name stays, and so does a non-empty name on a touched PC if it differs from the
    // default; otherwise the name is built anew.
    if (!m_nameGiven && !(m_touched != 0 && !m_nameText.isEmpty() && m_nameText != m_defaultName))
        m_nameText = MakeDefaultName(QString());
    if (m_makeUnique && m_doc) {
        m_makeUnique = false;
        CNameList* names = m_doc->nameList(TabPc);
        if (names && names->FindInList(m_nameText) > 0) {
            if (CDaoUserRecordset* set = m_doc->recordset(TabPc))
                MakeNameUnique(*set, m_nameText);
        }
    }
}

int PcPageModel::ValidatePc()
{
    if (m_state < Loaded)
        return 0;
    // Station sheet mode 3 and a PC without a plug-in protocol have nothing to check and pass.
    if (m_stationSheetMode == 3 || m_pageProtocol == 0)
        return 1;
    g_ActProtocolType = m_pageProtocol;
    const int page = m_sheet ? m_sheet->OnGetArrayPageIndex(m_arrayKind) : -1;
    if (page >= 0 && !(isActivePage && isActivePage()) && m_pageInSheet == nullptr)
        return 1;
    const int result = m_binding ? m_binding->Validate(m_pageInSheet) : 1;
    // The plug-in's own check runs first in either case, but this refusal overrides its result.
    if (FaultsMustBeArrayBits())
        return 0;
    return result;
}

int PcPageModel::OnSelchangeDriver(qint32 driverId)
{
    m_bitIndex = -1;
    // A negative driverId keeps the current driver, so the call then only renews selection, hint
    // and display.
    const qint32 chosen = driverId >= 0 ? driverId : record.DriverID;
    if (chosen != record.DriverID || driverId == 0) {
        if (chosen != record.DriverID) {
            // The flag stops OnSetModified from moving m_loadedProtocol. Suppose 120 was loaded,
            // 130 is shown and the user returns to 120: without the flag 130 would become the
            // loaded protocol and the symbols of 120 would be cleared instead of restored.
            m_driverChanging = true;
            OnSetModified(1);
            m_driverChanging = false;
            record.DriverID = chosen;
            // The old station belongs to the old driver, so it must not stay with the new one.
            record.StationID = 0;
            if (!readDriver(chosen))
                return -1;
            const int protocol = chosen > 0 ? driver.ProtocolType : 0;
            // Another driver of the same protocol can use the page that is already there; it is
            // only loaded again below.
            if (protocol == m_pageProtocol && m_pluginPage != m_host) {
                SelectDriver();
            } else {
                if (m_pageInSheet && m_pageInSheet != m_host) {
                    // The old page is told before it is replaced. Its answer is kept and handed to
                    // the next page that is left, until SavePc resets it.
                    m_driverChangeValue =
                        CPlcDriverDll::SendPageMessage(m_pageInSheet, 3026, m_driverChangeValue, m_editedId);
                }
                CreatePlcPage();
            }
            if (m_pageProtocol != 0) {
                svSTATION first;
                if (driver.StationCount != 0 && firstStation(m_doc, driver.StationID, &first, true))
                    record.StationID = first.ID;
                loadPluginPage();
            } else {
                driver.Name = loadText(TextNone);
            }
        }
    }
    for (int i = 0; i < m_drivers.size(); ++i)
        if (m_drivers[i].id == record.DriverID)
            m_driverIndex = i;
    if (m_driverIndex >= 0)
        m_hint = m_driverIndex == 0 ? HintNoDriver : 0;
    if (onRefresh)
        onRefresh();
    return 1;
}

void PcPageModel::OnCommentChanged(const QString& text)
{
    record.Comment = text;
    if (m_driverIndex < 0)
        SelectDriver();
    OnSetModified(1);
}

int PcPageModel::OnSetModified(int modified)
{
    m_applyPending = modified != 0;
    // Set even when modified is 0: clearing the pending change does not make the PC untouched
    // again.
    m_touched = 1;
    if (modified) {
        // Only Loaded changes to Modified and back, so a model that has not loaded a PC cannot
        // pass for a loaded one.
        if (m_state == Loaded)
            m_state = Modified;
        if (!m_driverChanging) {
            m_loadedProtocol = driver.ProtocolType;
            if (record.DriverID == 0)
                m_loadedProtocol = 0;
        }
    } else if (m_state == Modified) {
        m_state = Loaded;
    }
    return 1;
}

int PcPageModel::OnSetActive()
{
    RefreshName();
    SelectDriver();
    // A new PC that already shows a plug-in page counts as changed once the page is activated, so
    // SavePc gives it an id even if the user edits nothing.
    if (m_editedId == 0 && m_pluginPage != m_host)
        OnSetModified(1);
    return 1;
}

void PcPageModel::OnSelendok(qint32 id, const QString& comboText)
{
    if (m_command == SheetCommand::New)
        m_command = SheetCommand::Properties;
    if (id <= 0) {
        m_nameText = comboText;
    } else {
        m_editedId = id;
        // In a station sheet mode the current driver overrides the one stored with the chosen PC;
        // -1 keeps the stored one.
        OnReload(id, m_stationSheetMode != 0 ? record.DriverID : -1);
    }
    OnSetModified(1);
}

void PcPageModel::OnEditChange(const QString& typed)
{
    // This comes first because SelectDriver shows the entry for no driver only on a touched PC.
    OnSetModified(1);
    m_nameText = typed;
    if (m_driverIndex < 0)
        SelectDriver();
}

int PcPageModel::OnNewObj()
{
    if (m_noList)
        return 0;
    m_command = SheetCommand::New;
    // Keeps RefreshName below from replacing the name that LoadPc settles.
    m_nameGiven = true;
    OnReload(0, m_stationSheetMode != 0 ? record.DriverID : -1);
    RefreshName();
    m_hint = HintNoPc;
    OnSetModified(1);
    // OnSetModified has just set this to 1. Back at 0, the empty PC is not stored until something
    // else is changed.
    m_touched = 0;
    return 1;
}

void PcPageModel::OnCopyAsObj(const QString& comboText)
{
    m_command = SheetCommand::New;
    m_editedId = 0;
    QString name = comboText.isEmpty() ? m_defaultName : comboText;
    if (CDaoUserRecordset* set = m_doc ? m_doc->recordset(TabPc) : nullptr)
        MakeNameUnique(*set, name);
    // Kept as the given name too, so a later LoadPc of a new PC starts from it.
    m_nameText = m_givenName = name;
    m_nameGiven = true;
    // A name longer than the field is cut on store, and only then can clash.
    m_makeUnique = true;
    OnSetModified(1);
}

bool PcPageModel::OnRenameObj(const QString& newName)
{
    CNameList* names = m_doc ? m_doc->nameList(TabPc) : nullptr;
    if (names && names->FindInList(newName) > 0) {
        DisplayUserMessage(TextNameTaken, CaptionWarning, MessageBox::IconWarning, newName);
        return false;
    }
    // Only the name in the model changes here; the row keeps its old name until SavePc writes it.
    OnEditChange(newName);
    return true;
}

void PcPageModel::OnNameFocus()
{
    if (m_command != SheetCommand::New && m_editedId == 0)
        m_command = SheetCommand::New;
    if (m_stationSheetMode == 0) {
        if (m_editedId == 0 && m_touched == 0)
            m_hint = HintNoPc;
        else if (record.DriverInfo.isEmpty())
            m_hint = HintNoDriver;
    }
}

int PcPageModel::GetStationNo(const QString& stationName, qint32 driverId)
{
    if (!m_doc || driverId <= 0)
        return -1;
    CDaoUserRecordset set(VSTATION_Def, m_doc->GetDatabase());
    svSTATION row;
    for (int rc = set.Find(dao::Filter::equals(u"[ParentID]", driverId), &row); rc == 0; rc = set.FindNext(&row)) {
        // Exactly the name: same letters, same case, same length.
        if (row.Name == stationName) {
            record.StationID = row.ID;
            // Packs two values into one: the id plus the station number times 65536. Id 7 with
            // number 2 gives 131079. The search also sets the record's station, so it is more than
            // a query.
            return row.ID + row.StationNo * 65536;
        }
    }
    return -1;
}

int PcPageModel::MsgPageFlip(bool arrayChoiceChecked)
{
    if (arrayChoiceChecked && m_lastLoadedId == 0 && m_doc) {
        if (CDaoUserRecordset* set = m_doc->recordset(TabPc))
            MakeNameUnique(*set, m_nameText);
        if (onRefresh)
            onRefresh();
    }
    // Makes the next SavePc in ModeArrayBit write under the id loaded last.
    m_flipped = true;
    return 1;
}

PlcConnectionPage::BitPlace PcPageModel::BitArrayPlace()
{
    BitPlace place;
    place.index = m_bitIndex;
    if (m_binding && m_pageProtocol != 0) {
        CInitStationPageClass defaults;
        m_binding->GetPlcAnswer(m_pageProtocol, -2, &defaults);
        place.maxStations = int(defaults.m_nMaxStations);
    }
    if (m_binding && m_pluginPage && m_pluginPage != m_host) {
        // The page is saved into copies, so its current bit index can be read without changing the
        // record or m_context.
        svPC copy = record;
        sVpcTemp context;
        SetVpcTempStructure(copy, context);
        m_binding->Save(m_pageInSheet, &copy, &context);
        place.index = context.bitIndex;
        place.stationName = context.stationName;
        return place;
    }
    svSTATION station;
    // Without a plug-in page the name comes from the station table, and the index stays the
    // model's own.
    if (record.StationID != 0 && m_doc) {
        CDaoUserRecordset stations(VSTATION_Def, m_doc->GetDatabase());
        if (stations.Find(dao::Filter::equals(u"[ID]", record.StationID), &station) == 0)
            place.stationName = station.Name;
    }
    return place;
}
