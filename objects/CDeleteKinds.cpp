// The kind routines: one object and everything it owns.
#include "CDelete.h"
#include "DeleteRows.h"

#include "CDAOStructSet.h"
#include "CDaoUserRecordset.h"
#include "ProjectSchema.h"
#include "TypedStructArrays.h"
#include "WaitCursor.h"


#include <algorithm>

using objects::referencedId;
using objects::rowsOf;

namespace {

// Takes one object out of the project together with the rows it owns, and notes lost uses for what
// it refers to. The usual path is to read the row, keep its name for messages, let CanDelete check
// and ask, release or remove what hangs on it, then remove the row itself and call finish. These
// steps run inside guarded, so a routine returns kFailed at the first failing step without undoing
// anything. Print records and recipes call guarded again for their pages; a group runs outside it
// and deletes its members one by one before RemoveGroupRows.
constexpr unsigned TextGroupInUse = 57860;
constexpr int kStaGraf = 139;
constexpr int kStaLine = 140;
constexpr int kTmibTab = 142;
constexpr int kGmibTab = 143;
constexpr int kStation = 146;

// 0 read, -1 missing or unreadable.
template <class Row>
int readObject(CDaoUserRecordset* set, long id, Row& row)
{
    return set && set->Read(id, &row) == 0 ? 0 : -1;
}

// 1 when a bar graph or pointer instrument other than (code, id) has scale as its
// [ScalID], 0 when none has, -1 when a table cannot be read. A table the project does
// not have names nothing.
int scaleNamedByAnother(CDaoUserRecordset* bars, CDaoUserRecordset* pointers, int code, long id, long scale)
{
    if (scale <= 0)
        return 0;
    const QString field = QStringLiteral("[ScalID]");
    const auto namedIn = [&](CDaoUserRecordset* set, int kind, auto row) {
        if (!set)
            return 0;
        // An answer of 0 is a row, above 0 the end and below 0 an error, so the value that ends
        // the loop tells a finished search from a broken one.
        int rc = set->Find(field, scale, &row, true);
        for (; rc == 0; rc = set->FindNext(&row)) {
            // Kind and id are compared together because both tables may hold the same id: when bar
            // graph 5 is deleted, pointer instrument 5 with the same scale still counts as another
            // user.
            if (kind != code || row.CommonID != id)
                return 1;
        }
        return rc < 0 ? -1 : 0;
    };
    const int bar = namedIn(bars, 'B', svBMIB{});
    return bar != 0 ? bar : namedIn(pointers, 'p', svPMIB{});
}

}  // namespace

// The use check runs here even when m_checkUse is off, so a page that is in use or open in an
// editor stays under either setting.
int CDelete::DeletePage(long id)
{
    if (IsOpenInView('P', id))
        return 0;
    svFTAST page;
    if (readObject(set('P'), id, page) != 0)
        return -1;
    m_currentName = page.Name;
    int useCount = page.UseCount;
    // The start page is always in use: the panel opens it.
    if (const svCommon* info = m_doc->GetProjectInfo(); info && info->StartPageID == id)
        useCount = std::max(useCount, 1);
    if (!CanDelete(useCount, page.Name))
        return 0;
    release('P', page.BPageID);
    // One entry per naming, repeats included: if the page and two of its fields name group 8, it
    // is listed three times and its operands lose three uses. The fields must have added theirs
    // before ReleaseConditionGroups runs.
    std::vector<long> conditionGroups{page.DarkID};
    if (DeleteDynamicFields(page.DDIBID, 0, &conditionGroups) < 0 || DeleteFunctions(page.FktID) < 0 ||
        removeRows('h', page.HeadlineID) < 0)
        return kFailed;
    release('P', page.HelpID);
    if (DeleteSoftKeys(page.SoftKeyID) < 0 || removeRows(kStaGraf, page.StagrafID) < 0 ||
        removeRows(kStaLine, page.StalineID) < 0 || DeletePageTexts(page.StapagID) < 0)
        return kFailed;
    // The condition groups' rows stay for Tidy up, which keeps only groups still named.
    if (ReleaseConditionGroups(conditionGroups) < 0 || removeRows('P', id) < 0)
        return kFailed;
    finish('P', id);
    return 1;
}

