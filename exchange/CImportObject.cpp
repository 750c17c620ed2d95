// Copying one object of the source into the target, with every reference rewritten.
#include "CImport.h"
#include "ImportRows.h"

#include "CDAOColorSet.h"
#include "CDAOConditionSet.h"
#include "CDaoUserRecordset.h"
#include "CaseBlindLookup.h"
#include "FunctionParameterIds.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "OutText.h"
#include "PathConfinement.h"
#include "PathJoin.h"
#include "ProgressSink.h"
#include "UserMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <vector>

using transfer::withNamedRow;

namespace {

constexpr unsigned TextCopyFailed = 51475;
constexpr unsigned TextSkipped = 62853;

// All rows of an owner; false on a read error.
template <class Row>
bool rowsOf(CDaoUserRecordset* set, long owner, std::vector<Row>& rows, bool all = true)
{
    // Collecting the rows before working on them matters to the callers: a nested copy of the same
    // code reads through the same recordset and would move its position. An owner without rows
    // gives true and an empty vector, and each caller decides what that means.
    rows.clear();
    Row row;
    int rc = set->Read(owner, &row);
    while (rc == 0) {
        rows.push_back(row);
        if (!all)
            return true;
        rc = set->Read(-1, &row);
    }
    return rc == 1;
}

// Tells which kind of object a field's SymLstID names, judged by its Display value. Display 14
// gives 'T', so the id is copied as a 'T' object; 0 means the id is no reference and stays as it
// is.
int symbolListCode(int display)
{
    switch (display) {
    case 7: case 14: case 15: return 'T';
    case 9: return 'B';
    case 10: return 'H';
    case 12: return 'p';
    case 13: return 'D';
    case 8: case 11: case 16: return 'G';
    default: return 0;
    }
}

// The nineteen areas a station names, each one of its PLC connections.
constexpr qint32 svSTATION::*StationAreas[] = {
    &svSTATION::FaultBitArrayPCID,   &svSTATION::AckBitArrayPCID,       &svSTATION::OperationBitArrayPCID,
    &svSTATION::CurveBitArrayPCID,   &svSTATION::CurveBitAckArrayPCID,  &svSTATION::TrigBitArrayPCID,
    &svSTATION::TrigBitAckArrayPCID, &svSTATION::DemandBitArrayPCID,    &svSTATION::DemandBitAckArrayPCID,
    &svSTATION::FuncKeyBitArrayPCID, &svSTATION::LedBitArrayPCID,       &svSTATION::MsgRegArrayPCID,
    &svSTATION::ReadyBitPCID,        &svSTATION::SndMaPCID,             &svSTATION::MailPCID,
    &svSTATION::BlockBitPCID,        &svSTATION::SlaveBitArrayPCID,     &svSTATION::SlaveRegArrayPCID,
    &svSTATION::KeyboardArrayPCID};

}  // namespace

// Returns 0 so that callers can leave with it directly; the failure itself is kept in m_error.
// Only the first call sets m_failedObject, so the innermost object is the one named while its
// owners fail in turn. Without a name, code 'A' and id 12 give "A12", and code 131 gives "131:12".
qint32 CImport::fail(int code, long id)
{
    if (m_error >= 0 && m_failedObject.isEmpty()) {
        const QString name = GetKindName(code, id);
        m_failedObject = name.isEmpty() ? (code < 128 ? QStringLiteral("%1%2").arg(QChar(code)).arg(id)
                                                      : QStringLiteral("%1:%2").arg(code).arg(id))
                                        : name;
    }
    m_error = -1;
    return 0;
}

// The text is one leading character followed by an id. "A57" has 57 looked up, and if that object
// becomes 903 the text turns into "A903". The kind comes from code, not from the leading
// character. A dropped reference leaves "A0". With 'K' or a blank the text holds no reference and
// is not touched.
qint32 CImport::remapText(int code, QString& text)
{
    if (code == 'K' || code == ' ' || text.isEmpty())
        return 0;
    const qint32 id = ImportObject(code, text.mid(1).toLong(), 0, 0);
    text = text.left(1) + QString::number(id);
    return id;
}

// Each id handed to the callback runs through ImportObject, so a function's parameters can bring
// further objects into the target.
QString CImport::rewriteFunctions(const QString& parameters)
{
    return RewriteParameterIds(parameters, [this](QChar letter, qint32 id) {
        return ImportObject(letter.unicode() & 0xFF, id, 0, 0);
    });
}

