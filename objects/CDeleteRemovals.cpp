// The removals that several kinds share: functions, variable lists, multiplex rows,
// scalings, soft keys, trend curves, page texts and dynamic fields. Each answers 0 when
// done or when there was nothing to remove, 1 where its owner needs to know that the row
// was missing, and kFailed when the database refused.
#include "CDelete.h"
#include "DeleteRows.h"

#include "Database.h"
#include "FunctionParameterIds.h"
#include "ProjectSchema.h"

#include <algorithm>

using objects::referencedId;
using objects::rowsOf;

namespace {

constexpr int kMibList = 130;
constexpr int kFunct = 131;
constexpr int kMultiplexTable = 132;
constexpr int kCondition = 133;
constexpr int kScal = 135;
constexpr int kSoftKey = 136;
constexpr int kStaPag = 138;
constexpr int kField = 141;
constexpr int kDdib = 144;
constexpr int kHCurve = 145;

}  // namespace

int CDelete::DeleteFunctions(long id)
{
    if (id <= 0)
        return 0;
    std::vector<svFUNCT> rows;
    if (!rowsOf(set(kFunct), id, rows))
        return kFailed;
    for (const svFUNCT& row : rows) {
        // Every "X123;" item names an object; K items are constants. An item gives back what
        // the function page's store and the recount count for it.
        for (const QString& item : row.FktParameter.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (const int kind = CountedParameterKind(item.at(0)))
                release(kind, referencedId(item));
        }
    }
    return removeRows(kFunct, id);
}

int CDelete::DeleteMibList(long id)
{
    if (id <= 0)
        return 0;
    std::vector<svMibList> rows;
    if (!rowsOf(set(kMibList), id, rows))
        return kFailed;
    for (const svMibList& row : rows)
        release(row.MibType, row.MibID);
    return removeRows(kMibList, id);
}

int CDelete::DeleteMultiplex(long id)
{
    if (id <= 0)
        return 1;
    CDaoUserRecordset* rows = set(kMultiplexTable);
    if (!rows)
        return kFailed;
    svMULTIPLEX row;
    const int rc = rows->Read(id, &row);
    if (rc == 1)
        return 1;
    if (rc != 0)
        return kFailed;
    release(row.MibType, row.MibID);
    if (row.State == 1) {
        release('N', row.MuxTabID);
    } else if (DeleteMibList(row.MuxTabID) < 0) {
        return kFailed;
    }
    return removeRows(kMultiplexTable, id);
}

int CDelete::DeleteScaling(long id, int index)
{
    if (id <= 0)
        return 0;
    CDaoUserRecordset* scal = set(kScal);
    std::vector<svSCAL> rows;
    if (!rowsOf(scal, id, rows))
        return kFailed;
    auto releaseLimits = [this](const svSCAL& row) {
        release(row.ScalOplType, referencedId(row.ScalOpl));
        release(row.ScalUplType, referencedId(row.ScalUpl));
    };
    if (index >= 0) {
        for (const svSCAL& row : rows) {
            if (row.ScalID == index) {
                releaseLimits(row);
                return scal->Del(id, row.ID, m_hardDelete) < 0 ? kFailed : 0;
            }
        }
        // No row of that index: the whole group goes, releasing nothing.
        return removeRows(kScal, id);
    }
    for (const svSCAL& row : rows)
        releaseLimits(row);
    return removeRows(kScal, id);
}

int CDelete::DeleteSoftKeys(long id)
{
    if (id <= 0)
        return 0;
    std::vector<svSOFTKEY> rows;
    if (!rowsOf(set(kSoftKey), id, rows))
        return kFailed;
    for (const svSOFTKEY& row : rows) {
        if (DeleteFunctions(row.FktID) < 0)
            return kFailed;
    }
    return removeRows(kSoftKey, id);
}

int CDelete::DeleteTrendCurves(long id)
{
    if (id <= 0)
        return 0;
    std::vector<svHCURVE> rows;
    if (!rowsOf(set(kHCurve), id, rows))
        return kFailed;
    for (const svHCURVE& row : rows) {
        release('C', row.CurveID);
        if (DeleteMultiplex(row.MultiplexID) < 0)
            return kFailed;
    }
    return removeRows(kHCurve, id);
}

