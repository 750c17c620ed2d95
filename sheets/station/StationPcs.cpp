/*
 * Makes and refreshes the PLC connection rows that belong to a station, keeps key assignments in
 * step with them and checks how the panel's five system arrays lie to each other. A station's
 * driver record gives the protocol type, the protocol type finds the plug-in, and the plug-in
 * writes the address text into the row before it is stored. The global g_ActProtocolType is set
 * before a plug-in loads or formats a row. The update functions first collect their rows in a list
 * and then write them inside one transaction.
 */
#include "StationPcs.h"

#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CInitStationEx.h"
#include "CNameList.h"
#include "CPlcDriverDll.h"
#include "CPlcDriverList.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "Filter.h"
#include "HostFunctions.h"
#include "LanguagePack.h"
#include "PcRecords.h"
#include "ProgramGlobals.h"
#include "SchemaMessages.h"
#include "PlcHostExports.h"
#include "Transaction.h"

#include <algorithm>

namespace stationpcs {

namespace {

constexpr unsigned TextUpdatePcs = 82410;
constexpr unsigned TextCopySuffix = 7;
constexpr int StyleCreated = 3;
constexpr int NameWidth = 31;
constexpr qint16 StateArray = 0x4000;
constexpr int ProtocolBaseIsOffset = 130;
constexpr int OffsetShift = 8192;

std::unique_ptr<ProgressSink> makeProgress(unsigned textId, int steps)
{
    auto& factory = progressFactory();
    return factory ? factory(textId, steps) : startProgress(textId, steps);
}

// Gives false for a null document, a missing table, an id of 0 or less, or a failed read; the
// driver record is to be used only after true.
bool readDriver(CVisuDoc* doc, qint32 id, svDRIVER* driver)
{
    CDaoUserRecordset* set = doc ? doc->recordset(TabDriver) : nullptr;
    return set && id > 0 && set->Read(id, driver) == 0;
}

sVpcTemp stationContext(CVisuDoc* doc, const svSTATION& station, int object = 0)
{
    sVpcTemp context;
    context.stationNo = station.StationNo;
    context.stationName = station.Name;
    context.bitIndex = -1;
    context.arrayKind = object;
    context.document = doc;
    return context;
}

}  // namespace

int AskStationPlugin(int protocolType, int code, void* data)
{
    // The override is looked up on each call, so setting or clearing it takes effect at once.
    if (auto& over = stationPluginAnswerOverride())
        return over(protocolType, code, data);
    return g_GetPlcAnswer(protocolType, code, data);
}

ProgressFactory& progressFactory()
{
    static ProgressFactory factory;
    return factory;
}

unsigned objectCaption(int object)
{
    return pcrecords::arrayCaptionText(object);
}

unsigned objectKindText(int object)
{
    return pcrecords::arrayPrefixText(object);
}

// Starts from the row read under id 0 and fills in what the station and its driver decide.
// StationID is not set here, since the station has no row to point to yet.
qint32 CreateStationPc(CVisuDoc* doc, const svSTATION& station, int object)
{
    if (!doc || object < 1 || object > ObjectCount)
        return 0;
    svDRIVER driver;
    if (!readDriver(doc, station.ParentID, &driver))
        return 0;
    // The plug-in answers by filling in the style; its return value is not used here, only
    // m_nSecond decides.
    CStationSheetPcPage style(0, 0);
    AskStationPlugin(driver.ProtocolType, object, &style);
    CPlcDriverDll* binding = CPlcDriverList::FindPlcDriver(driver.ProtocolType);
    if (style.m_nSecond != StyleCreated || !binding)
        return 0;
    CDaoUserRecordset* pcs = doc->recordset(TabPc);
    svPC pc;
    if (!pcs || pcs->Read(0, &pc) != 0)
        return 0;
    // The cut to 31 characters takes the end first: 30 characters before the "_0" make 32, so the
    // "0" is dropped and the underscore stays.
    pc.Name = (loadText(objectKindText(object)) + station.Name + loadText(TextCopySuffix) + QStringLiteral("_0"))
                  .left(NameWidth);
    pc.UseCount = qint16(pc.UseCount + 1);
    pc.Group1 = station.Group1;
    pc.DriverInfo = driver.Name;
    pc.State = qint16(pc.State | StateArray);
    pc.DriverID = station.ParentID;
    sVpcTemp context = stationContext(doc, station, object);
    context.bitIndex = -1;
    // Must be set before the plug-in calls. The text is asked for after Load, because Load gets
    // the same row and may change it.
    g_ActProtocolType = driver.ProtocolType;
    binding->Load(nullptr, &pc, &context, 0);
    binding->GetStationText(binding->GetPageIndex(driver.ProtocolType), &pc, &context, &pc.PcInfo);
    // The id is taken only after the plug-in has agreed, so a refused object asks for none.
    const qint32 id = doc->GetNewMasterID();
    if (id <= 0)
        return 0;
    pc.CommonID = id;
    return pcs->Write(id, &pc) == 0 ? id : 0;
}

int RecomputeStationPcTexts(CVisuDoc* doc, const svSTATION& station)
{
    dao::Database* db = doc ? doc->GetDatabase() : nullptr;
    if (!db)
        return -1;
    CDaoUserRecordset set(VPC_Def, db);
    const auto filter = dao::Filter::equals(u"[StationID]", station.ID);
    // The same recordset does the searching and the writing, so the walk is finished before the
    // first Write can disturb its position.
    QList<svPC> rows;
    svPC row;
    for (int rc = set.Find(filter, &row); rc == 0; rc = set.FindNext(&row))
        rows.append(row);
    if (rows.isEmpty())
        return 0;
    svDRIVER driver;
    if (!readDriver(doc, rows.first().DriverID, &driver))
        return -1;
    CPlcDriverDll* binding = CPlcDriverList::FindPlcDriver(driver.ProtocolType);
    if (!binding)
        return -1;
    const int pageIndex = binding->GetPageIndex(driver.ProtocolType);
    g_ActProtocolType = driver.ProtocolType;
    auto progress = makeProgress(TextUpdatePcs, int(rows.size()));
    dao::Transaction tx(*db);
    int written = 0;
    for (svPC& pc : rows) {
        if (progress)
            progress->StepIt();
        sVpcTemp context = stationContext(doc, station);
        binding->GetStationText(pageIndex, &pc, &context, &pc.PcInfo);
        // A failed write ends the loop, but the rows before it are still committed and counted, so
        // the result can be smaller than the number of PCs found.
        if (set.Write(pc.CommonID, &pc) != 0)
            break;
        ++written;
    }
    tx.commit();
    return written;
}

// Expects the entries in the order keyboard, LED, fault, message register, acknowledge, and sorts
// the caller's array in place.
int CheckEntries(CheckEntry entries[5])
{
    // With the LED array at 100 the fault array must start at 105. This has to come before the
    // sort, after which a position no longer tells which array it holds.
    if (entries[1].address + 5 != entries[2].address)
        return 99;
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int i = 0; i + 1 < 5; ++i) {
            if (entries[i].address > entries[i + 1].address) {
                // Whole entries are swapped, so the entry number stays with its address.
                std::swap(entries[i], entries[i + 1]);
                swapped = true;
            }
        }
    }
    // The first digit is the array at the lower address: entry 4 at 10 with 4 words and entry 1 at
    // 12 are 2 apart, 4 is more than 2, and the result is 41.
    for (int i = 0; i + 1 < 5; ++i) {
        const CheckEntry& low = entries[i];
        const CheckEntry& high = entries[i + 1];
        // Sorted, so the distance never underflows; touching arrays pass.
        if (low.words > high.address - low.address)
            return low.entry * 10 + high.entry;
    }
    return 0;
}

}  // namespace stationpcs

