/*
 * Holds one digital variable for editing: its row, the texts of its two states and its start
 * number in Project.ini. Init binds the document and comes first, Read or Load fills the members,
 * and Store writes them back. The members storedId, storedPvId and storedGroup keep what was last
 * counted, so that Store moves use counts by the difference alone. A Store that fails halfway
 * leaves the members partly updated, so its caller keeps a copy to put back.
 */
#include "DmibBasisModel.h"

#include "CDAOStructSet.h"
#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CNameList.h"
#include "CTextList.h"
#include "CVisuDoc.h"
#include "CaseBlindLookup.h"
#include "PrivateProfile.h"
#include "SheetProtocol.h"
#include "UserMessages.h"
#include "VariableRecords.h"

namespace {

constexpr unsigned TextInUse = 51552;
constexpr unsigned TextDefaultName = 41869;
const QString StartSection = QStringLiteral("Start_number_DMIB");

}  // namespace

void DmibBasisModel::InitTextMembers(svDMIB_TEXT& row)
{
    row.ParentID = 0;
    row.UseCount = 0;
    for (int slot = 0; slot < 32; ++slot)
        row.text(slot).clear();
}

int DmibBasisModel::Init(CVisuDoc* doc, const QString* name)
{
    m_doc = doc;
    // Cut to the same width as in Store, so the proposed name is not shortened later.
    givenName = name ? name->left(VariableNameWidth) : QString();
    command = doc ? doc->currentCommand() : 0;
    // Without a document or table m_set stays null, and Read, Store and Delete then answer -1.
    m_set = doc ? doc->recordset(TabDmib) : nullptr;
    if (m_set)
        m_set->Read(0, &defaults);
    initFieldAttributes(doc, 2, attributes);
    return 0;
}

bool DmibBasisModel::AttributeOffered(int item) const
{
    return fieldAttributeOffered(attributes, item);
}

int DmibBasisModel::deviceClass() const
{
    return panelClass(m_doc);
}

int DmibBasisModel::language() const
{
    return m_doc ? m_doc->currentLanguage() : 0;
}

QString DmibBasisModel::UniqueName(const QString& base) const
{
    return uniqueVariableName(m_set, base, TextDefaultName, defaults.Name);
}

int DmibBasisModel::Read(qint32 id)
{
    if (!m_set)
        return -1;
    currentId = id;
    // The row is read into a local, so a failed read leaves the record as it was.
    svDMIB row;
    if (m_set->Read(id, &row) != 0)
        return -1;
    record = row;
    // Under the New command a nonzero id is only a template. With id 25 the members take the
    // values of row 25, but currentId becomes 0 and the name is the one given to Init or a
    // generated one.
    const bool isNew = id == 0 || command == SheetCommand::New;
    if (isNew) {
        currentId = 0;
        record.Name = !givenName.isEmpty() ? givenName : UniqueName(QString());
    }
    svDMIB_TEXT text0, text1;
    if (readDigitalText(m_doc, record.Text_0ID, text0) != 0 || readDigitalText(m_doc, record.Text_1ID, text1) != 0)
        return -1;
    // This copies the proposed name into typedName before record.Name is cleared below, so
    // UpdateChangeMask sees the name of a new object as changed.
    fillMembers(text0, text1);
    if (isNew) {
        // A new object counts everything it refers to at its first store.
        record.Name.clear();
        storedGroup.clear();
        storedPvId = 0;
        for (DmibStateText& state : texts)
            state.storedId = 0;
    }
    return 0;
}

void DmibBasisModel::fillMembers(const svDMIB_TEXT& text0, const svDMIB_TEXT& text1)
{
    typedName = record.Name;
    group = storedGroup = record.Group1;
    mode = record.Mode;
    storedPvId = record.PVID;
    defaultState = record.DefVal ? 1 : 0;
    // Languages count from 1 and slots from 0, so language 3 reads slot 2. Without a document the
    // slot is -1 and both texts stay empty.
    const int slot = language() - 1;
    const qint32 ids[2] = {record.Text_0ID, record.Text_1ID};
    const svDMIB_TEXT* rows[2] = {&text0, &text1};
    for (int s = 0; s < 2; ++s) {
        DmibStateText& state = texts[std::size_t(s)];
        state = DmibStateText();
        state.id = state.storedId = ids[s] > 0 ? ids[s] : 0;
        if (state.id > 0 && slot >= 0 && slot < 32)
            state.text = rows[s]->text(slot);
    }
    comment = record.Comment;
    option = (record.VarState & 0x4000) != 0;
    changeMask = 0;
}

