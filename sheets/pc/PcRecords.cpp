/*
 * Finds, counts and reads the stations of a driver, and maps PC records to the station arrays and
 * symbol fields they belong to. Each station search opens its own recordset on the document's
 * database, so the functions share no state and need no order of calls. Array kinds count from 1
 * throughout, and 0 means that there is no kind or no text.
 */
#include "PcRecords.h"

#include "CDaoUserRecordset.h"
#include "CVisuDoc.h"
#include "DriverRecordModel.h"
#include "Filter.h"

namespace pcrecords {

namespace {

// Indexed by kind - 1, so the order is part of the meaning: kind 5 reads entry 4 and gets 51807
// here and 51808 from PrefixTexts. Both tables must keep the same kind order.
constexpr unsigned CaptionTexts[ArrayKindCount] = {51586, 51587, 51588, 51590, 51807, 51591, 51592,
                                                   51593, 51594, 51595, 8,     51596, 51597, 51598,
                                                   51599, 51600, 51601, 51602, 51781};
constexpr unsigned PrefixTexts[ArrayKindCount] = {30, 31, 32, 33, 51808, 34, 35, 16, 17, 18,
                                                  9,  19, 20, 21, 22,    23, 24, 25, 51782};

}  // namespace

unsigned arrayCaptionText(int kind)
{
    return kind >= 1 && kind <= ArrayKindCount ? CaptionTexts[kind - 1] : 0;
}

unsigned arrayPrefixText(int kind)
{
    return kind >= 1 && kind <= ArrayKindCount ? PrefixTexts[kind - 1] : 0;
}

bool findStation(CVisuDoc* doc, qint32 driverId, qint32 stationId, svSTATION* station)
{
    // A driver id must be positive, while a station id is only refused when it is 0, so negative
    // station ids are searched for.
    if (!doc || !doc->GetDatabase() || driverId <= 0 || stationId == 0)
        return false;
    CDaoUserRecordset set(VSTATION_Def, doc->GetDatabase());
    svSTATION row;
    // Find gives 0 for a hit. The row goes to a local first, so the caller's station stays
    // untouched when nothing matches.
    if (set.Find(dao::Filter::equals(u"[ParentID]", driverId) && dao::Filter::equals(u"[ID]", stationId), &row) != 0)
        return false;
    if (station)
        *station = row;
    return true;
}

bool firstStation(CVisuDoc* doc, qint32 parentId, svSTATION* station, bool skipNegative)
{
    if (!doc || !doc->GetDatabase() || parentId <= 0)
        return false;
    CDaoUserRecordset set(VSTATION_Def, doc->GetDatabase());
    svSTATION row;
    for (int rc = set.Find(dao::Filter::equals(u"[ParentID]", parentId), &row); rc == 0; rc = set.FindNext(&row)) {
        if (skipNegative && row.StationNo < 0)
            continue;
        if (station)
            *station = row;
        return true;
    }
    return false;
}

int stationCount(CVisuDoc* doc, qint32 parentId)
{
    if (!doc || !doc->GetDatabase() || parentId <= 0)
        return 0;
    CDaoUserRecordset set(VSTATION_Def, doc->GetDatabase());
    svSTATION row;
    int count = 0;
    for (int rc = set.Find(dao::Filter::equals(u"[ParentID]", parentId), &row); rc == 0; rc = set.FindNext(&row))
        ++count;
    return count;
}

int GetArrayKindOfPc(const svPC& pc, CVisuDoc* doc)
{
    // A CommonID of 0 would equal an array field of the station that holds 0, so such a PC is
    // refused before the comparison.
    if (pc.PcType != ModeArray16 || pc.CommonID == 0)
        return 0;
    svSTATION station;
    if (!findStation(doc, pc.DriverID, pc.StationID, &station))
        return 0;
    // The lowest kind wins if several fields of the station hold the same id.
    for (int kind = 1; kind <= ArrayKindCount; ++kind)
        if (stationAreaId(station, kind) == pc.CommonID)
            return kind;
    return 0;
}

int GetDataTypeLength(int dataType)
{
    switch (dataType) {
    case 1:
    case 2:
        return 2;
    case 3:
    case 4:
    case 11:
        return 4;
    case 12:
        return 8;
    default:
        return 0;
    }
}

QString* symbolField(svPC& pc, int index)
{
    // Callers address these fields by position, so the order must stay. The pointers lead into pc
    // itself: writing through one changes the record, and it is valid only as long as pc is.
    QString* const fields[8] = {&pc.Symbol_Type, &pc.Symbol_Base, &pc.Symbol_Offs,      &pc.Symbol_Frmt,
                                &pc.Symbol_Bit,  &pc.Symbol_Trig_Bit, &pc.Symbol_Ext1, &pc.Symbol_Ext2};
    return index >= 0 && index < 8 ? fields[index] : nullptr;
}

}  // namespace pcrecords