// Messages have no use check and raise no question, so the ask flag has no effect on them. One
// lambda serves both row types; the release of PVID is compiled only for a type that has that
// field.
int CDelete::DeleteMessage(int code, long id)
{
    const int textTable = code == 'E' ? 'e' : code == 'F' ? 's' : 'o';
    auto steps = [&](auto& message) {
        m_currentName = message.Name;
        if (DeleteFunctions(message.FktID) < 0 || removeRows(textTable, message.TextID) < 0 ||
            DeleteMibList(message.DDIBID) < 0)
            return kFailed;
        release('P', message.HelpID);
        if constexpr (requires { message.PVID; })
            release('U', message.PVID);
        // A system message's row stays as a marker; its number is free again.
        if (code == 'I' && !m_hardDelete && message.ErrorNumber != 0) {
            // Written before the row is removed, because a soft delete keeps what the row holds at
            // that moment. A hard delete takes the row away, so it needs no such write.
            message.ErrorNumber = 0;
            CDaoUserRecordset* rows = set(code);
            if (!rows || rows->Write(id, &message) != 0)
                return kFailed;
        }
        if (removeRows(code, id) < 0)
            return kFailed;
        finish(code, id);
        return 1;
    };
    if (code == 'I') {
        svSYSTEMMSG message;
        return readObject(set(code), id, message) == 0 ? steps(message) : -1;
    }
    svERRORMSG message;
    return readObject(set(code), id, message) == 0 ? steps(message) : -1;
}

int CDelete::DeleteDigitalVariable(long id)
{
    svDMIB variable;
    if (readObject(set('D'), id, variable) != 0)
        return -1;
    if (m_watcher)
        m_watcher->ObjectRead(id, variable);
    m_currentName = variable.Name;
    if (m_checkUse && !CanDelete(variable.UseCount, variable.Name))
        return 0;
    release('U', variable.PVID);
    if (DeleteMultiplex(variable.MultiplexID) < 0 || DeleteFunctions(variable.FktID) < 0)
        return kFailed;
    // State texts are shared between variables: a row goes with its last user.
    CDAOStructSet* texts = m_doc->GetStructSetForType('d');
    // Each field is one use, even when both name the same text: a counter of 3 goes to 2, then to
    // 1, and the row stays; from 2 it ends at 0 and the row goes.
    for (const qint32 text : {variable.Text_0ID, variable.Text_1ID}) {
        if (text <= 0)
            continue;
        if (!texts)
            return kFailed;
        const int rc = texts->Read(text, nullptr);
        if (rc == 1)
            continue;
        if (rc != 0)
            return kFailed;
        // The counter moves at once instead of through release, because the count that is left
        // decides here whether the row goes.
        const int left = texts->MoveCounter(text, -1);
        if (left < 0 || (left == 0 && removeRows('d', text) < 0))
            return kFailed;
    }
    if (removeRows('D', id) < 0)
        return kFailed;
    finish('D', id);
    return 1;
}

int CDelete::DeleteAnalogVariable(long id)
{
    svAMIB variable;
    if (readObject(set('A'), id, variable) != 0)
        return -1;
    if (m_watcher)
        m_watcher->ObjectRead(id, variable);
    m_currentName = variable.Name;
    if (m_checkUse && !CanDelete(variable.UseCount, variable.Name))
        return 0;
    release('U', variable.PVID);
    if (DeleteMultiplex(variable.MultiplexID) < 0 || DeleteFunctions(variable.FktID) < 0)
        return kFailed;
    // A limit is a constant (K) or an object written as letter and id.
    if (variable.OplType != 'K')
        release(variable.OplType, referencedId(variable.Oplaus));
    // With type 'A' and the text A12, analog variable 12 loses one use. A constant must be kept
    // out, as its number could be taken for an id.
    if (variable.UplType != 'K')
        release(variable.UplType, referencedId(variable.Uplaus));
    if (removeRows('A', id) < 0)
        return kFailed;
    finish('A', id);
    return 1;
}

int CDelete::DeleteStringVariable(long id)
{
    svSMIB variable;
    if (readObject(set('S'), id, variable) != 0)
        return -1;
    if (m_watcher)
        m_watcher->ObjectRead(id, variable);
    m_currentName = variable.Name;
    if (m_checkUse && !CanDelete(variable.UseCount, variable.Name))
        return 0;
    release('U', variable.PVID);
    if (DeleteMultiplex(variable.MultiplexID) < 0 || DeleteFunctions(variable.FktID) < 0 || removeRows('S', id) < 0)
        return kFailed;
    finish('S', id);
    return 1;
}

