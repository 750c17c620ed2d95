/*
 * Duplicates a page or print record together with the rows it owns, inside one transaction.
 * CopyObject works on a private copy of the record and hands it to copyPage or copyPrintRecord;
 * these send owned references through CopyRecordByType, which writes the new rows and returns the
 * value for the reference field. Objects that are merely named are shared, so addUse raises their
 * use count instead. A failed id request deep in the copy sets m_failed, and CopyObject checks
 * that flag before it commits.
 */
#include "CObjectCopier.h"

#include "CDaoUserRecordset.h"
#include "ClipboardDocument.h"
#include "Database.h"
#include "FormatPrintField.h"
#include "FunctionParameterIds.h"
#include "ProjectSchema.h"
#include "TableCodes.h"
#include "Transaction.h"

#include <vector>

namespace {

// Collects the whole group before the caller writes anything, so new rows written through the same
// set cannot disturb the read position. Read with the parent fetches the first row, with -1 the
// next; a positive code is the normal end and leaves *rc at 0.
template <class Row>
std::vector<Row> readAll(CDaoUserRecordset& set, qint32 parent, int* rc)
{
    std::vector<Row> rows;
    Row row;
    int r = set.Read(parent, &row);
    for (; r == 0; r = set.Read(-1, &row))
        rows.push_back(row);
    *rc = r < 0 ? r : 0;
    return rows;
}

}  // namespace

// Several callers store the result without testing it, as the display items in CopyRecordByType
// do. The flag makes sure that such a 0 still ends in a rollback.
qint32 CObjectCopier::newId()
{
    const qint32 id = m_doc->GetNewMasterID();
    if (id <= 0)
        m_failed = true;
    return id > 0 ? id : 0;
}

void CObjectCopier::addUse(int letter, qint32 id)
{
    // A reference to an object that is gone counts nothing; the copy goes on.
    if (id > 0)
        m_doc->AddUse(letter, id);
}

// Counts the objects named in a function's parameter text. For "A12;D7;" the digit scan of the
// first item stops at 3, so mid(1, 2) gives 12 and one use of A 12 is counted, then one of D 7. A
// letter without digits yields 0, which addUse ignores.
void CObjectCopier::countParameterUses(const QString& parameter)
{
    for (const QStringView item : QStringView(parameter).split(u';', Qt::SkipEmptyParts)) {
        if (IsParameterValueLetter(item[0]))
            continue;
        qsizetype end = 1;
        while (end < item.size() && item[end].isDigit())
            ++end;
        addUse(item[0].unicode(), item.mid(1, end - 1).toInt());
    }
}

// The code decides how the untyped record is cast, so it must match: 'P' needs an svFTAST, 'Z' an
// svPRINTRECORD. Only the low byte of the code is looked at.
qint32 CObjectCopier::CopyObject(int code, void* record, int flags)
{
    if (!m_doc || !record || !m_doc->database())
        return 0;
    code &= 0xFF;
    if (code != 'P' && code != 'Z')
        return 0;
    dao::Transaction tx(*m_doc->database());
    if (!tx.isActive())
        return 0;
    m_failed = false;
    m_flags = flags;
    // The caller's record stays as it was when the copy fails.
    qint32 id = 0;
    if (code == 'P') {
        svFTAST copy = *static_cast<svFTAST*>(record);
        id = copyPage(copy, flags);
        // Commit comes last in the condition, so it is tried only when the copy is complete, and
        // the caller's record is overwritten only once the commit has succeeded. A failed commit
        // falls through to the rollback below.
        if (id > 0 && !m_failed && tx.commit()) {
            *static_cast<svFTAST*>(record) = copy;
            return id;
        }
    } else {
        svPRINTRECORD copy = *static_cast<svPRINTRECORD*>(record);
        id = copyPrintRecord(copy);
        if (id > 0 && !m_failed && tx.commit()) {
            *static_cast<svPRINTRECORD*>(record) = copy;
            return id;
        }
    }
    tx.rollback();
    return 0;
}

