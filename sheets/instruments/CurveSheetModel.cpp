/*
 * Holds the state of a curve being edited and writes it to its row, keeping the use counts of its
 * group and variables in step. Init comes first, then Read; the page passes its entries through
 * Exchange, and StoreAll wraps Store in a scope that can be rolled back. The stored... members
 * record what is already counted, so a store can replace old uses with new ones. A shownId of 0
 * means a curve that has no row yet, and Load then treats the chosen row as a template.
 */
#include "CurveSheetModel.h"

#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "SheetStoreScope.h"
#include "VariableRecords.h"

CurveSheetModel::CurveSheetModel() = default;

// Moves state from -2 to -1; Read and Load refuse to work before that. The edit id stays 0 for the
// New command, which later makes StoreAll request an id.
int CurveSheetModel::Init(CVisuDoc* doc, const QString* name)
{
    m_doc = doc;
    m_set = doc ? doc->recordset(TabCurve) : nullptr;
    givenName = name ? name->left(VariableNameWidth) : QString();
    command = doc ? doc->currentCommand() : 0;
    m_editId = doc && command != SheetCommand::New ? doc->currentObjectId() : 0;
    CDeviceDll* device = doc ? doc->currentDevice() : nullptr;
    m_triggered = device && device->SupportsTriggeredRecording();
    m_uses.Begin(doc);
    state = -1;
    modified = false;
    return doc ? 0 : -1;
}

QString CurveSheetModel::UniqueName(const QString& base) const
{
    return uniqueVariableName(m_set, base, InstrumentText::CurveDefaultName, QStringLiteral("Curve_0"));
}

void CurveSheetModel::fillMembers()
{
    typedName = record.Name;
    group = storedGroup = record.Group1;
    comment = record.Comment;
    // The two low bits are independent: 1 means the second variable only, 2 the trigger option
    // only, and 3 both.
    secondOn = (record.TriggerMode & 1) != 0;
    triggerOption = (record.TriggerMode & 2) != 0;
    bufferSize = record.BufferSize;
}

int CurveSheetModel::Read(qint32 id)
{
    if (state < -1 || !m_set)
        return -1;
    shownId = id;
    // Read into a local, so a failed read leaves record as it was.
    svCURVE row;
    if (m_set->Read(id, &row) != 0)
        return -1;
    // Id 0 is read like any other row and supplies a new curve's starting values; its name is then
    // the given one or, without one, a generated unique name.
    record = row;
    if (id == 0)
        record.Name = !givenName.isEmpty() ? givenName : UniqueName(QString());
    fillMembers();
    storedFirst = record.MibID1;
    storedSecond = record.MibID2;
    m_uses.TrackObject('A', storedFirst);
    m_uses.TrackObject('A', storedSecond);
    state = 0;
    return 0;
}

int CurveSheetModel::Load(qint32 id)
{
    if (state < -1 || !m_set)
        return -1;
    svCURVE row;
    if (m_set->Read(id, &row) != 0)
        return -1;
    record = row;
    if (shownId != 0) {
        shownId = id;
        fillMembers();
        storedFirst = record.MibID1;
        storedSecond = record.MibID2;
    } else {
        // Kept new: the template's values under no id and no name; what it refers to is
        // counted at the first store.
        record.CommonID = 0;
        record.UseCount = 0;
        record.Name.clear();
        // fillMembers would overwrite both, so they are saved and put back. The group itself comes
        // from the template while storedGroup keeps its old value: with "" stored and "G" in the
        // template, the next Store sees a difference and moves the use to "G".
        const QString name = typedName;
        const QString keptGroup = storedGroup;
        fillMembers();
        typedName = name;
        storedGroup = keptGroup;
        storedFirst = storedSecond = 0;
    }
    state = 0;
    modified = false;
    return 0;
}

// Both checks come before the first assignment, so a refusal changes nothing. The upper bound
// matches the qint16 that Store casts to: 32767 passes, 32768 is refused. The first variable needs
// a text and a listed id, while a missing second one becomes 0.
bool CurveSheetModel::Exchange(const CurveInput& input, InstrumentFailure* failure)
{
    if (input.bufferSize < 1 || input.bufferSize > 32767) {
        *failure = {IdBuffer, 0, true, 1, 32767};
        return false;
    }
    if (input.firstText.trimmed().isEmpty() || input.firstId <= 0) {
        *failure = {IdFirst, InstrumentText::NameRequired, false, 0, 0};
        return false;
    }
    bufferSize = int(input.bufferSize);
    record.MibID1 = input.firstId;
    record.MibID2 = input.secondId > 0 ? input.secondId : 0;
    return true;
}