int DmibBasisModel::Load(qint32 id)
{
    // An id of -1 stands for a new object and reads row 0, just as 0 does.
    const int rc = Read(id == -1 ? 0 : id);
    modified = command == SheetCommand::New;
    return rc;
}

void DmibBasisModel::UpdateChangeMask()
{
    int mask = 0;
    auto mark = [&mask](int item, bool changed) {
        if (changed)
            mask |= 1 << (item - 1);
    };
    mark(1, typedName != record.Name);
    mark(2, group != record.Group1);
    mark(3, mode != record.Mode);
    mark(4, comment != record.Comment);
    mark(5, defaultState != (record.DefVal ? 1 : 0));
    mark(6, texts[0].changed || texts[0].id != texts[0].storedId);
    mark(7, texts[1].changed || texts[1].id != texts[1].storedId);
    // Item n owns bit n - 1: a changed name (1) and default state (5) give 1 + 16 = 17. The item
    // bits are rebuilt on each call, while 0x1000 is carried over from the old mask.
    changeMask = (changeMask & 0x1000) | mask;
}

int DmibBasisModel::Check()
{
    UpdateChangeMask();
    return 1;
}

// Writes the typed texts and enters their row ids in the record, but counts no uses; Store does
// that from id and storedId. Without a text table or a valid language slot it succeeds only when
// no text was typed.
int DmibBasisModel::storeTexts()
{
    CDaoUserRecordset* set = m_doc->recordset(TabDmibText);
    const int slot = language() - 1;
    if (!set || slot < 0 || slot >= 32)
        return texts[0].changed || texts[1].changed ? -1 : 0;
    bool anyChanged = false;
    for (int s = 0; s < 2; ++s) {
        DmibStateText& state = texts[std::size_t(s)];
        if (!state.changed)
            continue;
        anyChanged = true;
        // Two equal new texts become one row that both states name.
        if (s == 1 && texts[0].changed && state.text == texts[0].text) {
            // If state 0 has just been written to row 12 and state 1 has the same text, state 1
            // takes id 12 without a second write.
            state.id = texts[0].id;
            continue;
        }
        svDMIB_TEXT row;
        if (readDigitalText(m_doc, state.id, row) != 0)
            return -1;
        // Only the current language is replaced. The other languages come from the row read above,
        // also when the text moves to a row of its own.
        row.text(slot) = state.text;
        if (state.id <= 0 || state.localEdit) {
            const qint32 id = m_doc->GetNewMasterID();
            if (id <= 0)
                return -1;
            row.ParentID = id;
            // A new row starts at 0 because Store adds the use afterwards, when id differs from
            // storedId.
            row.UseCount = 0;
            state.id = id;
        }
        if (set->Write(row.ParentID, &row) != 0)
            return -1;
    }
    record.Text_0ID = texts[0].id;
    record.Text_1ID = texts[1].id;
    if (anyChanged) {
        for (DmibStateText& state : texts) {
            state.changed = false;
            state.localEdit = false;
        }
        if (CTextList* list = m_doc->GetTextList())
            list->OnUpdate();
    }
    return 0;
}