int CDelete::DeleteTextList(long id)
{
    svTMIB list;
    if (readObject(set('T'), id, list) != 0)
        return -1;
    m_currentName = list.Name;
    if (m_checkUse && !CanDelete(list.UseCount, list.Name))
        return 0;
    // The entry rows stay; their texts and the list's own texts go.
    if (list.IndexID > 0) {
        // Texts hang on the entries and on the list itself: a list with IndexID 7 and entries with
        // 21 and 22 loses the 't' rows of 21, of 22 and then of 7. The entries must be read first
        // to know their keys.
        std::vector<svTMIBTAB> entries;
        if (!rowsOf(set(kTmibTab), list.IndexID, entries))
            return kFailed;
        for (const svTMIBTAB& entry : entries) {
            if (removeRows('t', entry.IndexID) < 0)
                return kFailed;
        }
    }
    if (removeRows('t', list.IndexID) < 0 || removeRows('T', id) < 0)
        return kFailed;
    finish('T', id);
    return 1;
}

int CDelete::DeleteGraphicList(long id)
{
    svGMIB list;
    if (readObject(set('G'), id, list) != 0)
        return -1;
    m_currentName = list.Name;
    if (m_checkUse && !CanDelete(list.UseCount, list.Name))
        return 0;
    if (removeRows(kGmibTab, list.IndexID) < 0)
        return kFailed;
    // Both fields may name the same rows, which the first removal has then already taken.
    if (list.DefID != list.IndexID && removeRows(kGmibTab, list.DefID) < 0)
        return kFailed;
    if (removeRows('G', id) < 0)
        return kFailed;
    finish('G', id);
    return 1;
}

int CDelete::DeleteScaled(int code, long id)
{
    auto steps = [&](auto& object) {
        m_currentName = object.Name;
        if (m_checkUse && !CanDelete(object.UseCount, object.Name))
            return 0;
        // A bar graph turned pointer instrument on opening keeps the bar's scale: while
        // another instrument names the rows they stay, and so does the one use of each
        // limit variable the scale makes.
        const int shared = scaleNamedByAnother(set('B'), set('p'), code, id, object.ScalID);
        // When a table cannot be read, nobody knows whether the scale is shared, so the deletion
        // fails. With shared at 1 only the instrument's own row goes.
        if (shared < 0 || (shared == 0 && DeleteScaling(object.ScalID, -1) < 0) || removeRows(code, id) < 0)
            return kFailed;
        finish(code, id);
        return 1;
    };
    if (code == 'B') {
        svBMIB bar;
        return readObject(set(code), id, bar) == 0 ? steps(bar) : -1;
    }
    svPMIB pointer;
    return readObject(set(code), id, pointer) == 0 ? steps(pointer) : -1;
}

int CDelete::DeleteTrend(long id)
{
    svHMIB trend;
    if (readObject(set('H'), id, trend) != 0)
        return -1;
    m_currentName = trend.Name;
    if (m_checkUse && !CanDelete(trend.UseCount, trend.Name))
        return 0;
    // The index follows the axis: 1 for X, 2 for Y1, 3 for Y2. DeleteScaled, with its single
    // scale, passes -1.
    if (DeleteScaling(trend.X_ScalID, 1) < 0 || DeleteScaling(trend.Y1_ScalID, 2) < 0 ||
        DeleteScaling(trend.Y2_ScalID, 3) < 0 || DeleteTrendCurves(trend.CurveID) < 0 ||
        DeleteMibList(trend.SetValueGraphicID) < 0 || removeRows('H', id) < 0)
        return kFailed;
    // A time slice read from a variable is one use of it, as the trend sheet counts it.
    if (trend.TimeSliceType == 'A')
        release('A', referencedId(trend.TimeSlice));
    finish('H', id);
    return 1;
}

int CDelete::DeleteCurve(long id)
{
    svCURVE curve;
    if (readObject(set('C'), id, curve) != 0)
        return -1;
    if (m_watcher)
        m_watcher->ObjectRead(id, curve);
    m_currentName = curve.Name;
    if (m_checkUse && !CanDelete(curve.UseCount, curve.Name))
        return 0;
    // A variable named by both fields is noted twice and so loses two uses.
    release('A', curve.MibID1);
    release('A', curve.MibID2);
    release('U', curve.PV1ID);
    release('U', curve.PV1QID);
    release('U', curve.PV2ID);
    release('U', curve.PV2QID);
    if (removeRows('C', id) < 0)
        return kFailed;
    finish('C', id);
    return 1;
}