using namespace stationpcs;

std::function<int(int, int, void*)>& stationPluginAnswerOverride()
{
    static std::function<int(int, int, void*)> answer;
    return answer;
}

// The parameter order fixes the entry numbers 1 to 5 used in the result. For protocol type 130 the
// address fields of the records are rewritten on the way, so callers that need them unchanged
// should pass copies.
extern "C" int g_PcCheckFields(svPC* keyboard, svPC* led, svPC* fault, svPC* msgReg, svPC* ack, int protocolType)
{
    if (!keyboard || !led || !fault || !msgReg)
        return 99;
    svPC* all[5] = {keyboard, led, fault, msgReg, ack};
    qint32 entryBase[5] = {};
    for (int i = 0; i < 5; ++i)
        entryBase[i] = all[i] ? all[i]->Adr_Base : 0;
    const bool shuffle = protocolType == ProtocolBaseIsOffset;
    bool moved = false;
    if (shuffle) {
        // The bases move into the offsets only when these three offsets are all zero and at least
        // one base is not.
        if (keyboard->Adr_Offs == 0 && led->Adr_Offs == 0 && msgReg->Adr_Offs == 0
            && (keyboard->Adr_Base != 0 || led->Adr_Base != 0 || msgReg->Adr_Base != 0)) {
            moved = true;
            for (svPC* pc : {keyboard, led, msgReg, ack})
                if (pc)
                    pc->Adr_Offs = pc->Adr_Base;
            // The fault array keeps its own offset on top of the base: base 100 and offset 5 give
            // 105.
            fault->Adr_Offs = fault->Adr_Base + fault->Adr_Offs;
        }
        for (svPC* pc : all)
            if (pc)
                pc->Adr_Base = 0;
    }
    CheckEntry entries[5];
    for (int i = 0; i < 5; ++i) {
        entries[i].entry = i + 1;
        if (!all[i]) {
            // A missing acknowledge array gets the highest address and no words, so it sorts last
            // and cannot overlap anything.
            entries[i].address = ~quint64(0);
            entries[i].words = 0;
            continue;
        }
        // The base fills the upper half and the offset the lower; the cast through quint32 keeps a
        // negative offset from spilling into the base.
        entries[i].address = (quint64(quint32(all[i]->Adr_Base)) << 32) + quint32(all[i]->Adr_Offs);
        entries[i].words = quint16(all[i]->Length) >> 4;
    }
    const int result = CheckEntries(entries);
    if (shuffle) {
        for (int i : {0, 1, 3})
            all[i]->Adr_Base = all[i]->Adr_Offs = entryBase[i];
        const qint32 faultValue = moved ? fault->Adr_Offs : entryBase[2];
        fault->Adr_Base = fault->Adr_Offs = faultValue;
        if (ack)
            ack->Adr_Base = entryBase[4];
    }
    return result;
}