// The gate every reference passes, and the recursion's entry point, since runProcedure calls back
// here for what an object names. The result is the id in the target, or 0 for no reference; only
// m_error tells a failure from a dropped reference. A positive newId is the key chosen by the
// caller for a dependent row, a negative one asks for a fresh key, and 0 suits kinds that find
// their own key.
qint32 CImport::ImportObject(int code, long id, long newId, int axis)
{
    // After the first failure the whole recursion runs out without reading or writing more.
    if (m_error < 0)
        return 0;
    // These two codes mark a value that is no reference, so it goes back unchanged.
    if (code == ' ' || code == 'K')
        return qint32(id);
    if (id < 1)
        return 0;
    if (!targetSet(code))
        return 0;
    int entryIndex = -1;
    // Texts of code 't' are not looked up in the list, so each request makes a copy of its own and
    // no entry is updated.
    if (code != 't') {
        const long mapped = FindMappedId(code, id);
        // A scale's owner is named once per axis, and each axis is a row of its own: the
        // owner already copied says nothing of the axis asked for now.
        if (mapped > 0 && code != 135)
            return qint32(mapped);
        if (mapped < 0)
            return 0;  // not listed: the reference is dropped
        // Taken into a local at once, because nested calls run the same lookup and m_currentEntry
        // is shared by all of them.
        entryIndex = m_list->GetSize() > 0 ? m_currentEntry : -1;
    }
    // State is overwritten before its bit 2 is tested below. The calls from runProcedure pass axis
    // 0 for 'U', which clears that bit.
    if (code == 'U' && entryIndex >= 0)
        entry(entryIndex)->State = qint16(axis);
    // Both settings are members, so they are set afresh for each object; otherwise the choice made
    // for the previous one would carry over.
    m_nameCheckMode = 1;
    m_copyPrefix = false;
    if (entryIndex >= 0 && (entry(entryIndex)->State & 2)) {
        m_nameCheckMode = 0;
        m_copyPrefix = true;
    }
    if (newId < 0) {
        newId = m_doc->GetNewMasterID();
        if (newId <= 0)
            return fail(code, id);
    }
    // Procedures that write rows set this after their nested calls, so it ends as the ID of the
    // last row of their own group.
    m_lastRow = 0;
    const qint32 result = runProcedure(code, id, newId, axis, entryIndex);
    if (m_error < 0)
        return 0;
    // Recording the result lets a later reference to the same object find it instead of copying it
    // again.
    if (entryIndex >= 0 && result > 0) {
        entry(entryIndex)->ParentID = result;
        entry(entryIndex)->ID = m_lastRow;
    }
    return result;
}

template <class Row, class Remap>
qint32 CImport::importMain(int code, long id, int entryIndex, Remap remap)
{
    // The common path for objects with a name: read the source row, settle name and key, enter the
    // key in the list, rewrite the references through remap, then write. The key has to exist
    // before remap runs, because dependents are stored under it.
    CDaoUserRecordset* source = sourceSet(code);
    CDaoUserRecordset* target = targetSet(code);
    Row row;
    if (!source || !target || source->Read(id, &row) != 0)
        return fail(code, id);
    QString name = row.Name;
    // PrepareNewRecord takes the name by reference and may change it, while the message about a
    // skipped object shows the name used in the source.
    const QString sourceName = name;
    const qint32 newId = PrepareNewRecord(code, id, name);
    if (newId < 0)
        return fail(code, id);
    if (newId == 0) {
        // Never a row under key 0: the object stays out, the user is told.
        outtext(formatMessage(loadText(TextSkipped), {sourceName}), 1, 2);
        return 0;
    }
    row.Name = name;
    // This has to come before remap: a page whose HelpID names the page itself would otherwise be
    // copied again and again without end.
    if (entryIndex >= 0)
        entry(entryIndex)->ParentID = newId;  // a reference back to it finds it now
    // Compiled only for row types that have a Group1 column.
    if constexpr (requires { row.Group1; })
        RenameGroupMember(row.Group1);
    row.CommonID = newId;
    remap(row, newId);
    // The failing reference has already recorded the error, so the row is given up before it is
    // written.
    if (m_error < 0)
        return 0;
    if (target->Write(newId, &row) != 0)
        return fail(code, id);
    return newId;
}

qint32 CImport::mapStationArea(long id)
{
    // A connection that is one of its station's areas (a fault or operation bit array, ...)
    // belongs to the station, which is mapped onto the target's, not copied: it becomes the
    // same area of the station it was mapped to. Where that station lacks the area, the
    // connection is copied as any other.
    CDaoUserRecordset* pcs = sourceSet('U');
    CDaoUserRecordset* sourceStations = sourceSet(146);
    CDaoUserRecordset* targetStations = targetSet(146);
    svPC pc;
    svSTATION station;
    // Every 0 returned from here on tells the caller to copy the connection in the ordinary way.
    if (!pcs || !sourceStations || !targetStations || pcs->Read(id, &pc) != 0 || pc.StationID <= 0 ||
        sourceStations->Read_ID(pc.StationID, &station) != 0)
        return 0;
    const auto area = std::find_if(std::begin(StationAreas), std::end(StationAreas),
                                   [&](qint32 svSTATION::*column) { return station.*column == id; });
    if (area == std::end(StationAreas))
        return 0;
    const long mapped = FindMappedId(146, pc.StationID);
    svSTATION partner;
    if (mapped <= 0 || targetStations->Read_ID(mapped, &partner) != 0)
        return 0;
    // area points to an element of StationAreas, which is itself a member pointer, hence the two
    // stars. If connection 57 is the source station's AckBitArrayPCID and the partner's
    // AckBitArrayPCID is 210, the result is 210. A column holding 0 leads to the ordinary copy.
    return partner.**area;
}