int CDelete::DeleteKeyAssignment(long id)
{
    svFASTKEY key;
    if (readObject(set('M'), id, key) != 0)
        return -1;
    m_currentName = key.Name;
    if (DeleteFunctions(key.FktID) < 0)
        return kFailed;
    release('U', key.FKeyID);
    release('U', key.LedID);
    release('U', key.LedID2);
    if (removeRows('M', id) < 0)
        return kFailed;
    finish('M', id);
    return 1;
}

int CDelete::DeletePrintRecord(long id)
{
    if (IsOpenInView('Z', id))
        return 0;
    svPRINTRECORD record;
    if (readObject(set('Z'), id, record) != 0)
        return -1;
    m_currentName = record.Name;
    if (m_checkUse && !CanDelete(record.UseCount, record.Name))
        return 0;
    release('Z', record.BPageID);
    CDAOStructSet* pages = m_doc->GetStructSetForType('P');
    for (const qint32 page : {record.HeadPageID, record.TabPageID, record.FeetPageID}) {
        if (page <= 0)
            continue;
        if (!pages)
            return kFailed;
        const int rc = pages->Read(page, nullptr);
        if (rc == 1)
            continue;
        // The record's own use must go before the page is checked: a page with count 1 drops to 0
        // and can be deleted, one with 2 drops to 1 and is refused. release would come too late,
        // since its uses are handed on only after the whole deletion. The change lies outside the
        // page's own savepoint, so it holds even when the page stays.
        if (rc != 0 || pages->MoveCounter(page, -1) < 0)
            return kFailed;
        // A page still used elsewhere, or open, stays; the record goes all the same.
        if (guarded('P', page) == kFailed)
            return kFailed;
    }
    // The nested page deletions have overwritten the name; a later failure must be reported under
    // the record's.
    m_currentName = record.Name;
    release('A', record.PagenumMibID);
    // CycleTime counts as a variable only with this bit set; otherwise its number must not cost
    // some variable a use.
    if (record.State & 0x10)
        release('A', record.CycleTime);
    for (const qint32 flag : {record.ProtoOnID, record.ProtoTrgID, record.ProtoDatID, record.ProtoPrID,
                              record.ProtoDiskID, record.ProtoDruckID})
        release('D', flag);
    release('S', record.FileNameID);
    if (removeRows('Z', id) < 0)
        return kFailed;
    finish('Z', id);
    return 1;
}

int CDelete::DeleteRecipe(long id)
{
    svRECIPE recipe;
    if (readObject(set('R'), id, recipe) != 0)
        return -1;
    m_currentName = recipe.Name;
    if (m_checkUse && !CanDelete(recipe.UseCount, recipe.Name))
        return 0;
    if (DeleteFunctions(recipe.FktID) < 0 || DeleteMibList(recipe.MIBListID) < 0 ||
        DeleteMibList(recipe.RecipeListID) < 0)
        return kFailed;
    // These are noted before the pages are deleted, so the guarded call of each page sets its mark
    // above them and drops only that page's releases when it fails or is refused.
    release('U', recipe.DemandBitPCID);
    release('D', recipe.AcknowledgeID);
    release('S', recipe.RecipeNameID);
    if (DeleteRecipePages(id) < 0)
        return kFailed;
    m_currentName = recipe.Name;
    if (removeRows('R', id) < 0)
        return kFailed;
    finish('R', id);
    return 1;
}

// Result 0 lets the recipe go, also when it has no row of pages or when a page is refused or not
// found. The counter moves before guarded for the same reason as in DeletePrintRecord.
int CDelete::DeleteRecipePages(long id)
{
    // Row 1 holds the system recipe pages, which every recipe's pages are built on.
    if (id <= 1)
        return 0;
    CDaoUserRecordset* records = m_doc->GetRecipePagesSet();
    if (!records)
        return 0;
    svRECTEMP own;
    const int rc = records->Read(id, &own);
    if (rc == 1)
        return 0;
    if (rc != 0)
        return kFailed;
    // The question, if any, was the recipe's.
    m_askOnce = false;
    CDAOStructSet* pages = m_doc->GetStructSetForType('P');
    for (const qint32 page : {own.Page_0, own.Page_1, own.Page_2, own.Page_3}) {
        if (page <= 0)
            continue;
        if (!pages)
            return kFailed;
        const int read = pages->Read(page, nullptr);
        if (read == 1)
            continue;
        // The record's use of the page goes first; a page that something else still
        // uses, or that is open, stays as an ordinary page.
        if (read != 0 || pages->MoveCounter(page, -1) < 0 || guarded('P', page) == kFailed)
            return kFailed;
    }
    return records->Del(id, 0, m_hardDelete) < 0 ? kFailed : 0;
}

