/*
 * Holds the PLC addresses of a panel's system arrays as five PC records, has the protocol's
 * plug-in propose, parse and format them, and writes them for a new station. Init must set
 * protocol and kind before LoadDefaults, because both go into the question put to the plug-in.
 * Check parses the shown texts back into the records and tests them for overlaps, and StoreAddress
 * writes those same records, so it relies on an accepted Check before it. A separate function at
 * the end brings a window record in line with the current device.
 */
#include "TargetPcModel.h"

#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CPlcDriverDll.h"
#include "CPlcDriverList.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "DriverRecordModel.h"
#include "LanguagePack.h"
#include "MakeNameUnique.h"
#include "PlcHostExports.h"
#include "ProgramGlobals.h"
#include "SchemaPages.h"
#include "StationPcs.h"
#include "Transaction.h"
#include "UserMessages.h"
#include "UserPrompts.h"

namespace {

constexpr int CodeSupported = -7;
constexpr int CodeParse = -12;
constexpr int CodeFormat = -13;
// Proposal codes by entry: keyboard -9, LED -10, fault -8, message registers -11, ack -7.
constexpr int ProposalCodes[TargetPcModel::EntryCount] = {-9, -10, -8, -11, -7};
constexpr unsigned TextNotSupported = 82405;
constexpr unsigned TextBadAddress = 82406;
constexpr unsigned TextBadLength = 82407;
constexpr unsigned TextOverlap = 9142;
constexpr unsigned TextWindowNames = 7213;
constexpr int ProtocolBaseIsOffset = 130;
constexpr qint16 StateArray = 0x4000;
constexpr qint16 PcTypeArray = 16;
// Name prefix texts and captions of the entries.
constexpr unsigned NamePrefix[TargetPcModel::EntryCount] = {51782, 9, 30, 19, 31};
constexpr unsigned Captions[TargetPcModel::EntryCount] = {51781, 8, 51586, 51596, 51587};
// Station object of each entry, in Entry order; StoreAddress uses it to pick the station field
// that receives the new PC's id.
constexpr int Objects[TargetPcModel::EntryCount] = {stationpcs::Keyboard, stationpcs::Led, stationpcs::Fault,
                                                    stationpcs::MsgReg, stationpcs::Ack};
// These three tables are indexed by window number and serve only a window record that is first
// made; an existing record keeps its colours and priority.
constexpr quint8 WindowFg[16] = {0, 0, 0, 15, 15, 0, 0, 0, 0, 0, 15, 0, 0, 0, 0, 0};
constexpr quint8 WindowBg[16] = {15, 15, 15, 12, 9, 15, 15, 15, 15, 15, 12, 15, 15, 15, 15, 15};
constexpr quint8 WindowPrio[16] = {0, 0, 6, 13, 11, 9, 4, 5, 0, 14, 13, 0, 0, 0, 0, 0};

void plainMessage(unsigned textId)
{
    userPrompts().messageBox(QString(), loadText(textId), MessageBox::Ok);
}

}  // namespace

// All plug-in requests pass here, so a set pluginAnswer replaces the global call for every code.
// The data pointer is a QString for support and proposals, but an svPC for parsing and formatting.
int TargetPcModel::ask(int code, void* data)
{
    return pluginAnswer ? pluginAnswer(protocolType, code, data) : g_GetPlcAnswer(protocolType, code, data);
}

int TargetPcModel::Setup(CVisuDoc* doc)
{
    m_doc = doc;
    svPC base;
    if (CDaoUserRecordset* set = doc ? doc->recordset(TabPc) : nullptr)
        set->Read(0, &base);
    // Type and state are forced after the read, so they hold even when there is no document or the
    // default row cannot be read.
    base.PcType = PcTypeArray;
    base.State = StateArray;
    for (svPC& pc : records)
        pc = base;
    return 0;
}

void TargetPcModel::Init(int protocol, int kind, bool ack)
{
    protocolType = protocol;
    stationKind = kind;
    ackShown = ack;
}

void TargetPcModel::LoadDefaults()
{
    // The text is the question first and the answer afterwards: protocol 130 with kind 2 sends
    // "130|2" and expects a proposed address in the same string.
    for (QString& text : texts)
        text = QStringLiteral("%1|%2").arg(protocolType).arg(stationKind);
    // The support query has the same code as the acknowledge proposal, so this call also serves
    // texts[Ack]. That is why the loop below stops before Ack.
    supported = ask(CodeSupported, &texts[Ack]) == 1;
    if (!supported) {
        for (QString& text : texts)
            text = loadText(TextNotSupported);
        return;
    }
    for (int entry = Keyboard; entry < Ack; ++entry)
        ask(ProposalCodes[entry], &texts[entry]);
}