// Offset 100 becomes 8292; other address types are left alone and give 0.
extern "C" int g_Gen2Abb(svPC* pc)
{
    if (!pc || (pc->Adr_Type != 0 && pc->Adr_Type != 4))
        return 0;
    pc->Adr_Offs += OffsetShift;
    return 1;
}

// The comparison is strict: 8193 becomes 1, while 8192 stays as it is and gives 0.
extern "C" int g_Abb2Gen(svPC* pc)
{
    if (!pc || (pc->Adr_Type != 0 && pc->Adr_Type != 4) || quint32(pc->Adr_Offs) <= quint32(OffsetShift))
        return 0;
    pc->Adr_Offs -= OffsetShift;
    return 1;
}

// Keys whose offset lies inside the array gain the PC if they have none, and keys outside it lose
// this PC; an assignment to another PC is kept.
extern "C" void g_UpdateFixedPc(CVisuDoc* doc, qint32 pcId, int object)
{
    if (!doc || (object != Led && object != Keyboard))
        return;
    CDaoUserRecordset* pcs = doc->recordset(TabPc);
    CDaoUserRecordset* keys = doc->recordset(TabFastKey);
    svPC pc;
    svFASTKEY key;
    // Read(-2) fetches the first key and Read(-3) each following one, so the loop below starts
    // with a key already in hand.
    if (!pcs || !keys || pcId <= 0 || pcs->Read(pcId, &pc) != 0 || keys->Read(-2, &key) != 0)
        return;
    CDeviceDll* device = doc->currentDevice();
    const int family = device ? device->GetDeviceType() : 0;
    const quint16 extra = (family == 1 || family == 2) && object == Keyboard ? 16 : 0;
    const quint16 limit = quint16(quint16(pc.Length) + extra);
    CNameList* names = doc->nameList(TabPc);
    QList<QPair<svFASTKEY, bool>> changed;  // the key and whether it gained the PC
    for (int rc = 0; rc == 0; rc = keys->Read(-3, &key)) {
        if (key.CommonID == 0)
            continue;
        int keyNumber = key.Key;
        // Without a device the -1 becomes 65535, which is never below a 16-bit limit, so each key
        // then counts as outside.
        const quint16 offset = quint16(device ? device->GetFixedOffset(object, &keyNumber) : -1);
        qint32& field = object == Led ? key.LedID : key.FKeyID;
        if (offset < limit) {
            if (field != 0)
                continue;
            field = pcId;
            changed.append({key, true});
        } else {
            if (field != pcId)
                continue;
            field = 0;
            changed.append({key, false});
        }
    }
    if (changed.isEmpty())
        return;
    dao::Transaction tx(*doc->GetDatabase());
    for (auto& [row, gained] : changed) {
        if (keys->Write(row.ID, &row) != 0)
            return;  // rolled back
        if (names)
            gained ? names->IncCounter(pcId) : names->DecCounter(pcId);
    }
    tx.commit();
    keys->Requery();
}

