/*
 * Edits the index addressing of a variable, which is spread over a multiplex row and an operand
 * row holding the offset. Read joins both into plain members, the Take and Reset methods change
 * those, and Store splits them up again. Store does nothing unless changed is set, and those
 * methods do not set it, so callers use MarkChanged. The stored ids tell which analog variables
 * currently carry a use from this object.
 */
#include "IndexPageModel.h"

#include "CDAOStructSet.h"
#include "CDaoUserRecordset.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "MultiplexState.h"
#include "SheetProtocol.h"

namespace {

// The cast holds only for a table of the counting kind, hence the check before it.
CDAOStructSet* analogSet(CVisuDoc* doc)
{
    if (!doc || docTableInfo(TabAmib).kind != DocSetKind::Counting)
        return nullptr;
    return static_cast<CDAOStructSet*>(doc->recordset(TabAmib));
}

// One use less for the old, one more for the new; nothing when they are the same.
int moveUse(CVisuDoc* doc, qint32 from, qint32 to)
{
    // Equal ids return before the table is looked up, so an unchanged reference succeeds even
    // without one. Going from 12 to 15 takes a use from 12 and adds one to 15; 0 stands for no
    // variable.
    if (from == to)
        return 0;
    CDAOStructSet* set = analogSet(doc);
    if (!set)
        return -1;
    if (from > 0 && set->MoveCounter(from, -1) < 0)
        return -1;
    if (to > 0 && set->MoveCounter(to, +1) < 0)
        return -1;
    return 0;
}

}  // namespace

int IndexPageModel::Init(CVisuDoc* doc)
{
    m_doc = doc;
    m_multiplex = doc ? doc->recordset(TabMultiplex) : nullptr;
    m_operands = doc ? doc->recordset(TabMibList) : nullptr;
    command = SheetCommand::New;
    // Stays -1 until a Read succeeds and sets it to 0.
    readState = -1;
    changed = false;
    return 0;
}

QString IndexPageModel::analogName(qint32 id) const
{
    CNameList* names = m_doc ? m_doc->nameList(TabAmib) : nullptr;
    const QString* name = names && id > 0 ? names->Find(long(id)) : nullptr;
    return name ? *name : QString();
}

int IndexPageModel::Read(qint32 id)
{
    if (!m_multiplex || !m_operands)
        return -1;
    svMULTIPLEX row;
    if (m_multiplex->Read(id > 0 ? id : 0, &row) != 0)
        return -1;
    svMibList op;
    if (row.MuxTabID > 0) {
        // The operand is the one row of the list the record names (the variable's own);
        // an older project named the row by its own id until the tidy-up mends it.
        const bool ownList = id <= 0 || row.MuxTabID == id;
        const int rc = ownList ? m_operands->Read(row.MuxTabID, &op) : m_operands->Read_ID(row.MuxTabID, &op);
        if (rc != 0 || (!ownList && op.ParentID != id))
            return -1;
    } else {
        op.MibType = 'K';
    }
    // Members are assigned only after both rows were read, so a failed Read keeps the previous
    // values.
    multiplex = row;
    operand = op;
    enabled = row.State != 0;
    variableId = row.MibID;
    variableType = 'A';
    variableText = analogName(variableId);
    // An analog operand without a variable id is shown as the constant 0.
    offsetType = op.MibType == 'A' && op.MibID != 0 ? 'A' : 'K';
    offsetId = op.MibID;
    // A constant is kept as the bits of an unsigned number: a stored -1 shows as 4294967295.
    offsetText = offsetType == 'A' ? analogName(offsetId) : QString::number(quint32(offsetId));
    count = row.MuxCount;
    step = row.Step;
    storedVariableId = variableId;
    // A constant's value must not land here, or moveUse would treat it as a variable id.
    storedOffsetId = offsetType == 'A' ? offsetId : 0;
    recordId = id > 0 ? id : 0;
    readState = 0;
    return 0;
}

int IndexPageModel::Load(qint32 id)
{
    changed = false;
    return Read(id == -1 ? 0 : id);
}

int IndexPageModel::Check()
{
    return 1;
}

