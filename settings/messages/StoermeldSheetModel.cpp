/*
 * Holds one error or status message while its sheet is open and stores it together with its
 * functions, PLC connection, texts and use counts. Load or LoadRequest fills record, ToValues
 * copies it into the editable values, Exchange checks these and copies them back, and OnSheetApply
 * runs the bit check and StoreAll. m_previousPvId, m_storedGroup and m_copiedReferences remember
 * which uses are already counted, so that a store moves only the difference. They must change
 * together with the record they describe.
 */
#include "StoermeldSheetModel.h"

#include "BitArrayConflict.h"
#include "CDAOStructSet.h"
#include "CDaoUserRecordset.h"
#include "CDelete.h"
#include "CDeviceDll.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "DocumentObjectDelete.h"
#include "HelpPageChoice.h"
#include "MessageTexts.h"
#include "SheetStoreScope.h"
#include "UserMessages.h"
#include "UserPrompts.h"
#include "VariableRecords.h"

namespace {

constexpr int ErrorType = 2, StatusType = 3;
constexpr int ErrorArrayKind = 1, StatusArrayKind = 3;
constexpr int PcModeMessageBit = 8;

}  // namespace

// Without a device the feature word is 0, which leaves only the Window box enabled. m_storedId
// becomes -1 here and 0 once Load succeeds, so a failed load can be told from a sheet not yet
// stored.
StoermeldSheetModel::StoermeldSheetModel(CVisuDoc* doc) : m_doc(doc)
{
    // Everything but the status type counts as an error message, a missing document included.
    m_isError = !doc || doc->currentObjectType() != StatusType;
    m_currentId = doc ? doc->currentObjectId() : 0;
    CDeviceDll* device = doc ? doc->currentDevice() : nullptr;
    m_family = device ? device->GetDeviceType() : 0;
    const unsigned feature = device ? (m_isError ? device->GetDescWord740() : device->GetDescWord764()) : 0;
    m_states = msgflags::StatesFor(feature, device ? device->GetDescInt88() : -1, m_isError);
    m_ownTexts.Bind(doc);
    m_plc = makePlcConnectionPage();
    m_functions = makeFunctionPage();
    m_functions->SetDocument(doc);
    m_functions->SetEventMask(m_isError ? ErrorEvents : StatusEvents, 0);
    m_hasFunctions = device && device->HasFeature(m_isError ? ErrorType : StatusType);
    m_plc->Setup(doc, this, PcModeMessageBit);
    m_plc->SetObjectId(m_isError ? ErrorArrayKind : StatusArrayKind);
    m_storedId = -1;
}

StoermeldSheetModel::~StoermeldSheetModel() = default;

const TableDefinition& StoermeldSheetModel::table() const
{
    return m_isError ? VERRORMSG_Def : VSTATUSMSG_Def;
}

// Fills record, texts and values, but not the function and connection pages; Load and LoadRequest
// do that afterwards from the ids in record.
int StoermeldSheetModel::Read(qint32 id)
{
    CDaoUserRecordset* set = m_doc ? m_doc->recordset(m_isError ? TabErrorMsg : TabStatusMsg) : nullptr;
    if (!set || set->Read(id > 0 ? id : 0, &record) != 0)
        return -1;
    if (id <= 0) {
        record.CommonID = 0;
        if (msgflags::StartsWithWindow(m_family))
            record.ErrorGroup = qint16(quint16(record.ErrorGroup) | msgflags::Bits[msgflags::Window]);
    }
    // A row without a TextID falls back to the message's own id as text key.
    if (m_texts->Load(record.TextID > 0 ? record.TextID : id) != 0)
        return -1;
    // The group whose use is counted now; storePage compares against it.
    m_storedGroup = record.Group1;
    ToValues();
    return 0;
}

void StoermeldSheetModel::ToValues()
{
    name = record.Name;
    group = record.Group1;
    comment = record.Comment;
    prio = record.Prio;
    // The field is signed but read as unsigned: a stored -1 shows as 65535, which Exchange then
    // refuses.
    number = quint16(record.ErrorNumber);
    boxes = msgflags::BoxesFromFlags(record.ErrorGroup);
    modified = false;
}