// The new id is drawn first because the owned rows are stored under it. References to the base
// page and the help page are shared and gain a use; the others are replaced by whatever
// CopyRecordByType returns, which is 0 if there was nothing to copy.
qint32 CObjectCopier::copyPage(svFTAST& page, int flags)
{
    CDaoUserRecordset* pages = m_doc->tableSet(VFTAST_Def);
    if (!pages)
        return 0;
    const qint32 id = newId();
    if (id <= 0)
        return 0;
    // Nothing refers to the new page yet, so it must not inherit the use count of its source.
    page.UseCount = 0;
    page.MenuKey = 0;
    page.CommonID = id;
    addUse('P', page.BPageID);
    page.DDIBID = CopyRecordByType(144, page.DDIBID, id);
    page.HeadlineID = CopyRecordByType('h', page.HeadlineID, id);
    addUse('P', page.HelpID);
    page.SoftKeyID = CopyRecordByType(136, page.SoftKeyID, id);
    page.StagrafID = CopyRecordByType(139, page.StagrafID, id);
    page.StalineID = CopyRecordByType(140, page.StalineID, id);
    page.StapagID = CopyRecordByType('i', page.StapagID, id);
    // Without the flag the copy keeps the source's DarkID and so shares its condition set.
    if (flags & NoConditions)
        page.DarkID = 0;
    if (flags & NoFunctions)
        page.FktID = 0;
    else
        page.FktID = CopyRecordByType(131, page.FktID, 0);
    // Owner 0 is passed because function rows form a group under an id of their own, not under the
    // page's id.
    return pages->Write(id, &page) == 0 ? id : 0;
}

qint32 CObjectCopier::copyPrintRecord(svPRINTRECORD& record)
{
    CDaoUserRecordset* pages = m_doc->tableSet(VFTAST_Def);
    CDaoUserRecordset* records = m_doc->tableSet(VPRINTRECORD_Def);
    if (!pages || !records)
        return 0;
    const int kind = record.State & 1;
    const PrintNames names = ReadPrintNames(*m_doc, kind);
    svFTAST own[3];
    const qint32 ids[] = {record.HeadPageID, record.TabPageID, record.FeetPageID};
    // All three pages must be readable before an id is drawn or a use counted; one missing page
    // ends the copy.
    for (int i = 0; i < 3; ++i) {
        if (ids[i] <= 0 || pages->Read(ids[i], &own[i]) != 0)
            return 0;
    }
    const qint32 id = newId();
    if (id <= 0)
        return 0;
    if (!FormatPrintField(names, record.Name, &own[0].Name, &own[1].Name, &own[2].Name))
        return 0;
    record.UseCount = 0;
    record.CommonID = id;
    addUse('Z', record.BPageID);
    // The copied pages take as base the matching pages of the base print record: head to head,
    // table to table, foot to foot. If there is no readable base record they stay 0, meaning no
    // base page.
    qint32 basePages[3] = {0, 0, 0};
    svPRINTRECORD base;
    if (record.BPageID > 0 && records->Read(record.BPageID, &base) == 0) {
        basePages[0] = base.HeadPageID;
        basePages[1] = base.TabPageID;
        basePages[2] = base.FeetPageID;
    }
    qint32* targets[] = {&record.HeadPageID, &record.TabPageID, &record.FeetPageID};
    for (int i = 0; i < 3; ++i) {
        // The base must be set before copyPage runs, because copyPage counts the use of BPageID.
        // PageSheet is 7, binary 111, so it contains both 2 and 4 and the sheets lose their
        // conditions and functions.
        own[i].BPageID = basePages[i];
        const qint32 pageId = copyPage(own[i], PageSheet);
        *targets[i] = pageId;
        if (pageId <= 0)
            return 0;
    }
    addUse('A', record.PagenumMibID);
    addUse('D', record.ProtoOnID);
    // Only with bit 0x10 set does CycleTime hold the number of an 'A' object; otherwise it must
    // not be counted as a use.
    if (record.State & 0x10)
        addUse('A', record.CycleTime);
    for (qint32 digital : {record.ProtoTrgID, record.ProtoDatID, record.ProtoPrID, record.ProtoDruckID,
                           record.ProtoDiskID})
        addUse('D', digital);
    addUse('S', record.FileNameID);
    for (int i = 0; i < 3; ++i) {
        if (pages->Write(own[i].CommonID, &own[i]) != 0)
            return 0;
    }
    return records->Write(id, &record) == 0 ? id : 0;
}

