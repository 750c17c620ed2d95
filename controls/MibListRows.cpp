/*
 * Keeps the object references of one parent in an array of rows, together with the ids of their
 * stored records and the pending use counts. Fill reads all three from the document, the editing
 * methods change rows and counts in memory, and Store writes everything in one transaction. The
 * append position (m_nextIndex, m_lastSize) is separate state: Fill, Compact and RemoveRows leave
 * it alone, and Renumber derives it from the rows, so call Renumber before appending after one of
 * them.
 */
#include "MibListRows.h"

#include "CDaoUserRecordset.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "SchemaVariables.h"
#include "Transaction.h"
#include "VariableValueBytes.h"

#include <algorithm>
#include <tuple>

namespace {

// After an insert or a move: each row's offset is the sum of the sizes before it (mode 0),
// or its position; shifted rows still hold their old offsets, which the reload's rule
// would trust. Written through SetAt, so that the array's highest key follows. The last
// row's offset (-1: none) and size.
std::pair<int, int> renumberBySizes(CMibListArray& rows, int mode)
{
    // Sizes 2, 4 and 1 in mode 0 give the offsets 0, 2 and 6 and return {6, 1}, so that the next
    // append lands at 7. An empty list returns {-1, 1}, which makes the next offset 0.
    int running = 0;
    int last = 1;
    int lastIndex = -1;
    for (int i = 0; i < rows.GetSize(); ++i) {
        svMibList row = *rows.GetAt(i);
        row.Index = qint16(running);
        rows.SetAt(i, &row);
        lastIndex = running;
        last = mode == 0 ? int(row.State) : 1;
        running += last;
    }
    return {lastIndex, lastIndex < 0 ? 1 : last};
}

}  // namespace

MibListRows::MibListRows() = default;

void MibListRows::Init(CVisuDoc* doc)
{
    m_doc = doc;
    m_uses.Begin(doc);
    m_rows->RemoveAll();
    m_recordIds.clear();
}

void MibListRows::SetPartner(PartnerNames names, bool partnerFlag)
{
    m_partner = std::move(names);
    m_partnerFlag = partnerFlag;
    // The flag is only added here, never taken away; ContextMask answers it by clearing bit 0.
    if (!partnerFlag)
        m_flags |= MibListFlag::NoProperties;
}

// The array is only pointed to and stays its owner's, so it must live as long as it is set here.
void MibListRows::setRowArray(CMibListArray* rows) { m_rows = rows ? rows : &m_ownRows; }

svMibList* MibListRows::GetRow(int n) { return n >= 0 && n < m_rows->GetSize() ? m_rows->GetAt(n) : nullptr; }

const svMibList* MibListRows::GetRow(int n) const
{
    // The pointer leads to a non-const array even in a const method; the cast selects the const
    // GetAt.
    return n >= 0 && n < m_rows->GetSize() ? static_cast<const CMibListArray*>(m_rows)->GetAt(n) : nullptr;
}

// With counting off this returns 0, which Store takes as success.
int MibListRows::addUse(int type, qint32 id) { return m_counting ? m_uses.AddUse(qint16(type), id) : 0; }

int MibListRows::removeUse(int type, qint32 id) { return m_counting ? m_uses.RemoveUse(qint16(type), id) : 0; }

int MibListRows::Fill(long parentId)
{
    m_rows->RemoveAll();
    m_uses.Rollback();
    m_uses.Rollback();
    m_uses.Begin(m_doc);
    m_recordIds.clear();
    m_parent = parentId;
    if (parentId <= 0 || !m_doc)
        return 0;
    CDaoUserRecordset* set = m_doc->recordset(TabMibList);
    if (!set)
        return -1;
    svMibList row;
    // The first Read names the parent, the following ones pass -1 to go on with the same
    // selection. Code 1 is the regular end; any other nonzero code is an error.
    int rc = set->Read(parentId, &row);
    for (; rc == 0; rc = set->Read(-1, &row)) {
        // Ids are collected in reading order, because Store later matches them to the rows by
        // position.
        m_recordIds.append(row.ID);
        m_rows->Store(&row);
        if (m_counting)
            m_uses.TrackObject(qint16(row.MibType), row.MibID);
    }
    return rc == 1 ? 0 : -1;
}