// The record has to come first, since the function page and the connection page are loaded by its
// FktID and PVID.
int StoermeldSheetModel::Load()
{
    if (Read(m_currentId) != 0)
        return -1;
    if (m_functions->LoadObject(record.FktID) != 0)
        return -1;
    m_plc->SetBitArrayInfo(record.BitOffset, record.Symbol_Msg_Bit);
    m_previousPvId = record.PVID;
    if (m_plc->LoadPc(record.PVID) != 0)
        return -1;
    newObjectMode = m_currentId == 0;
    m_storedId = 0;
    return 0;
}

// Both ranges are checked before record is touched. The box check comes later, so when it refuses,
// record already holds the new name, comment, group, priority and number, but still the old
// ErrorGroup.
unsigned StoermeldSheetModel::Exchange(int* focus)
{
    if (prio < 0 || prio > 15) {
        if (focus)
            *focus = IdPrio;
        return 1;
    }
    if (number < 0 || number > 9999) {
        if (focus)
            *focus = IdNumber;
        return 1;
    }
    record.Name = name.left(31);
    record.Comment = comment;
    record.Group1 = group;
    record.Prio = quint8(prio);
    record.ErrorNumber = qint16(quint16(number));
    int box = 0;
    if (const unsigned message = msgflags::CheckBoxes(m_family, boxes, &box)) {
        if (focus)
            *focus = msgflags::ControlIds[std::size_t(box)];
        return message;
    }
    record.ErrorGroup = msgflags::FlagsFromBoxes(boxes);
    return 0;
}

// Also answers 0 when the connection page refuses its own input. Index -1 means no bit is used, so
// there is nothing to collide with.
int StoermeldSheetModel::CheckBitArray()
{
    if (!m_plc->ValidatePc())
        return 0;
    PlcConnectionPage::BitPlace place = m_plc->BitArrayPlace();
    if (place.index == -1)
        return 1;
    // Without the plug-in's word the station is the one of the message's own connection.
    if (place.stationName.isEmpty())
        place.stationName = StationNameOfPc(m_doc, m_plc->GetPcId() > 0 ? m_plc->GetPcId() : record.PVID);
    QString other;
    if (!FindBitArrayConflict(m_doc, table(), m_currentId, place.index, place.stationName, place.maxStations, &other))
        return 1;
    DisplayUserMessage(MessageText::BitUsed, CaptionError, 0, QString::number(place.index), other, QString());
    return 0;
}

// Turns StoreAll's 0 or -1 into the sheet's 1 or 0. It does not call Exchange, so the edited
// values must already be in record.
int StoermeldSheetModel::OnSheetApply(int)
{
    if (!CheckBitArray())
        return 0;
    return StoreAll() == 0 ? 1 : 0;
}

int StoermeldSheetModel::StoreAll()
{
    if (!m_doc)
        return -1;
    // The savepoint covers only the database; these copies let fail() put the members back as
    // well. A member newly changed during the store needs a copy here too.
    const svERRORMSG kept = record;
    const qint32 keptCurrent = m_currentId, keptStored = m_storedId, keptPrevious = m_previousPvId;
    const QString keptGroup = m_storedGroup;
    const bool keptCopied = m_copiedReferences;
    // The text edit keeps its own use counts: a placed reference stays counted until the
    // sheet is cancelled, also when this store fails.
    SheetStoreScope scope(m_doc, {});
    auto fail = [&] {
        scope.rollback();
        record = kept;
        m_currentId = keptCurrent;
        m_storedId = keptStored;
        m_previousPvId = keptPrevious;
        m_storedGroup = keptGroup;
        m_copiedReferences = keptCopied;
        return -1;
    };
    if (!scope.isActive())
        return fail();
    qint32 id = m_currentId;
    // Id 0 marks a message never stored. If a later step fails, fail() sets m_currentId back to 0
    // and the next attempt draws a new id.
    if (id == 0) {
        id = m_doc->GetNewMasterID();
        if (id <= 0)
            return fail();
    }
    m_currentId = m_storedId = id;
    record.CommonID = id;
    // Functions and connection are stored before the message row, because that row carries their
    // ids.
    if (m_functions->StoreFunctions(id) != 0)
        return fail();
    record.FktID = m_functions->GetFirstFunctionId();
    if (m_plc->SavePc() != 0)
        return fail();
    record.PVID = m_plc->GetPcId();
    // Changing from connection 5 to 8 adds a use to 8 and takes one from 5; an unchanged
    // connection moves nothing. An id of 0 on either side has no counter.
    if (record.PVID != m_previousPvId) {
        CDAOStructSet* pcs = countingSet(m_doc, TabPc);
        if (!pcs || (record.PVID > 0 && pcs->MoveCounter(record.PVID, +1) < 0)
            || (m_previousPvId > 0 && pcs->MoveCounter(m_previousPvId, -1) < 0))
            return fail();
        m_previousPvId = record.PVID;
    }
    int bitIndex = -1;
    m_plc->GetBitArrayInfo(&bitIndex, &record.Symbol_Msg_Bit);
    record.BitOffset = bitIndex;
    // A failed commit is handled like a failed write, so the members never claim a store that did
    // not last.
    if (storePage(id) != 0 || !scope.commit())
        return fail();
    // Name list, command and list view follow only after the commit; a store that fails leaves
    // them alone.
    if (CNameList* names = m_doc->nameList(m_isError ? TabErrorMsg : TabStatusMsg))
        names->OnUpdate();
    if (m_doc->currentCommand() == SheetCommand::New)
        m_doc->setCurrentCommand(SheetCommand::Properties);
    newObjectMode = false;
    modified = false;
    m_doc->RefreshListView();
    return 0;
}