int CDelete::DeleteCollection(long id)
{
    svCOLLECTION collection;
    if (readObject(set('N'), id, collection) != 0)
        return -1;
    if (m_watcher)
        m_watcher->ObjectRead(id, collection);
    m_currentName = collection.Name;
    if (m_checkUse && !CanDelete(collection.UseCount, collection.Name))
        return 0;
    if (DeleteMibList(collection.MIBListID) < 0 || removeRows('N', id) < 0)
        return kFailed;
    finish('N', id);
    return 1;
}

int CDelete::DeleteStation(long id)
{
    // A station is known by its own [ID]; [ParentID] is its owner, shared with the
    // owner's other stations.
    CDaoUserRecordset* stations = set(kStation);
    svSTATION station;
    if (!stations || stations->Read_ID(id, &station) != 0)
        return -1;
    m_currentName = station.Name;
    for (const qint32 pc :
         {station.FaultBitArrayPCID, station.AckBitArrayPCID, station.OperationBitArrayPCID,
          station.CurveBitArrayPCID, station.CurveBitAckArrayPCID, station.TrigBitArrayPCID,
          station.TrigBitAckArrayPCID, station.DemandBitArrayPCID, station.DemandBitAckArrayPCID,
          station.FuncKeyBitArrayPCID, station.LedBitArrayPCID, station.MsgRegArrayPCID, station.ReadyBitPCID,
          station.SndMaPCID, station.MailPCID, station.BlockBitPCID, station.SlaveBitArrayPCID,
          station.SlaveRegArrayPCID, station.KeyboardArrayPCID})
        release('U', pc);
    // Owner and id together pick the row: with stations 10 and 11 under owner 4, deleting 10
    // leaves 11. removeRows passes only the owner, so it does not fit here.
    if (stations->Del(station.ParentID, id, m_hardDelete) < 0)
        return kFailed;
    finish(kStation, id);
    return 1;
}

int CDelete::DeleteLanguage(long id)
{
    // A failure here answers -1 and not kFailed, so guarded rolls back without writing a failure
    // line.
    if (m_doc->DeleteLanguageTexts(int(id), true) != 0)
        return -1;
    // Language rows always go for good.
    CDaoUserRecordset* languages = set('L');
    if (!languages || languages->Del(id, 0, true) < 0)
        return kFailed;
    finish('L', id);
    return 1;
}

int CDelete::DeleteGroup(long id)
{
    if (m_checkUse) {
        svGROUP group;
        if (readObject(set('X'), id, group) != 0)
            return -1;
        // A group's use count refuses nothing: it only picks the question, and CanDelete is given
        // 0 instead. With m_checkUse off there is no question at all.
        if (group.UseCount > 0)
            m_confirmText = TextGroupInUse;
        if (!CanDelete(0, group.Name))
            return 0;
    }
    WaitCursor wait;
    // Members go without boxes; refusals become output lines.
    m_interactive = false;
    CMibListArray members;
    if (CollectGroupMembers(m_doc, id, 0, nullptr, &members) != 0)
        return -1;
    m_inGroup = true;
    // Starting at 1 passes over the group's own entry; deleting that here would start this routine
    // again for the same group.
    for (int i = 1; i < members.GetSize(); ++i) {
        const svMibList member = *members.GetAt(i);
        // The result is not looked at: a member that is refused or fails stays in the project and
        // loses its group in RemoveGroupRows.
        DeleteByTable(member.MibType, member.MibID, false);
    }
    m_inGroup = false;
    // The members are dealt with by now, so a failure here takes back only the clearing of
    // [Group1] and the removal of the group's row.
    return guarded('X' | 0x100, id);
}

int CDelete::RemoveGroupRows(long id)
{
    const QString none;
    // The order matters: members are found by the group's name, so its row must still be there for
    // the search. Answer 1, no such group, is let through, as there is then nothing to clear.
    if (CollectGroupMembers(m_doc, id, 0, &none, nullptr) < 0 || removeRows('X', id) < 0)
        return kFailed;
    finish('X', id);
    return 1;
}