// Clearing operand.ParentID sends the next Store into its branch for a new row, and clearing the
// stored ids makes it add uses without taking any from the original. An object that had no index
// and no edits stays unchanged and writes nothing.
void IndexPageModel::Detach()
{
    // An index the object had is written again as the new object's own.
    changed = changed || recordId > 0;
    recordId = 0;
    multiplex.ParentID = 0;
    multiplex.MuxTabID = 0;
    operand.ParentID = 0;
    operand.ID = 0;
    storedVariableId = 0;
    storedOffsetId = 0;
}

bool IndexPageModel::TakeOffset(const QString& text, qint32 id)
{
    if (id > 0) {
        offsetType = 'A';
        offsetId = id;
        offsetText = text;
        return true;
    }
    bool ok = false;
    const qulonglong value = text.trimmed().isEmpty() ? 0 : text.trimmed().toULongLong(&ok);
    // 4294967295 is the largest constant accepted; 4294967296 is refused before any member
    // changes. Empty text counts as 0.
    if (!text.trimmed().isEmpty() && (!ok || value > 0xFFFFFFFFull))
        return false;
    offsetType = 'K';
    offsetId = qint32(quint32(value));
    offsetText = QString::number(quint32(value));
    return true;
}

void IndexPageModel::TakeIndexVariable(const QString& name, qint32 id)
{
    variableText = name;
    variableId = id;
    variableType = 'A';
}

void IndexPageModel::ClearIndexVariable()
{
    variableText.clear();
    variableId = 0;
    // With a type other than 'A' Store writes 0 as the index variable and gives back the use of
    // the former one.
    variableType = ' ';
}

void IndexPageModel::ResetOffset()
{
    offsetType = 'K';
    offsetId = 0;
    offsetText = QStringLiteral("0");
}

int IndexPageModel::Store(qint32 id)
{
    if (!changed)
        return 0;
    if (!m_multiplex || !m_operands)
        return -1;
    // An id of -1 means the record last read or stored.
    if (id == -1)
        id = recordId;
    multiplex.State = enabled ? multiplexstate::IndexOn : 0;
    multiplex.MibID = variableType == 'A' ? variableId : 0;
    multiplex.MibType = 'A';
    multiplex.MuxCount = qint16(count);
    multiplex.Step = qint16(step);
    operand.MibID = offsetId;
    operand.MibType = quint8(offsetType);

    // The operand is a list of one row under the variable's id, which the record names as
    // every reader of a multiplex row takes it.
    if (operand.ParentID <= 0) {
        operand.ParentID = id;
        operand.ID = 0;
        if (m_operands->Write(0, &operand) != 0)
            return -1;
    } else if (m_operands->Write(operand.ID, &operand) != 0) {
        return -1;
    }
    // This also renames an older reference: a row found by its own id 7 under parent 40 is named
    // by 40 after the store.
    multiplex.MuxTabID = operand.ParentID;
    const qint32 offsetAnalog = offsetType == 'A' ? offsetId : 0;
    if (moveUse(m_doc, storedOffsetId, offsetAnalog) != 0)
        return -1;
    // Updated right after the counting, so a second store does not count the same offset again.
    storedOffsetId = offsetAnalog;

    multiplex.ParentID = id;
    // Row 0 is what Read takes for an object without an index, so it is not overwritten.
    if (id != 0 && m_multiplex->Write(id, &multiplex) != 0)
        return -1;
    recordId = id;
    if (moveUse(m_doc, storedVariableId, multiplex.MibID) != 0)
        return -1;
    storedVariableId = multiplex.MibID;
    changed = false;
    return 0;
}

int IndexPageModel::Delete()
{
    if (recordId <= 0 || !m_multiplex || !m_operands)
        return -1;
    if (moveUse(m_doc, storedVariableId, 0) != 0)
        return -1;
    if (m_multiplex->Del(recordId, 0, false) < 0)
        return -1;
    // Without an operand list there is no offset use to give back and no second row to delete.
    if (multiplex.MuxTabID == 0)
        return 0;
    if (moveUse(m_doc, storedOffsetId, 0) != 0)
        return -1;
    return m_operands->Del(recordId, operand.ID, false) < 0 ? -1 : 0;
}