// Runs inside StoreAll's savepoint and relies on it: a failure halfway returns -1 without undoing
// its own writes.
int StoermeldSheetModel::storePage(qint32 id)
{
    // Texts kept under another key (older projects) move to the message's own id; their
    // references stay counted once, now by the moved rows.
    const qint32 movedFrom = !m_copiedReferences && record.TextID > 0 && record.TextID != id ? record.TextID : 0;
    record.CommonID = id;
    record.TextID = id;
    const int texts = m_texts->Store(id);
    // Only results below -1 are failures; -1 goes on and leaves DDIBID at 0.
    if (texts < -1)
        return -1;
    if (m_copiedReferences) {
        // A copy's references are new uses of the objects its source shows.
        for (int n = 0; n < m_texts->referenceCount(); ++n) {
            const RefTextModel::Slot slot = m_texts->slot(n);
            CDAOStructSet* counted = m_doc->GetStructSetForType(slot.type);
            if (!counted || counted->MoveCounter(slot.id, +1) < 0)
                return -1;
        }
    }
    record.DDIBID = texts == 0 ? id : 0;
    if (movedFrom > 0) {
        CDaoUserRecordset* oldTexts = m_doc->GetRecordsetForType(m_isError ? 'e' : 's');
        CDaoUserRecordset* oldReferences = m_doc->recordset(TabMibList);
        if (!oldTexts || !oldReferences || oldTexts->Del(movedFrom, 0, false) < 0
            || oldReferences->Del(movedFrom, 0, false) < 0)
            return -1;
    }
    // The group's use moves only when it differs from the one last counted, so applying twice does
    // not count twice.
    if (record.Group1 != m_storedGroup && moveGroupUse(m_doc, m_storedGroup, record.Group1) != 0)
        return -1;
    CDaoUserRecordset* set = m_doc->recordset(m_isError ? TabErrorMsg : TabStatusMsg);
    if (!set || set->Write(id, &record) != 0)
        return -1;
    m_storedGroup = record.Group1;
    // The references are counted now; left set, the flag would add them again at the next store.
    m_copiedReferences = false;
    return 0;
}

// With newCurrent 0 the row of id only serves as a template: LoadRequest(12, 0) shows the content
// of 12, but a store creates a new message. With both equal, the sheet switches to that message.
int StoermeldSheetModel::LoadRequest(qint32 id, qint32 newCurrent)
{
    m_currentId = newCurrent;
    if (Read(id) != 0)
        return -1;
    m_copiedReferences = m_currentId == 0 && id > 0;
    if (m_currentId == 0) {
        // A template for a new message.
        record.CommonID = 0;
        record.Name.clear();
        name.clear();
        // With no group remembered, the store counts the template's group as a new use instead of
        // treating it as unchanged.
        m_storedGroup.clear();
    }
    if (m_functions->Reload(record.FktID) != 0)
        return -1;
    // A template's connection is not yet used by the new message. Previous id 0 makes the store
    // add a use without taking one from the source.
    if (record.PVID > 0 && newCurrent == 0) {
        m_plc->CountNewBit(OnGetName());
        m_previousPvId = 0;
    } else {
        m_plc->SetBitArrayInfo(record.BitOffset, record.Symbol_Msg_Bit);
        if (m_plc->OnReload(record.PVID) != 0)
            return -1;
        m_previousPvId = record.PVID;
        // While a new object is being made, a loaded connection is handed on as a new one, again
        // with no earlier use to give back.
        if (record.PVID != 0 && newObjectMode) {
            m_plc->SaveAsNew();
            m_previousPvId = 0;
        }
    }
    if (onReloaded)
        onReloaded();
    return 0;
}