// The texts go before the variable because the record needs their final ids, and the counters
// follow once the row is written. The stored members advance only after the counting, so a
// repeated store without changes moves no counter.
int DmibBasisModel::Store(qint32 id)
{
    if (!m_set || !m_doc)
        return -1;
    record.Name = typedName.left(VariableNameWidth);
    record.Group1 = group;
    record.Comment = comment;
    record.Mode = quint8(mode);
    record.DefVal = quint8(defaultState ? 1 : 0);
    record.VarState = option ? 0x4000 : 0;
    if (group != storedGroup && moveGroupUse(m_doc, storedGroup, group) != 0)
        return -1;
    // A text row that could not be written must not be named by the variable.
    if (storeTexts() != 0)
        return -1;
    // A caller without an id of its own stores the object being edited.
    if (id < 1)
        id = currentId;
    record.CommonID = id;
    if (m_set->Write(id, &record) != 0)
        return -1;

    CDAOStructSet* connections = countingSet(m_doc, TabPc);
    // A connection changed from 4 to 9 takes one use from 4 and gives one to 9. An id of 0 means
    // no connection and is not counted.
    if (record.PVID != storedPvId && connections) {
        if ((storedPvId > 0 && connections->MoveCounter(storedPvId, -1) < 0)
            || (record.PVID > 0 && connections->MoveCounter(record.PVID, +1) < 0))
            return -1;
    }
    // New uses first, then the releases: a row one state leaves and the other takes is
    // never withdrawn on the way.
    CDAOStructSet* textSet = countingSet(m_doc, TabDmibText);
    // If the states swap rows 7 and 8, both rows first gain a use and then lose one, so neither
    // count touches zero in between.
    for (const DmibStateText& state : texts) {
        if (state.id != state.storedId && state.id > 0 && (!textSet || textSet->MoveCounter(state.id, +1) < 0))
            return -1;
    }
    for (DmibStateText& state : texts) {
        if (state.id != state.storedId) {
            if (releaseDigitalText(m_doc, state.storedId) != 0)
                return -1;
            state.storedId = state.id;
        }
    }
    storedId = currentId = id;
    storedPvId = record.PVID;
    storedGroup = group;
    // The object exists from now on. The document's command changes too, because Init takes its
    // command from there.
    if (command == SheetCommand::New) {
        command = SheetCommand::Properties;
        m_doc->setCurrentCommand(SheetCommand::Properties);
    }
    if (CNameList* names = m_doc->nameList(TabDmib))
        names->OnUpdate();
    if (CTextList* list = m_doc->GetTextList())
        list->OnUpdate();
    changeMask = 0;
    modified = false;
    // The key contains currentId, so this has to follow its assignment above.
    SaveNextNumber(1);
    return 0;
}

int DmibBasisModel::Delete()
{
    if (!m_set || currentId == 0)
        return -1;
    if (record.UseCount > 0) {
        DisplayUserMessage(TextInUse, CaptionWarning, 0, record.Name, QString::number(record.UseCount));
        return -1;
    }
    if (m_set->Del(currentId, 0, false) < 0)
        return -1;
    // When both states name the same row it is released twice, matching the two uses Store
    // counted.
    for (const qint32 text : {record.Text_0ID, record.Text_1ID}) {
        if (releaseDigitalText(m_doc, text) != 0)
            return -1;
    }
    if (CTextList* list = m_doc->GetTextList())
        list->OnUpdate();
    return 0;
}

bool DmibBasisModel::StartNumberUsed() const
{
    return deviceClass() == 1;
}

QString DmibBasisModel::iniPath() const
{
    return m_doc ? resolveCaseBlind(m_doc->GetProjectFolder(), QStringLiteral("Project.ini")) : QString();
}

int DmibBasisModel::SaveNextNumber(int mode)
{
    if (!m_doc || !m_doc->currentDevice())
        return -1;
    if (!StartNumberUsed() || m_doc->GetProjectFolder().isEmpty())
        return 0;
    PrivateProfile ini(iniPath());
    const QString key = QStringLiteral("ID_%1").arg(currentId);
    // The default of -2 marks a missing key, and any negative value is taken as 0.
    if (mode == 0) {
        const int value = ini.getInt(StartSection, key, -2);
        startNumber = value < 0 ? 0 : value;
        return 0;
    }
    // An object without an id has no key to write under, which counts as success.
    if (currentId <= 0)
        return 0;
    return ini.writeInt(StartSection, key, startNumber) ? 0 : -1;
}

void DmibBasisModel::TurnIntoNew(const QString& typed) { turnBasicIntoNew(*this, typed); }

void DmibBasisModel::TurnIntoCopy()
{
    turnBasicIntoCopy(*this);
    // The copy names the same texts and counts its own uses of them.
    for (DmibStateText& state : texts)
        state.storedId = 0;
}