// Use counts change before the row is written, so a failure here can leave them half done.
// StoreAll undoes that, which is why it is the one to call for a complete store.
int CurveSheetModel::Store(qint32 id)
{
    if (!modified)
        return 0;
    if (!m_set || !m_doc)
        return -1;
    record.CommonID = id;
    record.Name = typedName.left(VariableNameWidth);
    record.Group1 = group;
    record.Comment = comment;
    record.BufferSize = qint16(bufferSize);
    record.TriggerMode = quint8((secondOn ? 1 : 0) | (triggerOption ? 2 : 0));
    if (group != storedGroup && moveGroupUse(m_doc, storedGroup, group) != 0)
        return -1;
    if (m_uses.ReplaceUse('A', storedFirst, record.MibID1) != 0
        || m_uses.ReplaceUse('A', storedSecond, record.MibID2) != 0)
        return -1;
    svCURVE row = record;
    if (m_set->Write(id, &row) != 0)
        return -1;
    // Updated only after the write succeeded; the next store then replaces uses starting from
    // these values and does not count them again.
    storedFirst = record.MibID1;
    storedSecond = record.MibID2;
    storedGroup = group;
    shownId = id;
    if (CNameList* names = m_doc->nameList(TabCurve))
        names->OnUpdate();
    if (CNameList* groups = m_doc->nameList(TabGroup))
        groups->OnUpdate();
    // The curve has a row from here on, so both the model and the document leave the New command.
    if (command == SheetCommand::New) {
        command = SheetCommand::Properties;
        m_doc->setCurrentCommand(SheetCommand::Properties);
    }
    state = 0;
    modified = false;
    return 0;
}

int CurveSheetModel::StoreAll()
{
    if (!m_doc)
        return -1;
    // The scope's rollback does not reach these members, so they are copied before anything
    // changes and restored by fail. Without that, a retry would regard uses as counted and an id
    // as assigned although both were rolled back.
    const svCURVE keptRecord = record;
    const qint32 keptFirst = storedFirst, keptSecond = storedSecond, keptShown = shownId, keptEdit = m_editId;
    const QString keptGroup = storedGroup;
    const int keptCommand = command;
    const bool keptModified = modified;
    SheetStoreScope scope(m_doc, {&m_uses});
    auto fail = [&] {
        scope.rollback();
        record = keptRecord;
        storedFirst = keptFirst;
        storedSecond = keptSecond;
        shownId = keptShown;
        m_editId = keptEdit;
        storedGroup = keptGroup;
        command = keptCommand;
        modified = keptModified;
        m_doc->setCurrentCommand(keptCommand);
        return -1;
    };
    if (!scope.isActive())
        return fail();
    if (!modified)
        return 0;
    // Only a curve without a row takes a new id. A second apply finds m_editId set and writes to
    // the same row.
    if (m_editId == 0) {
        record.CommonID = m_doc->GetNewMasterID();
        record.UseCount = 0;
        if (record.CommonID <= 0)
            return fail();
        m_editId = record.CommonID;
    }
    const qint32 id = m_editId;
    if (Store(id) != 0 || !scope.commit())
        return fail();
    // Set after the commit, so ResultId names only a curve that was really stored.
    m_resultId = id;
    m_doc->RefreshListView();
    return 0;
}

int CurveSheetModel::OnSheetApply(int /*fromBasic*/)
{
    return StoreAll() == 0 ? 1 : 0;
}

int CurveSheetModel::OnSheetLoad(qint32 id, int newEditId)
{
    // A new curve keeps id 0 until its store takes a new one: a template never changes it.
    if (shownId != 0 || newEditId == 0)
        m_editId = newEditId;
    // Drops pending use changes of the previous curve before Load replaces the values they belong
    // to.
    m_uses.Rollback();
    const int rc = Load(id);
    if (rc == 0 && shownId == 0)
        m_editId = 0;
    if (onReloaded)
        onReloaded();
    return rc;
}

// Zeroing shownId first sends Load into its template branch with row 0. That branch keeps the old
// name and stored group and clears modified, so all three are set afterwards; modified must be
// true or Store would write nothing.
void CurveSheetModel::TurnIntoNew()
{
    shownId = 0;
    m_editId = 0;
    OnSheetLoad(0, 0);
    command = SheetCommand::New;
    if (m_doc)
        m_doc->setCurrentCommand(SheetCommand::New);
    typedName = UniqueName(QString());
    storedGroup.clear();
    storedFirst = storedSecond = 0;
    modified = true;
}

void CurveSheetModel::TurnIntoCopy()
{
    // Saved first because Load replaces typedName with the row's name, which the copy's unique
    // name should not be based on.
    const QString name = typedName;
    const qint32 from = shownId;
    m_editId = 0;
    m_uses.Rollback();
    Load(from);
    // Cleared after Load, so that an existing curve is reloaded in full, group included. Zeroed
    // stored values make the first store count the copy's variables and group as new uses.
    shownId = 0;
    record.CommonID = 0;
    record.UseCount = 0;
    storedFirst = storedSecond = 0;
    storedGroup.clear();
    command = SheetCommand::New;
    if (m_doc)
        m_doc->setCurrentCommand(SheetCommand::New);
    typedName = UniqueName(name);
    modified = true;
    if (onReloaded)
        onReloaded();
}