int CDelete::DeletePageTexts(long id)
{
    if (id <= 0)
        return 0;
    CDaoUserRecordset* index = set('i');
    if (!index)
        return kFailed;
    svIDTAB row;
    const int rc = index->Read(id, &row);
    if (rc == 1)
        return 1;
    if (rc != 0)
        return kFailed;
    for (int slot = 0; slot < 32; ++slot) {
        if (row.id(slot) >= 1 && removeRows(kStaPag, row.id(slot)) < 0)
            return kFailed;
    }
    return removeRows('i', id);
}

int CDelete::DeleteDynamicFields(long groupId, long singleId, std::vector<long>* conditionGroups)
{
    if (singleId < 0)
        return 1;
    CDaoUserRecordset* fields = set(kDdib);
    if (!fields)
        return kFailed;
    std::vector<svDDIB> rows;
    if (singleId > 0) {
        svDDIB row;
        const int rc = fields->Read_ID(singleId, &row);
        if (rc == 1)
            return 1;
        if (rc != 0)
            return kFailed;
        rows.push_back(row);
    } else {
        if (groupId <= 0)
            return 0;
        if (!rowsOf(fields, groupId, rows))
            return kFailed;
    }
    for (const svDDIB& row : rows) {
        if (DeleteDynamicFieldParts(row.FktID, row.FieldID, row.MultiplexID) < 0)
            return kFailed;
        if (conditionGroups) {
            conditionGroups->push_back(row.DarkID);
            conditionGroups->push_back(row.ConditionID);
        }
    }
    if (singleId > 0)
        return fields->Del(rows.front().ParentID, singleId, m_hardDelete) < 0 ? kFailed : 0;
    return removeRows(kDdib, groupId);
}

int CDelete::DeleteDynamicFieldParts(long functionId, long fieldId, long multiplexId)
{
    // Colour, dark and condition sets may be shared between fields and stay (their uses:
    // ReleaseConditionGroups).
    if (DeleteFunctions(functionId) < 0 || DeleteField(fieldId, multiplexId <= 0) < 0
        || DeleteMultiplex(multiplexId) < 0)
        return kFailed;
    return 0;
}

int CDelete::DeleteField(long id, bool variableCounted)
{
    if (id <= 0)
        return 1;
    CDaoUserRecordset* fields = set(kField);
    if (!fields)
        return kFailed;
    svFIELD row;
    const int rc = fields->Read(id, &row);
    if (rc == 1)
        return 1;
    if (rc != 0)
        return kFailed;
    // A multiplexed item's [MibID] was never counted: its multiplex releases the variables.
    if (variableCounted)
        release(row.MibType, row.MibID);
    release('P', row.HelpID);
    switch (row.Display) {
    // 14 names a text list as 7 and 15 do; its copy counted a use, so its delete releases one.
    case 7: case 14: case 15: release('T', row.SymLstID); break;
    case 8: case 11: case 16: release('G', row.SymLstID); break;
    case 9: release('B', row.SymLstID); break;
    case 10: release('H', row.SymLstID); break;
    case 12: release('p', row.SymLstID); break;
    default: break;
    }
    return removeRows(kField, id);
}

int CDelete::ReleaseConditionGroups(const std::vector<long>& groups)
{
    if (std::none_of(groups.begin(), groups.end(), [](long group) { return group > 0; }))
        return 0;
    dao::Database* db = m_doc->GetProjectDatabase();
    if (!db)
        return kFailed;
    if (!db->tableExists(VCONDITION_Def.tableName()))
        return 0;
    CDaoUserRecordset* conditions = set(kCondition);
    if (!conditions)
        return kFailed;
    std::vector<svCondition> rows;
    for (const long group : groups) {
        if (group <= 0)
            continue;
        if (!rowsOf(conditions, group, rows))
            return kFailed;
        // As the consistency update counts them: the tested variable and each operand not
        // a constant, by the number after its letter, analog and digital variables only.
        const auto operand = [this](int type, long id) {
            if (type == 'A' || type == 'D')
                release(type, id);
        };
        for (const svCondition& row : rows) {
            operand(row.MibType, row.MibID);
            if (row.MibType1 != 'K')
                operand(row.MibType1, referencedId(row.Mib1.toString()));
            if (row.MibType2 != 'K')
                operand(row.MibType2, referencedId(row.Mib2.toString()));
        }
    }
    return 0;
}