int MibListRows::Store(long parentId)
{
    if (!m_doc || !m_doc->GetDatabase() || !m_doc->recordset(TabMibList))
        return -1;
    CDaoUserRecordset* set = m_doc->recordset(TabMibList);
    if (parentId == -1)
        parentId = m_parent;

    // A failure anywhere leaves the rows, their ids and the counters as they were.
    const QVector<qint32> savedIds = m_recordIds;
    const long savedParent = m_parent;
    CVUseCountArray savedUses;
    // The copies are taken before the transaction starts, so fail can put back memory and database
    // together from any later step. An inactive transaction needs no restoring, as nothing has
    // changed by then.
    m_uses.SaveEntries(&savedUses);
    CMibListArray savedRows;
    savedRows.Copy(*m_rows);
    dao::Transaction tx(*m_doc->GetDatabase());
    auto fail = [&] {
        tx.rollback();
        m_recordIds = savedIds;
        m_parent = savedParent;
        m_uses.RestoreEntries(savedUses);
        m_rows->Copy(savedRows);
        return -1;
    };
    if (!tx.isActive())
        return -1;

    const bool newParent = parentId != m_parent;
    // Under another parent every row becomes a new record: without the old ids all rows are
    // written with id 0, and their uses are counted afresh after the rollback.
    if (newParent) {
        m_recordIds.clear();
        if (m_counting && m_uses.Rollback() != 0)
            return fail();
    }
    const int count = m_rows->GetSize();
    for (int j = 0; j < count; ++j) {
        svMibList* row = m_rows->GetAt(j);
        row->ParentID = qint32(parentId);
        // Records are reused by position, whatever id the row carried. With the ids 5, 6, 7 and
        // two rows left, the rows overwrite 5 and 6, and the loop further down deletes 7.
        row->ID = j < m_recordIds.size() ? m_recordIds[j] : 0;
        if (newParent && addUse(row->MibType, row->MibID) != 0)
            return fail();
        // Must be noted before Write, since the new record's id is taken from row->ID afterwards.
        const bool fresh = row->ID == 0;
        if (set->Write(row->ID, row) != 0)
            return fail();
        if (fresh)
            m_recordIds.append(row->ID);
    }
    while (m_recordIds.size() > count) {
        if (set->Del(parentId, m_recordIds.last(), false) < 0)
            return fail();
        m_recordIds.removeLast();
    }
    // The counters are written before tx.commit, so they stand or fall with the rows.
    if (m_counting && m_uses.Commit() != 0)
        return fail();
    if (!tx.commit())
        return fail();
    m_parent = parentId;
    return count;
}

void MibListRows::SaveState(Snapshot* out) const
{
    // The append position is not part of the snapshot, as Store does not change it.
    out->recordIds = m_recordIds;
    out->parent = m_parent;
    m_uses.SaveEntries(&out->uses);
    out->rows.Copy(*m_rows);
}

void MibListRows::RestoreState(const Snapshot& saved)
{
    m_recordIds = saved.recordIds;
    m_parent = saved.parent;
    m_uses.RestoreEntries(saved.uses);
    m_rows->Copy(saved.rows);
}

void MibListRows::Renumber()
{
    int running = -1;
    int last = 1;
    int lastIndex = -1;
    for (int i = 0; i < m_rows->GetSize(); ++i) {
        svMibList row = *m_rows->GetAt(i);
        // An offset below the running sum is out of date, and the row then takes the size of the
        // row before it. With (offset, size) rows (0, 2), (2, 4), (3, 1) the third gets offset 6
        // and size 4 counts for it, so the next append lands at 10. Outside mode 0 the step stays
        // 1.
        if (m_mode == 0 && row.Index >= running)
            last = row.State;
        if (running < 0)
            running = 0;
        row.Index = qint16(running);
        m_rows->SetAt(i, &row);
        lastIndex = running;
        running += last;
    }
    // The next append lands right behind the last row.
    m_nextIndex = lastIndex;
    m_lastSize = lastIndex < 0 ? 1 : last;
}

void MibListRows::AppendObject(int type, qint32 id, int size)
{
    svMibList row;
    row.ParentID = qint32(m_parent);
    row.ID = 0;
    row.MibType = quint8(type);
    row.MibID = id;
    row.State = quint8(size);
    // In an empty list this is -1 + 1 = 0. After a last row at 6 with size 1 it is 7.
    row.Index = qint16(m_nextIndex + m_lastSize);
    m_nextIndex = row.Index;
    m_lastSize = m_mode == 0 ? size : 1;
    m_rows->Store(&row);
    addUse(type, id);
}