// Unlike RecomputeStationPcTexts, this formats each PC with the plug-in of its own driver and
// shows progress only above QuietUpdateLimit.
extern "C" void g_UpdateItsPcs(CVisuDoc* doc, svSTATION* station)
{
    dao::Database* db = doc ? doc->GetDatabase() : nullptr;
    if (!db || !station)
        return;
    CDaoUserRecordset set(VPC_Def, db);
    QList<svPC> rows;
    svPC row;
    for (int rc = set.Find(dao::Filter::equals(u"[StationID]", station->ID), &row); rc == 0; rc = set.FindNext(&row))
        rows.append(row);
    std::unique_ptr<ProgressSink> progress;
    if (rows.size() > QuietUpdateLimit)
        progress = makeProgress(TextUpdatePcs, int(rows.size()));
    // Drivers and plug-ins repeat from PC to PC: look each up once.
    QHash<qint32, svDRIVER> drivers;
    dao::Transaction tx(*db);
    for (svPC& pc : rows) {
        if (progress)
            progress->StepIt();
        if ((pc.PcType & 0x30) != 0 || pc.CommonID <= 0)
            continue;
        auto it = drivers.find(pc.DriverID);
        if (it == drivers.end()) {
            svDRIVER driver;
            // A failed read is remembered as protocol type 0, so a missing driver is looked up
            // once and its PCs keep their texts.
            if (!readDriver(doc, pc.DriverID, &driver))
                driver.ProtocolType = 0;
            it = drivers.insert(pc.DriverID, driver);
        }
        CPlcDriverDll* binding = it->ProtocolType ? CPlcDriverList::FindPlcDriver(it->ProtocolType) : nullptr;
        if (!binding)
            continue;
        sVpcTemp context = stationContext(doc, *station);
        g_ActProtocolType = it->ProtocolType;
        binding->GetStationText(binding->GetPageIndex(it->ProtocolType), &pc, &context, &pc.PcInfo);
        if (set.Write(pc.CommonID, &pc) != 0)
            break;
    }
    tx.commit();
}

void registerStationHostFunctions()
{
    // The strings are the lookup names, and the casts drop the signatures: the compiler will not
    // notice when a parameter list no longer fits its callers.
    registerHostFunction("g_PcCheckFields", reinterpret_cast<void*>(&g_PcCheckFields));
    registerHostFunction("g_Gen2Abb", reinterpret_cast<void*>(&g_Gen2Abb));
    registerHostFunction("g_Abb2Gen", reinterpret_cast<void*>(&g_Abb2Gen));
    registerHostFunction("g_UpdateFixedPc", reinterpret_cast<void*>(&g_UpdateFixedPc));
    registerHostFunction("g_UpdateItsPcs", reinterpret_cast<void*>(&g_UpdateItsPcs));
}