// The new field row is keyed by its owner, so the returned reference is simply newOwner.
qint32 CObjectCopier::copyField(qint32 fieldId, qint32 newOwner, bool variableCounted)
{
    if (fieldId <= 0)
        return 0;
    CDaoUserRecordset* set = m_doc->tableSet(VFIELD_Def);
    svFIELD row;
    if (!set || set->Read(fieldId, &row) != 0)
        return 0;
    row.ParentID = newOwner;
    // A multiplexed item's [MibID] is only the page's choice; its multiplex counts the variables.
    if (variableCounted)
        addUse(row.MibType, row.MibID);
    addUse('P', row.HelpID);
    // Display decides what kind of object SymLstID names. The cases must match those in
    // CDelete::DeleteField: a field with Display 9 adds one use of 'B' here and gives one back
    // there, and a mismatch would leave the counts wrong.
    switch (row.Display) {
    case 7: case 14: case 15: addUse('T', row.SymLstID); break;
    case 8: case 11: case 16: addUse('G', row.SymLstID); break;
    case 9: addUse('B', row.SymLstID); break;
    case 10: addUse('H', row.SymLstID); break;
    case 12: addUse('p', row.SymLstID); break;
    default: break;
    }
    return set->Write(newOwner, &row) == 0 ? newOwner : 0;
}