void StoermeldSheetModel::StartNew(const QString& typedName)
{
    LoadRequest(0, 0);
    if (m_doc)
        m_doc->setCurrentCommand(SheetCommand::New);
    // Set after LoadRequest, which reads newObjectMode and overwrites name from the record.
    newObjectMode = true;
    name = typedName;
    modified = true;
}

void StoermeldSheetModel::StartCopy(const QString& typedName)
{
    const qint32 source = m_currentId;
    // The caller may pass the model's own name member, which LoadRequest clears; the copy survives
    // that.
    const QString keptName = typedName;
    LoadRequest(source, 0);
    if (m_doc)
        m_doc->setCurrentCommand(SheetCommand::New);
    newObjectMode = true;
    name = keptName;
    modified = true;
}

// Takes back only the counts made while editing the text; record and values stay as they are.
void StoermeldSheetModel::Cancel()
{
    m_texts->uses().Rollback();
}

QString StoermeldSheetModel::OnGetName()
{
    return nameControlText ? nameControlText().left(31) : name;
}

int StoermeldSheetModel::DeleteObject()
{
    if (!m_doc || m_currentId < 1)
        return 0;
    if (DisplayUserMessage(MessageText::ConfirmDelete, CaptionWarning, MessageBox::OkCancel) != Answer::Ok)
        return 0;
    CDaoUserRecordset* set = m_doc->recordset(m_isError ? TabErrorMsg : TabStatusMsg);
    if (!set || set->Read(m_currentId, &record) != 0)
        return -1;
    DocumentObjectDelete project(m_doc);
    // The inner block destroys the deleter before the list view is refreshed, while project still
    // exists.
    int rc = 0;
    {
        CDelete deleter;
        deleter.Begin(&project, true, false, false);
        rc = deleter.DeleteByType(m_isError ? ErrorType : StatusType, m_currentId, false);
    }
    m_doc->RefreshListView();
    return rc;
}

// Reads the stored row again first, so that edits waiting in record are not written along with the
// help page. Returns the message id after a change and 0 if nothing changed.
qint32 StoermeldSheetModel::Lookup(const std::function<qint32(qint32)>& choose)
{
    if (!m_doc || m_currentId == 0)
        return 0;
    CDaoUserRecordset* set = m_doc->recordset(m_isError ? TabErrorMsg : TabStatusMsg);
    if (!set || set->Read(m_currentId, &record) != 0)
        return -1;
    const qint32 chosen = choose ? choose(record.HelpID) : record.HelpID;
    m_doc->setCurrentCommand(SheetCommand::Properties);
    if (chosen == record.HelpID)
        return 0;
    const qint32 previous = record.HelpID;
    record.HelpID = chosen;
    // Only the help page changes: the texts stay as they are stored.
    if (set->Write(m_currentId, &record) != 0) {
        // The chooser has already moved the use, so a failed write must reverse it, or the counts
        // would no longer match the stored HelpID.
        giveBackHelpPageChoice(m_doc, previous, chosen);
        record.HelpID = previous;
        return -1;
    }
    return m_currentId;
}

int StoermeldSheetModel::OnSheetLoad(qint32 id, int)
{
    return LoadRequest(id, id);
}

// The given model stays the caller's and must outlive its use here. It is loaded at once with the
// current texts; null switches back to the built-in model without loading.
void StoermeldSheetModel::UseTextModel(RefTextModel* texts)
{
    m_texts = texts ? texts : &m_ownTexts;
    if (texts)
        m_texts->Load(record.TextID > 0 ? record.TextID : m_currentId);
}