void MibListRows::InsertObject(int at, int type, qint32 id, int size)
{
    if (at < 0 || at >= m_rows->GetSize()) {
        AppendObject(type, id, size);
        return;
    }
    svMibList row;
    row.ParentID = qint32(m_parent);
    row.ID = 0;
    row.MibType = quint8(type);
    row.MibID = id;
    row.State = quint8(size);
    row.Index = m_rows->GetAt(at)->Index;
    m_rows->InsertAt(at, &row);
    addUse(type, id);
    std::tie(m_nextIndex, m_lastSize) = renumberBySizes(*m_rows, m_mode);
}

bool MibListRows::ReplaceRow(int n, int type, qint32 id, int index, int state)
{
    svMibList* old = GetRow(n);
    if (!old)
        return false;
    // The copy is needed because RemoveAt takes away the row that old points to. The changed row
    // goes back through Store and not explicitly to position n.
    svMibList row = *old;
    removeUse(row.MibType, row.MibID);
    row.MibType = quint8(type);
    row.MibID = id;
    row.Index = qint16(index);
    row.State = quint8(state);
    m_rows->RemoveAt(n);
    m_rows->Store(&row);
    addUse(type, id);
    return true;
}

int MibListRows::GetElementSize(int type, qint32 id) const
{
    int length = 0;
    // Only 'S' objects need their record read for a length; without a document, a valid id or a
    // successful read the length is 0.
    if ((type & 0xFF) == 'S') {
        CDaoUserRecordset* set = m_doc && id > 0 ? m_doc->GetRecordsetForType('S') : nullptr;
        svSMIB text;
        length = set && set->Read(id, &text) == 0 ? text.Length : 0;
    }
    return VariableValueBytes(type, length);
}

bool MibListRows::Compact()
{
    if (m_mode == 2)
        return false;
    int sum = 0;
    for (int i = 0; i < m_rows->GetSize();) {
        svMibList* row = m_rows->GetAt(i);
        // Empty slots, such as EmptyRows leaves, are dropped. The index i stays, because the next
        // row has moved into this place.
        if (row->MibType == 0 || row->MibType == ' ') {
            m_rows->RemoveAt(i);
            continue;
        }
        // The size is determined anew from the object, not taken from the stored [State].
        const int size = GetElementSize(row->MibType, row->MibID);
        svMibList sized = *row;
        sized.Index = qint16(sum);
        sized.State = quint8(size);
        m_rows->SetAt(i, &sized);
        sum += m_mode == 0 ? size : 1;
        ++i;
    }
    return true;
}

int MibListRows::RemoveRows(QList<int> rows, bool dragging)
{
    if ((m_flags & MibListFlag::KeepRows) && !dragging)
        return 0;
    // Going from the highest row down keeps the remaining numbers valid, and dropping duplicates
    // keeps a row named twice from taking its neighbour with it.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    int removed = 0;
    for (int n : rows) {
        const svMibList* row = GetRow(n);
        if (!row)
            continue;
        if (!dragging && (((m_flags & MibListFlag::KeepIndexed) && row->Index != 0) ||
                          ((m_flags & MibListFlag::KeepUnindexed) && row->Index == 0)))
            continue;
        removeUse(row->MibType, row->MibID);
        m_rows->RemoveAt(n);
        ++removed;
    }
    return removed;
}

void MibListRows::EmptyRows(const QList<int>& rows)
{
    for (int n : rows) {
        if (const svMibList* row = GetRow(n))
            ReplaceRow(n, ' ', 0, row->Index, row->State);
    }
}