// Returns what the owner's reference field must hold: newOwner for rows stored under the owner, a
// fresh id for groups with their own key, 0 for no reference or an unknown code. It calls itself
// for nested rows, and children are written before the rows that name them.
qint32 CObjectCopier::CopyRecordByType(int code, qint32 oldReference, qint32 newOwner)
{
    if (oldReference <= 0)
        return 0;
    code &= 0xFF;
    const TableDefinition* def = TableDefinitionOfCode(code);
    CDaoUserRecordset* set = def ? m_doc->tableSet(*def) : nullptr;
    if (!set)
        return 0;
    int rc = 0;
    switch (code) {
    case 144: {
        auto rows = readAll<svDDIB>(*set, oldReference, &rc);
        for (svDDIB& row : rows) {
            // The item's id comes first because its field and multiplex rows are stored under it:
            // item 51 on page 50 gets ParentID 50, and its FieldID and MultiplexID become 51.
            row.ID = newId();
            row.ParentID = newOwner;
            // The test needs the source's MultiplexID, so this must stay ahead of the line that
            // replaces it.
            row.FieldID = copyField(row.FieldID, row.ID, row.MultiplexID == 0);
            row.FktID = CopyRecordByType(131, row.FktID, 0);
            row.MultiplexID = CopyRecordByType(132, row.MultiplexID, row.ID);
        }
        for (svDDIB& row : rows) {
            if (set->Write(0, &row) != 0)
                return 0;
        }
        return newOwner;
    }
    case 141:
        return copyField(oldReference, newOwner, true);
    case 132: {
        svMULTIPLEX row;
        if (set->Read(oldReference, &row) != 0)
            return 0;
        row.ParentID = newOwner;
        // State 1 means that MuxTabID names a shared collection, which gains a use. Otherwise it
        // names a variable list the row owns, which is duplicated. DeleteMultiplex makes the same
        // distinction when it releases.
        if (row.State == 1)
            addUse('N', row.MuxTabID);
        else
            row.MuxTabID = CopyRecordByType(130, row.MuxTabID, newOwner);
        addUse(row.MibType, row.MibID);
        return set->Write(newOwner, &row) == 0 ? newOwner : 0;
    }
    case 130: {
        auto rows = readAll<svMibList>(*set, oldReference, &rc);
        for (svMibList& row : rows) {
            addUse(row.MibType, row.MibID);
            row.ID = 0;
            row.ParentID = newOwner;
        }
        for (svMibList& row : rows) {
            if (set->Write(0, &row) != 0)
                return 0;
        }
        return newOwner;
    }
    case 131: {
        // newOwner plays no part here: the group gets its own id, which the caller must store in
        // its FktID.
        const qint32 group = newId();
        if (group <= 0)
            return 0;
        auto rows = readAll<svFUNCT>(*set, oldReference, &rc);
        for (svFUNCT& row : rows) {
            countParameterUses(row.FktParameter);
            row.ID = 0;
            row.ParentID = group;
        }
        for (svFUNCT& row : rows) {
            if (set->Write(0, &row) != 0)
                return 0;
        }
        return group;
    }
    case 136: {
        // Soft keys are duplicated under the new owner, each with its own functions.
        auto rows = readAll<svSOFTKEY>(*set, oldReference, &rc);
        for (svSOFTKEY& row : rows) {
            row.ID = 0;
            row.ParentID = newOwner;
            row.FktID = CopyRecordByType(131, row.FktID, 0);
        }
        for (svSOFTKEY& row : rows) {
            if (set->Write(0, &row) != 0)
                return 0;
        }
        // A reference whose group has no rows becomes 0, so the copy does not point at an empty
        // group.
        return rows.empty() ? 0 : newOwner;
    }
    case 'h': {
        svHEADLINE_TEXT row;
        if (set->Read(oldReference, &row) != 0)
            return 0;
        row.ParentID = newOwner;
        // The duplicate headline belongs to the new owner alone, hence exactly one use whatever
        // the source had.
        row.UseCount = 1;
        return set->Write(newOwner, &row) == 0 ? newOwner : 0;
    }
    case 'i': {
        svIDTAB row;
        if (set->Read(oldReference, &row) != 0)
            return 0;
        row.ParentID = newOwner;
        // Each used slot names a separate text group. Passing owner 0 makes case 138 draw a fresh
        // id for each, so the groups stay apart; CDelete::DeletePageTexts walks the same 32 slots.
        for (int slot = 0; slot < 32; ++slot) {
            if (row.id(slot) >= 1)
                row.id(slot) = CopyRecordByType(138, row.id(slot), 0);
        }
        return set->Write(newOwner, &row) == 0 ? newOwner : 0;
    }
    case 138: {
        // Called with owner 0 from the page text slots, the group needs its own id; a direct
        // caller may supply one instead.
        qint32 owner = newOwner;
        if (owner == 0)
            owner = newId();
        if (owner <= 0)
            return 0;
        auto rows = readAll<svSTAPAG>(*set, oldReference, &rc);
        for (svSTAPAG& row : rows) {
            row.ParentID = owner;
            row.ID = newId();
        }
        for (svSTAPAG& row : rows) {
            if (set->Write(0, &row) != 0)
                return 0;
        }
        return rows.empty() ? 0 : owner;
    }
    case 139: {
        auto rows = readAll<svSTAGRAF>(*set, oldReference, &rc);
        for (svSTAGRAF& row : rows) {
            row.ParentID = newOwner;
            row.ID = 0;
        }
        for (svSTAGRAF& row : rows) {
            if (set->Write(0, &row) != 0)
                return 0;
        }
        return rows.empty() ? 0 : newOwner;
    }
    case 140: {
        auto rows = readAll<svSTALINE>(*set, oldReference, &rc);
        for (svSTALINE& row : rows) {
            row.ParentID = newOwner;
            // Lines get ids from the master counter, unlike the pictures above, which are written
            // with ID 0.
            row.ID = newId();
        }
        for (svSTALINE& row : rows) {
            if (set->Write(0, &row) != 0)
                return 0;
        }
        return rows.empty() ? 0 : newOwner;
    }
    default:
        return 0;
    }
}