// Chooses by code how an object is copied. Kinds with a name go through importMain, which finds
// their key; the rows that belong to an owner are stored under hint, the key their owner passed
// down. entryIndex is the object's place in the transfer list, or -1 if it has none.
qint32 CImport::runProcedure(int code, long id, long hint, int axis, int entryIndex)
{
    // The third argument is the key for a dependent: the owner's own key where one group of that
    // kind belongs to it, or -1 where a group needs a key to itself.
    auto in = [&](int c, long i, long h = 0, int a = 0) { return ImportObject(c, i, h, a); };
    switch (code) {
    case 'A':
        return importMain<svAMIB>(code, id, entryIndex, [&](svAMIB& r, qint32 own) {
            r.PVID = in('U', r.PVID, own);
            r.MultiplexID = in(132, r.MultiplexID, own);
            r.FktID = in(131, r.FktID, own);
            // The type column decides what the text is: with 'K' or a blank it is a plain value
            // and stays, otherwise it carries an object id.
            remapText(r.OplType, r.Oplaus);
            remapText(r.UplType, r.Uplaus);
        });
    case 'D':
        return importMain<svDMIB>(code, id, entryIndex, [&](svDMIB& r, qint32 own) {
            r.PVID = in('U', r.PVID, own);
            r.MultiplexID = in(132, r.MultiplexID, own);
            r.FktID = in(131, r.FktID, own);
            r.Text_0ID = in('d', r.Text_0ID);
            r.Text_1ID = in('d', r.Text_1ID);
        });
    case 'S':
        return importMain<svSMIB>(code, id, entryIndex, [&](svSMIB& r, qint32 own) {
            r.PVID = in('U', r.PVID, own);
            r.MultiplexID = in(132, r.MultiplexID, own);
            r.FktID = in(131, r.FktID, own);
        });
    case 'C':
        return importMain<svCURVE>(code, id, entryIndex, [&](svCURVE& r, qint32 own) {
            r.MibID1 = in('A', r.MibID1);
            r.MibID2 = in('A', r.MibID2);
            r.PV1ID = in('U', r.PV1ID, own);
            r.PV2ID = in('U', r.PV2ID, -1);
            r.PV1QID = in('U', r.PV1QID, -1);
            r.PV2QID = in('U', r.PV2QID, -1);
        });
    case 'H':
        return importMain<svHMIB>(code, id, entryIndex, [&](svHMIB& r, qint32 own) {
            remapText(r.TimeSliceType, r.TimeSlice);
            // All three scales are stored under the trend's key and differ only by axis 1, 2 or 3.
            // This relies on ImportObject not taking an earlier copy as the answer for code 135.
            r.X_ScalID = in(135, r.X_ScalID, own, 1);
            r.Y1_ScalID = in(135, r.Y1_ScalID, own, 2);
            r.Y2_ScalID = in(135, r.Y2_ScalID, own, 3);
            r.CurveID = in(145, r.CurveID, own);
            r.SetValueGraphicID = in(130, r.SetValueGraphicID, own);
        });
    case 'B':
        return importMain<svBMIB>(code, id, entryIndex, [&](svBMIB& r, qint32 own) { r.ScalID = in(135, r.ScalID, own, 0); });
    case 'p':
        return importMain<svPMIB>(code, id, entryIndex, [&](svPMIB& r, qint32 own) { r.ScalID = in(135, r.ScalID, own, 0); });
    case 'T':
        return importMain<svTMIB>(code, id, entryIndex, [&](svTMIB& r, qint32 own) {
            // Both columns get the key of the copied table; the source's DefID is not followed
            // separately.
            r.IndexID = r.DefID = in(142, r.IndexID, own);
        });
    case 'G':
        return importMain<svGMIB>(code, id, entryIndex, [&](svGMIB& r, qint32 own) {
            r.IndexID = r.DefID = in(143, r.IndexID, own);
        });
    case 'P': {
        // A page without a list entry, or with Index 0 in it, counts as merely referenced. Its row
        // is still written so that the reference has a target, but its contents are cut off, or
        // one help page would pull in everything it names in turn.
        const bool chosen = entryIndex >= 0 && entry(entryIndex)->Index != 0;
        return importMain<svFTAST>(code, id, entryIndex, [&](svFTAST& r, qint32 own) {
            if (!chosen) {
                // Reached only as a reference: an empty page.
                r.FktID = r.SoftKeyID = r.HeadlineID = r.HelpID = r.BPageID = r.DDIBID = 0;
                r.ColorID = r.StapagID = r.StagrafID = r.StalineID = r.DarkID = 0;
                return;
            }
            r.FktID = in(131, r.FktID, own);
            r.SoftKeyID = in(136, r.SoftKeyID, own);
            r.HeadlineID = in('h', r.HeadlineID, own);
            r.HelpID = in('P', r.HelpID, own);
            r.BPageID = in('P', r.BPageID, own);
            r.DDIBID = in(144, r.DDIBID, own);
            r.ColorID = in(134, r.ColorID, own);
            r.StapagID = in('i', r.StapagID, own);
            r.StagrafID = in(139, r.StagrafID, own);
            r.StalineID = in(140, r.StalineID, own);
            r.DarkID = in(133, r.DarkID, own);
        });
    }
    case 'R': {
        const qint32 stored = importMain<svRECIPE>(code, id, entryIndex, [&](svRECIPE& r, qint32 own) {
            r.FktID = in(131, r.FktID, own);
            r.MIBListID = in(130, r.MIBListID, own);
            r.RecipeListID = in(130, r.RecipeListID, own);
            r.DemandBitPCID = in('U', r.DemandBitPCID);
            r.AcknowledgeID = in('D', r.AcknowledgeID, own);
            r.RecipeNameID = in('S', r.RecipeNameID, own);
        });
        // A skipped recipe returns 0 and is not noted, so no tables follow for it.
        if (stored > 0)
            NoteCopiedRecipe(id, stored);
        return stored;
    }
    case 'E': case 'F':
        return importMain<svERRORMSG>(code, id, entryIndex, [&](svERRORMSG& r, qint32 own) {
            r.FktID = in(131, r.FktID, own);
            // Both kinds share the row layout but keep their texts in different tables: 'E' uses
            // 'e' and 'F' uses 's'.
            r.TextID = in(code == 'E' ? 'e' : 's', r.TextID, own);
            r.DDIBID = in(130, r.DDIBID, own);
            r.ColorID = in(134, r.ColorID, own);
            r.HelpID = in('P', r.HelpID, own);
            r.PVID = in('U', r.PVID, own);
        });
    case 'I':
        return importMain<svSYSTEMMSG>(code, id, entryIndex, [&](svSYSTEMMSG& r, qint32 own) {
            r.FktID = in(131, r.FktID, own);
            r.TextID = in('o', r.TextID, own);
            r.DDIBID = in(130, r.DDIBID, own);
            r.ColorID = in(134, r.ColorID, own);
            r.HelpID = in('P', r.HelpID, own);
        });
    case 'M':
        return importMain<svFASTKEY>(code, id, entryIndex, [&](svFASTKEY& r, qint32 own) {
            r.FktID = in(131, r.FktID, own);
            r.FKeyID = in('U', r.FKeyID, own);
            r.LedID = in('U', r.LedID, own);
            r.LedID2 = in('U', r.LedID2, own);
        });
    case 'Z':
        return importMain<svPRINTRECORD>(code, id, entryIndex, [&](svPRINTRECORD& r, qint32 own) {
            // BPageID names another 'Z' object here, unlike in a page, where the same column names
            // a page.
            r.BPageID = in('Z', r.BPageID, own);
            r.HeadPageID = in('P', r.HeadPageID);
            r.TabPageID = in('P', r.TabPageID);
            r.FeetPageID = in('P', r.FeetPageID);
            r.PagenumMibID = in('A', r.PagenumMibID);
            r.ProtoOnID = in('D', r.ProtoOnID);
            // CycleTime is an object id only when bit 0x10 of State is set. Otherwise it is a
            // plain number, and rewriting it would change the value.
            if (r.State & 0x10)
                r.CycleTime = in('A', r.CycleTime);
            r.ProtoTrgID = in('D', r.ProtoTrgID);
            r.ProtoDatID = in('D', r.ProtoDatID);
            r.ProtoPrID = in('D', r.ProtoPrID);
            r.ProtoDruckID = in('D', r.ProtoDruckID);
            r.ProtoDiskID = in('D', r.ProtoDiskID);
            r.FileNameID = in('S', r.FileNameID);
        });
    case 'U':
        // Tried before the copy, since an area the mapped station already has is used as it is and
        // no row is written.
        if (const qint32 area = mapStationArea(id); area > 0)
            return area;
        return importMain<svPC>(code, id, entryIndex, [&](svPC& r, qint32) {
            r.DriverID = in('V', r.DriverID);
            r.StationID = in(146, r.StationID);
        });
    case 'N':
        return importMain<svCOLLECTION>(code, id, entryIndex, [&](svCOLLECTION& r, qint32 own) {
            r.MIBListID = in(130, r.MIBListID, own);
            // The kind of the default object is stored in the row itself; the low byte of
            // DefaultType is taken as the code.
            r.DefaultID = in(int(qint8(r.DefaultType)), r.DefaultID);
        });
    case 'L':
        return importMain<svLNGUDEFTAB>(code, id, entryIndex, [](svLNGUDEFTAB&, qint32) {});
    case 'X': {
        // The old name comes from the source, the new one is read back from the stored row,
        // because the copy may have been given another name. Only objects copied after this point
        // can meet the changed name in RenameGroupMember.
        m_oldGroupName = GetKindName('X', id);
        const qint32 stored = importMain<svGROUP>(code, id, entryIndex, [](svGROUP&, qint32) {});
        if (stored > 0) {
            svGROUP group;
            if (targetSet('X')->Read(stored, &group) == 0) {
                m_newGroupName = group.Name;
                m_groupNameChanged = m_newGroupName != m_oldGroupName;
            }
        }
        return stored;
    }
    case 'W': {
        // A window keeps its source number: the row is written under its own CommonID, without a
        // name check or a new key.
        svWINDOW row;
        if (!sourceSet(code) || sourceSet(code)->Read(id, &row) != 0 || targetSet(code)->Write(row.CommonID, &row) != 0)
            return fail(code, id);
        return qint32(hint);
    }
    // These kinds are not copied. One that was mapped has been answered by FindMappedId before
    // this point, so what arrives here from another database becomes 0.
    case 'O': case 'V': case 146:
        return m_sameDatabase ? qint32(hint) : 0;
    case 'd': {
        CDaoUserRecordset* source = sourceSet(code);
        svHEADLINE_TEXT row;
        if (!source || source->Read(id, &row) != 0)
            return fail(code, id);
        // The texts of all 32 languages joined together form the key into m_textMap. A hit returns
        // the row stored earlier in the run and writes nothing.
        QString joined;
        for (int slot = 0; slot < 32; ++slot)
            joined += row.text(slot);
        // Identical state texts share one row in the target.
        if (const auto found = m_textMap.constFind(joined); found != m_textMap.constEnd())
            return found.value();
        // The row takes a key of its own instead of an owner's, because several objects may share
        // it. It enters the map only after the write has succeeded.
        row.ParentID = m_doc->GetNewMasterID();
        if (row.ParentID <= 0 || targetSet(code)->Write(row.ParentID, &row) != 0)
            return fail(code, id);
        m_textMap.insert(joined, row.ParentID);
        return row.ParentID;
    }
    case 'e': case 'h': case 'o': case 's': case 't': {
        CDaoUserRecordset* source = sourceSet(code);
        svHEADLINE_TEXT row;
        if (!source || source->Read(id, &row) != 0)
            return fail(code, id);
        // One text row per owner, stored under the key the owner chose. Without such a key the
        // import fails instead of writing a row under 0.
        row.ParentID = qint32(hint);
        if (hint <= 0 || targetSet(code)->Write(hint, &row) != 0)
            return fail(code, id);
        return qint32(hint);
    }
    case 'i': {
        CDaoUserRecordset* source = sourceSet(code);
        svIDTAB row;
        // A missing recordset counts as -1 and ends in the failure below, apart from 1, which only
        // means that no row exists.
        const int read = source ? source->Read(id, &row) : -1;
        // A page the recipe sheet made names its own id before any text key row exists:
        // a page without texts, as the page editor and the generator read it.
        if (read == 1)
            return hint > 0 ? qint32(hint) : fail(code, id);
        if (read != 0)
            return fail(code, id);
        row.ParentID = qint32(hint);
        // Each language in use has its own group of text rows. Every group gets a fresh key, since
        // groups stored under one key would merge and the languages could no longer be told apart.
        // Slots holding 0 have no texts and stay so.
        for (int slot = 0; slot < 32; ++slot) {
            if (row.id(slot) > 0)
                row.id(slot) = in(138, row.id(slot), -1);
        }
        if (m_error < 0 || hint <= 0 || targetSet(code)->Write(hint, &row) != 0)
            return fail(code, id);
        return qint32(hint);
    }
    case 129: {
        std::vector<svElementList> rows;
        if (!sourceSet(code) || !rowsOf(sourceSet(code), id, rows))
            return fail(code, id);
        for (auto& r : rows) {
            r.ParentID = qint32(hint);
            // With ID 0 the row gets its number during Write; the loop below reads it back from
            // r.ID.
            r.ID = 0;
            r.TargetID = in(r.TargetType, r.TargetID);
        }
        // The rows are written only after all their references are resolved, so a failed reference
        // stops the list before its first row is stored.
        for (auto& r : rows) {
            if (m_error < 0 || targetSet(code)->Write(0, &r) != 0)
                return fail(code, id);
            m_lastRow = r.ID;
        }
        // A list without rows still returns its key, unlike codes such as 136 or 142, which return
        // 0 when there is nothing to store.
        return qint32(hint);
    }
    case 130: {
        std::vector<svMibList> rows;
        if (!sourceSet(code) || !rowsOf(sourceSet(code), id, rows))
            return fail(code, id);
        for (auto& r : rows) {
            r.ParentID = qint32(hint);
            r.ID = 0;
            r.MibID = in(int(qint8(r.MibType)), r.MibID);
        }
        for (auto& r : rows) {
            if (m_error < 0 || targetSet(code)->Write(0, &r) != 0)
                return fail(code, id);
            m_lastRow = r.ID;
        }
        return qint32(hint);
    }
    case 131: {
        std::vector<svFUNCT> rows;
        if (!sourceSet(code) || !rowsOf(sourceSet(code), id, rows))
            return fail(code, id);
        for (auto& r : rows) {
            // The ids sit inside the parameter text, so the text is rewritten as a whole instead
            // of a single column.
            r.FktParameter = rewriteFunctions(r.FktParameter);
            r.ParentID = qint32(hint);
            r.ID = 0;
        }
        for (auto& r : rows) {
            if (m_error < 0 || targetSet(code)->Write(0, &r) != 0)
                return fail(code, id);
            m_lastRow = r.ID;
        }
        return qint32(hint);
    }
    case 132: {
        CDaoUserRecordset* source = sourceSet(code);
        svMULTIPLEX row;
        if (!source || source->Read(id, &row) != 0)
            return fail(code, id);
        // State decides what MuxTabID names: with 1 a collection 'N', otherwise a list of code 130
        // that is stored under this row's own key.
        row.MuxTabID = in(row.State == 1 ? 'N' : 130, row.MuxTabID, hint);
        row.MibID = in(int(qint8(row.MibType)), row.MibID);
        row.ParentID = qint32(hint);
        if (m_error < 0 || targetSet(code)->Write(hint, &row) != 0)
            return fail(code, id);
        return qint32(hint);
    }
    case 133: {
        if (m_sameDatabase)
            return qint32(hint);
        std::vector<svCondition> rows;
        if (!sourceSet(code) || !rowsOf(sourceSet(code), id, rows))
            return fail(code, id);
        if (rows.empty())
            return qint32(hint);
        for (auto& r : rows) {
            r.ParentID = qint32(hint);
            r.ID = 0;
            r.MibID = in(int(qint8(r.MibType)), r.MibID);
            // Both operands are turned into text so that remapText can replace the id, then
            // assigned back: "A57" becomes "A903" if object 57 is copied as 903. A constant of
            // type 'K' skips the round trip and keeps its stored form.
            for (auto [type, operand] : {std::pair{r.MibType1, &r.Mib1}, std::pair{r.MibType2, &r.Mib2}}) {
                QString text = operand->toString();
                if (type != 'K') {
                    remapText(type, text);
                    operand->assign(text);
                }
            }
            r.ColorID = in(134, r.ColorID);
        }
        if (m_error < 0)
            return 0;
        // Stored as one group; an equal group already there is taken instead.
        std::vector<svCondition*> group;
        for (auto& r : rows)
            group.push_back(&r);
        // Write gets only a pointer and no count, so the null pointer marks the end of the group.
        group.push_back(nullptr);
        // The group form of Write belongs to the derived set. A missing recordset also gives a
        // null pointer here and ends as a failure.
        auto* conditions = dynamic_cast<CDAOConditionSet*>(targetSet(code));
        if (!conditions || conditions->Write(group.data()) != 0)
            return fail(code, id);
        // The key is read from the first row after the write, because it is not hint when an equal
        // group was found.
        return group.front()->ParentID;
    }
    case 134: {
        if (m_sameDatabase)
            return qint32(hint);
        std::vector<svColor> rows;
        if (!sourceSet(code) || !rowsOf(sourceSet(code), id, rows))
            return fail(code, id);
        if (rows.empty())
            return 0;
        // At most ten colour rows go over: of twelve, the last two are dropped.
        if (rows.size() > 10)
            rows.resize(10);
        std::vector<svColor*> group;
        for (auto& r : rows) {
            // Several callers pass no key for a colour, so hint can be 0 and is raised to 1. The
            // key that counts is the one the first row holds after the write.
            r.ParentID = qint32(std::max<long>(hint, 1));
            r.ID = 0;
            group.push_back(&r);
        }
        group.push_back(nullptr);
        auto* colours = dynamic_cast<CDAOColorSet*>(targetSet(code));
        if (!colours || colours->Write(group.data()) != 0)
            return fail(code, id);
        return group.front()->ParentID;
    }
    case 135: {
        // [ScalID] of a bar graph, pointer instrument or trend names the owner of its scale
        // rows; the row of the axis asked for is copied.
        std::vector<svSCAL> rows;
        if (!sourceSet(code) || !rowsOf(sourceSet(code), id, rows))
            return fail(code, id);
        // Only one of the owner's rows is copied per call. With axis 2 that is the row whose
        // ScalID is 2; the rows for axes 1 and 3 follow through calls of their own.
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const svSCAL& r) { return r.ScalID == axis; });
        if (row != rows.end()) {
            row->ParentID = qint32(hint);
            row->ID = 0;
            if (row->ScalOplType != 'K')
                remapText(row->ScalOplType, row->ScalOpl);
            if (row->ScalUplType != 'K')
                remapText(row->ScalUplType, row->ScalUpl);
            if (m_error < 0 || targetSet(code)->Write(0, &*row) != 0)
                return fail(code, id);
            m_lastRow = row->ID;
        }
        // An owner without a row for this axis is no error: nothing is written, and the key is
        // returned all the same.
        return qint32(hint);
    }
    case 136: {
        std::vector<svSOFTKEY> rows;
        if (!sourceSet(code) || !rowsOf(sourceSet(code), id, rows))
            return fail(code, id);
        for (auto& r : rows) {
            r.ParentID = qint32(hint);
            r.ID = 0;
            r.FktID = in(131, r.FktID, hint);
        }
        for (auto& r : rows) {
            if (m_error < 0 || targetSet(code)->Write(0, &r) != 0)
                return fail(code, id);
            m_lastRow = r.ID;
        }
        // No rows means no softkeys, so the owner's reference becomes 0 instead of naming an empty
        // group.
        return rows.empty() ? 0 : qint32(hint);
    }
    case 138: case 140: {
        // The argument serves only to give the row type, so one body handles both tables.
        auto copy = [&](auto row) -> qint32 {
            std::vector<decltype(row)> rows;
            if (!sourceSet(code) || !rowsOf(sourceSet(code), id, rows))
                return fail(code, id);
            for (auto& r : rows) {
                r.ParentID = qint32(hint);
                // These rows are written under a key of their own, not numbered by Write. A key
                // that could not be drawn is noticed in the write loop, which tests r.ID.
                r.ID = m_doc->GetNewMasterID();
                r.ColorID = in(134, r.ColorID);
            }
            for (auto& r : rows) {
                if (m_error < 0 || r.ID <= 0 || targetSet(code)->Write(r.ID, &r) != 0)
                    return fail(code, id);
                m_lastRow = r.ID;
            }
            return rows.empty() ? 0 : qint32(hint);
        };
        return code == 138 ? copy(svSTAPAG{}) : copy(svSTALINE{});
    }
    case 139: case 143: {
        auto copy = [&](auto row) -> qint32 {
            std::vector<decltype(row)> rows;
            if (!sourceSet(code) || !rowsOf(sourceSet(code), id, rows))
                return fail(code, id);
            std::vector<decltype(row)> kept;
            for (auto& r : rows) {
                r.ParentID = qint32(hint);
                r.ID = 0;
                // The whole picture name is in [Grafic]; [BMPFile] holds "." for a list's
                // entry, a page picture's first 32 characters, or nothing.
                if (CopyObjectFile(code, r.Grafic) >= 0)
                    kept.push_back(r);
            }
            for (auto& r : kept) {
                if (targetSet(code)->Write(0, &r) != 0)
                    return fail(code, id);
                m_lastRow = r.ID;
            }
            return kept.empty() ? 0 : qint32(hint);
        };
        return code == 139 ? copy(svSTAGRAF{}) : copy(svGMIBTAB{});
    }
    case 141: {
        CDaoUserRecordset* source = sourceSet(code);
        svFIELD row;
        if (!source || source->Read(id, &row) != 0)
            return fail(code, id);
        // What MibID names depends on the row's MibType, so the code is taken from the data and
        // not fixed here.
        row.MibID = in(int(qint8(row.MibType)), row.MibID);
        if (const int list = symbolListCode(row.Display))
            row.SymLstID = in(list, row.SymLstID);
        row.HelpID = in('P', row.HelpID);
        row.ParentID = qint32(hint);
        if (m_error < 0 || targetSet(code)->Write(hint, &row) != 0)
            return fail(code, id);
        return qint32(hint);
    }
    case 142: {
        std::vector<svTMIBTAB> rows;
        if (!sourceSet(code) || !rowsOf(sourceSet(code), id, rows))
            return fail(code, id);
        for (auto& r : rows) {
            r.ParentID = qint32(hint);
            const qint32 m = m_doc->GetNewMasterID();
            if (m <= 0)
                return fail(code, id);
            // Each table row gets a new text key, and 't' texts are not looked up in the list. Two
            // rows naming the same source text therefore end up with two separate copies.
            r.IndexID = in('t', r.IndexID, m);
            r.ID = 0;
        }
        for (auto& r : rows) {
            if (m_error < 0 || targetSet(code)->Write(0, &r) != 0)
                return fail(code, id);
            m_lastRow = r.ID;
        }
        return rows.empty() ? 0 : qint32(hint);
    }
    case 144: {
        std::vector<svDDIB> rows;
        if (!sourceSet(code) || !rowsOf(sourceSet(code), id, rows))
            return fail(code, id);
        for (auto& r : rows) {
            // g is the row's own ID and also the key for the dependents that belong to this row
            // alone.
            const qint32 g = m_doc->GetNewMasterID();
            if (g <= 0)
                return fail(code, id);
            r.ID = g;
            r.ParentID = qint32(hint);
            r.FktID = in(131, r.FktID, -1);
            r.FieldID = in(141, r.FieldID, g);
            r.MultiplexID = in(132, r.MultiplexID, g);
            // DarkID and ConditionID are both groups of code 133. Under the same key g their rows
            // would run together, so DarkID draws a key of its own.
            r.DarkID = in(133, r.DarkID, -1);
            r.ColorID = in(134, r.ColorID, g);
            r.ConditionID = in(133, r.ConditionID, g);
            // Unlike the list kinds above, each row is written as soon as its references are
            // resolved, so rows before a failing one are already stored and it takes the
            // transaction's rollback to remove them.
            if (m_error < 0 || targetSet(code)->Write(g, &r) != 0)
                return fail(code, id);
            m_lastRow = g;
        }
        return rows.empty() ? 0 : qint32(hint);
    }
    case 145: {
        // A trend's [CurveID] is the owner of all its curve rows.
        std::vector<svHCURVE> rows;
        // Here an owner without rows is a failure, not an empty group.
        if (!sourceSet(code) || !rowsOf(sourceSet(code), id, rows) || rows.empty())
            return fail(code, id);
        for (auto& r : rows) {
            const qint32 g = m_doc->GetNewMasterID();
            if (g <= 0)
                return fail(code, id);
            r.ParentID = qint32(hint);
            r.ID = g;
            r.CurveID = in('C', r.CurveID, g);
            r.MultiplexID = in(132, r.MultiplexID, g);
        }
        for (auto& r : rows) {
            if (m_error < 0 || targetSet(code)->Write(r.ID, &r) != 0)
                return fail(code, id);
            m_lastRow = r.ID;
        }
        return qint32(hint);
    }
    // An unknown code is no error; the reference to it becomes 0.
    default:
        return 0;
    }
}