void TargetPcModel::Reset()
{
    for (svPC& pc : records)
        pc.Adr_Type = pc.Adr_Base = pc.Adr_Offs = pc.Adr_Frmt = pc.Adr_Bit = pc.Adr_Trig_Bit = pc.Adr_Ext1 =
            pc.Adr_Ext2 = 0;
    LoadDefaults();
}

bool TargetPcModel::parse(svPC& pc, const QString& text)
{
    // Comment carries the address text to the plug-in, which answers in the address fields of the
    // same record; nonzero means it was understood.
    pc.Comment = text;
    return ask(CodeParse, &pc) != 0;
}

QString TargetPcModel::FaultFromLed(const QString& ledText)
{
    svPC& fault = records[Fault];
    if (!parse(fault, ledText))
        return QStringLiteral("???");
    // The LED array has 80 bits, which is 5 words of 16, so the fault array begins right behind
    // it: offset 10 becomes 15. One protocol needs its base moved by the same amount.
    fault.Adr_Offs += 5;
    if (protocolType == ProtocolBaseIsOffset)
        fault.Adr_Base += 5;
    // Formatting leaves the new address text in Comment. It is copied out and parsed again so that
    // the record's address fields agree with the text returned.
    ask(CodeFormat, &fault);
    const QString formatted = fault.Comment;
    if (!parse(fault, formatted))
        return QStringLiteral("???");
    return formatted;
}

QStringList TargetPcModel::LengthChoices(Entry entry, int* selected) const
{
    QStringList list;
    *selected = -1;
    switch (entry) {
    case Keyboard:
        list = {QStringLiteral("0"), QStringLiteral("16"), QStringLiteral("32"), QStringLiteral("48"),
                QStringLiteral("64")};
        *selected = 4;
        break;
    case Led:
        list = {QStringLiteral("80")};
        *selected = 0;
        break;
    case MsgReg:
        list = {QStringLiteral("160")};
        *selected = 0;
        break;
    case Fault: {
        CDeviceDll* device = m_doc ? m_doc->currentDevice() : nullptr;
        // Without a device both limits are 0, which gives the single choice "0" and no selection.
        // With limits 16 and 256 the list runs in steps of 16 and 240 is selected at index 14.
        const int low = device ? device->GetDescInt732() : 0;
        const int high = device ? device->GetDescInt728() : 0;
        for (int length = low; length <= high && list.size() < 4096; length += 16) {
            if (length == 240)
                *selected = int(list.size());
            list.append(QString::number(length));
        }
        break;
    }
    default:
        break;
    }
    return list;
}

int TargetPcModel::Check(const QString (&shown)[EntryCount], const int (&lengths)[EntryCount])
{
    // An unsupported protocol has no addresses to check, so the page is accepted; StoreAddress
    // later answers -1 for it.
    if (!supported)
        return 0;
    // Entry, its text control and the control a parse failure focuses.
    struct Step {
        Entry entry;
        int focus;
    };
    const Step steps[] = {{Keyboard, 1816}, {Led, 1817}, {Fault, 1817}, {MsgReg, 1823}, {Ack, 1825}};
    CDeviceDll* device = m_doc ? m_doc->currentDevice() : nullptr;
    for (const Step& step : steps) {
        if (step.entry == Ack && !ackShown)
            continue;
        svPC& pc = records[step.entry];
        if (!parse(pc, shown[step.entry])) {
            plainMessage(TextBadAddress);
            return step.focus;
        }
        // Text and length are taken over entry by entry, so a failure further on leaves the
        // earlier entries already updated.
        texts[step.entry] = shown[step.entry];
        pc.Length = qint16(lengths[step.entry]);
        if (step.entry == Fault && device
            && (lengths[Fault] < device->GetDescInt732() || lengths[Fault] > device->GetDescInt728())) {
            plainMessage(TextBadLength);
            return LengthIds[Fault];
        }
    }
    const int code = g_PcCheckFields(&records[Keyboard], &records[Led], &records[Fault], &records[MsgReg],
                                     ackShown ? &records[Ack] : nullptr, protocolType);
    if (code == 0)
        return 0;
    // The two digits name the colliding entries counted from 1, hence the -1 on the caption index:
    // 24 means LED and message registers.
    int first = code / 10, second = code % 10;
    if (code == 99 || first < 1 || first > 5 || second < 1 || second > 5 || first == second) {
        // Not a pair: the LED and fault arrays are the ones that do not fit.
        first = 2;
        second = 3;
    }
    const int low = qMin(first, second), high = qMax(first, second);
    DisplayUserMessage(TextOverlap, CaptionError, MessageBox::IconError, loadText(Captions[low - 1]),
                       loadText(Captions[high - 1]));
    // The focus: the lower array's address, the message registers for 3-4 and 4-5.
    if (low == 1)
        return 1816;
    if (low == 2)
        return 1817;
    return low == 3 && high == 5 ? 1825 : 1823;
}