bool MibListRows::Drop(const CElementListArray& elements, bool fromThisList, const QList<int>& ownRows, int insertAt,
                       const std::function<bool()>& askQuestion)
{
    if (m_flags == 0 || elements.GetSize() == 0)
        return false;
    // Plain appends from another list ask no question and ignore insertAt.
    if (!fromThisList && !(m_flags & MibListFlag::InsertDrops)) {
        for (int i = 0; i < elements.GetSize(); ++i) {
            const svElementList* e = elements.GetAt(i);
            const int type = e->TargetType & 0xFF;
            AppendObject(type, e->TargetID, GetElementSize(type, e->TargetID));
        }
        return true;
    }
    int at = insertAt < 0 || insertAt > m_rows->GetSize() ? m_rows->GetSize() : insertAt;
    // A missing callback counts as declined. Once a drop went through, m_asked suppresses the
    // question until setQuestionAsked(false).
    if (!(m_flags & MibListFlag::NoQuestion) && !m_asked && !(askQuestion && askQuestion()))
        return false;
    if (fromThisList) {
        QList<int> own = ownRows;
        std::sort(own.begin(), own.end(), std::greater<int>());
        own.erase(std::unique(own.begin(), own.end()), own.end());
        for (int n : own) {
            if (n < 0 || n >= m_rows->GetSize())
                continue;
            // Each removed row above the target moves it up by one: dragging rows 1 and 3 to
            // position 4 inserts at 2.
            if (n < at)
                --at;
            m_rows->RemoveAt(n);
        }
    }
    for (int i = 0; i < elements.GetSize(); ++i) {
        const svElementList* e = elements.GetAt(i);
        svMibList row;
        row.ParentID = e->ParentID;
        row.ID = e->ID;
        row.MibType = quint8(e->TargetType & 0xFF);
        row.MibID = e->TargetID;
        // Only provisional, since renumberBySizes rewrites every offset below; in mode 0 the size
        // in [State] is what decides them.
        row.Index = e->Index != 0 ? e->Index : qint16(m_nextIndex + 1);
        row.State = quint8(e->State & 0xFF);
        m_rows->InsertAt(at + i, &row);
        // Rows that come from another list are new uses here, as an append would count
        // them; a move inside the list keeps its counts.
        if (!fromThisList)
            addUse(row.MibType, row.MibID);
    }
    std::tie(m_nextIndex, m_lastSize) = renumberBySizes(*m_rows, m_mode);
    m_asked = true;
    return true;
}

void MibListRows::MakePayload(const QList<int>& rows, CElementListArray* out, QList<int>* skipped) const
{
    out->RemoveAll();
    for (int n : rows) {
        const svMibList* row = GetRow(n);
        if (!row)
            continue;
        if ((m_flags & MibListFlag::NoDragIndexed) && row->Index != 0) {
            if (skipped)
                skipped->append(n);
            continue;
        }
        svElementList e;
        e.ParentID = row->ParentID;
        e.ID = row->ID;
        e.Index = row->Index;
        e.State = qint16(row->State);
        // The type letter is sign-extended, so 0xC4 travels as -60; Drop masks with 0xFF and gets
        // 0xC4 back.
        e.TargetType = qint32(qint8(row->MibType));
        e.TargetID = row->MibID;
        out->SetAtGrow(out->GetSize(), &e);
    }
}

QString MibListRows::CellText(int row, int kind, const QString& previous) const
{
    const svMibList* r = GetRow(row);
    if (!r)
        return QString();
    switch (kind) {
    case 0: {
        if (m_mode == 2 && m_partner)
            return m_partner(r->MibType, r->MibID);
        if (!m_doc)
            return QString();
        // The name list is tried first; a row it does not find, like the types ' ' and 'K', is
        // named by the document.
        if (r->MibType != ' ' && r->MibType != 'K' && r->MibID > 0) {
            if (CNameList* names = m_doc->GetNameListForType(r->MibType)) {
                if (names->GetList() == 0) {
                    if (const QString* name = names->Find(long(r->MibID)))
                        return *name;
                }
            }
        }
        QString name;
        m_doc->GetObjectName(name, r->MibType, r->MibID);
        return name;
    }
    case 1: {
        QString name;
        if (m_doc)
            m_doc->GetTypeName(name, r->MibType);
        return name;
    }
    // Read as unsigned, so an offset of 40000, held as -25536 in the 16-bit field, still shows as
    // 40000.
    case 2: return QString::number(quint16(r->Index));
    case 3: return QString::number(r->State);
    case -2: return r->Index != 0 ? QStringLiteral("I") : QString();
    case -1: return previous;
    default: return QString();
    }
}

int MibListRows::ContextMask(const svMibList* rowUnder, quint32 flags, int mode)
{
    int mask = 0xFFFF;
    if (rowUnder) {
        // Bit 2 goes for empty slots and for the rows RemoveRows would refuse to remove under the
        // same flags.
        if (rowUnder->MibType == ' ' || (flags & MibListFlag::KeepRows) ||
            (rowUnder->Index != 0 && (flags & MibListFlag::KeepIndexed)) ||
            (rowUnder->Index == 0 && (flags & MibListFlag::KeepUnindexed)))
            mask &= ~0x4;
    }
    // Outside mode 0, or with no flags, there is a menu only over a row. An empty slot in mode 1
    // with only Accepts set gives 0xFFF9.
    if (mode != 0 || flags == 0) {
        if (!rowUnder)
            return -1;
        mask &= ~0x2;
    }
    if (flags & MibListFlag::NoProperties)
        mask &= ~0x1;
    return mask;
}
