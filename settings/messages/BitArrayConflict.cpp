/*
 * Decides whether another message already claims a bit. Each candidate with the same index is
 * followed from its PLC connection to the station row, and the station names are compared. Both
 * public functions rely on the same row count, which accepts a station only when its ID is unique.
 */
#include "BitArrayConflict.h"

#include "CDaoUserRecordset.h"
#include "CVisuDoc.h"
#include "Filter.h"
#include "SchemaMessages.h"
#include "SchemaStations.h"

namespace {

// The rows of the station with that [ID]: exactly one gives its name.
int stationRows(CVisuDoc* doc, qint32 stationId, QString* name)
{
    CDaoUserRecordset stations(VSTATION_Def, doc->GetDatabase());
    stations.SetDisplayMode(0);
    svSTATION row;
    int count = 0;
    for (int rc = stations.Find(dao::Filter::equals(u"[ID]", stationId), &row); rc == 0; rc = stations.FindNext(&row)) {
        // The first row fills the name even if more rows follow, so callers must check the count
        // before using it.
        if (++count == 1 && name)
            *name = row.Name;
    }
    return count;
}

}  // namespace

QString StationNameOfPc(CVisuDoc* doc, qint32 pcId)
{
    CDaoUserRecordset* pcs = doc && pcId > 0 ? doc->recordset(TabPc) : nullptr;
    svPC pc;
    QString name;
    // The count test runs after name may have been filled; with duplicate station rows the name is
    // discarded and an empty string returned.
    if (pcs && pcs->Read(pcId, &pc) == 0 && stationRows(doc, pc.StationID, &name) == 1)
        return name;
    return QString();
}

bool FindBitArrayConflict(CVisuDoc* doc, const TableDefinition& table, qint32 editedId, int bitIndex,
                          const QString& stationName, int maxStations, QString* conflictName)
{
    if (bitIndex == -1 || !doc || !doc->GetDatabase())
        return false;
    CDaoUserRecordset messages(table, doc->GetDatabase());
    messages.SetDisplayMode(0);
    CDaoUserRecordset* pcs = doc->recordset(TabPc);
    svERRORMSG other;
    const dao::Filter filter =
        dao::Filter::where(u"[CommonID]", dao::Compare::Greater, 0) && dao::Filter::equals(u"[BitOffset]", bitIndex);
    for (int rc = messages.Find(filter, &other); rc == 0; rc = messages.FindNext(&other)) {
        // An editedId of 0 skips nothing, so a message not yet stored is compared with every
        // match.
        if (editedId != 0 && other.CommonID == editedId)
            continue;
        // Conflict is the default, and only a complete, readable chain to a different station
        // clears it.
        bool conflict = true;
        svPC pc;
        if (other.PVID >= 1 && pcs && pcs->Read(other.PVID, &pc) == 0) {
            QString otherStation;
            // The count must come first because it fills otherStation. "Line1" against "LINE1"
            // conflicts; "Line1" against "Line2" does not with maxStations 4, but does with 1.
            conflict = !(stationRows(doc, pc.StationID, &otherStation) == 1
                         && otherStation.compare(stationName, Qt::CaseInsensitive) != 0 && maxStations > 1);
        }
        if (conflict) {
            if (conflictName)
                *conflictName = other.Name;
            return true;
        }
    }
    return false;
}