int TargetPcModel::StoreAddress(svSTATION& station, const QString& driverName, qint32 driverId)
{
    if (!m_doc || !m_doc->GetDatabase())
        return -1;
    CPlcDriverDll* binding = CPlcDriverList::FindPlcDriver(protocolType);
    const int pageIndex = binding ? binding->GetPageIndex(protocolType) : -1;
    sVpcTemp context;
    context.stationNo = station.StationNo;
    context.stationName = station.Name;
    context.bitIndex = -1;
    context.document = m_doc;
    // Driver and station go into all five records, also into an acknowledge record that is not
    // stored below.
    for (svPC& pc : records) {
        pc.DriverInfo = driverName;
        pc.DriverID = driverId;
        pc.StationID = station.ID;
    }
    dao::Transaction tx(*m_doc->GetDatabase());
    int result = supported ? 0 : -1;
    CDaoUserRecordset* pcs = m_doc->recordset(TabPc);
    // An unsupported protocol skips the PCs, but the station record is still written and the
    // result stays -1.
    for (int entry = Keyboard; supported && entry < EntryCount; ++entry) {
        if (entry == Ack && !ackShown)
            continue;
        svPC& pc = records[entry];
        // The cut to 31 characters falls on the end of the station name, so the prefix that tells
        // the arrays apart stays.
        pc.Name = (loadText(NamePrefix[entry]) + station.Name).left(31);
        pc.CommonID = m_doc->GetNewMasterID();
        g_ActProtocolType = protocolType;
        if (binding)
            binding->GetStationText(pageIndex, &pc, &context, &pc.PcInfo);
        // The station's reference to this PC counts as one use.
        pc.UseCount = qint16(pc.UseCount + 1);
        if (pc.CommonID <= 0 || !pcs || pcs->Write(pc.CommonID, &pc) != 0) {
            result = -1;
            break;
        }
        // The id enters the station only once its PC is written, and the station is written after
        // the loop so that its row carries the ids.
        stationAreaId(station, Objects[entry]) = pc.CommonID;
    }
    CDaoUserRecordset stations(VSTATION_Def, m_doc->GetDatabase());
    if (stations.Write(station.ID, &station) != 0)
        result = -1;
    tx.commit();
    return result;
}

int UpdateWindowRecord(int windowNumber, CVisuDoc* doc)
{
    CDeviceDll* device = doc ? doc->currentDevice() : nullptr;
    if (windowNumber < 0 || windowNumber > 15 || !device)
        return -1;
    QRect rect;
    if (device->GetWindowRect(&rect, windowNumber) == 0)
        return 1;
    CDaoUserRecordset* set = doc->recordset(TabWindow);
    if (!set)
        return -1;
    svWINDOW window;
    if (set->Read(windowNumber, &window) != 0) {
        // A missing record is built from that of window 0. If window 0 itself is missing there is
        // nothing to build from, and the result is -1.
        if (set->Read(0, &window) != 0)
            return -1;
        // A text "A,B," splits into three parts, so windows 0 and 1 have names and window 2 fails.
        const QStringList items = loadText(TextWindowNames).split(u',');
        // Every item ends with a comma: the part after the last one is not an item.
        if (windowNumber >= items.size() - 1)
            return -1;
        QString name = items[windowNumber].trimmed();
        MakeNameUnique(*set, name);
        window.Name = name;
        window.Comment = name;
        window.CommonID = windowNumber;
        window.FgColor = WindowFg[windowNumber];
        window.BgColor = WindowBg[windowNumber];
        window.Prio = WindowPrio[windowNumber];
    }
    // The position is overwritten for new and existing records alike. QRect::right() and bottom()
    // are inclusive edges, so a window at 0 that is 320 wide gets Right 319; a Top of 100 gives
    // AltTop 132.
    window.Left = qint16(rect.left());
    window.Top = qint16(rect.top());
    window.Right = qint16(rect.right());
    window.Bottom = qint16(rect.bottom());
    window.AltLeft = window.Left;
    window.AltTop = qint16(window.Top + 32);
    return set->Write(windowNumber == 0 ? -1 : windowNumber, &window) == 0 ? 0 : -1;
}