// Provides a picture in the target's folder. The result is 1 when the file is there, copied now or
// kept, 0 when no copy is needed, and -1 when it cannot be had. The files are outside the database
// transaction, so a rollback does not remove a picture already copied.
int CImport::CopyObjectFile(int code, const QString& fileName)
{
    if (m_sameDatabase)
        return 0;
    const QString sub = QStringLiteral("Grafic");
    // A picture name that would leave "Grafic" is never joined to a folder.
    if (!isConfinedName(fileName)) {
        DisplayUserMessage(TextCopyFailed, CaptionError, 0, m_doc->GetTypeName(code), fileName);
        return -1;
    }
    const QString source = findCaseBlind(joinPath(m_sourceFolder, sub), fileName);
    // A picture missing from the source project may be one the program folder supplies; then
    // nothing is copied. If it is in neither place the caller gets -1 without a message.
    if (source.isEmpty())
        return findCaseBlind(joinPath(m_doc->GetProgramFolder(), sub), fileName).isEmpty() ? -1 : 0;
    const QString targetFolder = joinPath(m_doc->GetProjectFolder(), sub);
    const QString target = confinedPath(targetFolder, toSlashes(fileName));
    // The name may contain subfolders, and QFile::copy does not create them: "a/b.bmp" needs "a"
    // to exist first.
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (QFileInfo::exists(target)) {
        if (!QFileInfo(target).isWritable())
            return 1;  // a write-protected picture stays as it is
        // QFile::copy does not overwrite, so the existing file has to go first.
        QFile::remove(target);
    }
    if (!QFile::copy(source, target)) {
        DisplayUserMessage(TextCopyFailed, CaptionError, 0, m_doc->GetTypeName(code), fileName);
        return -1;
    }
    return 1;
}
