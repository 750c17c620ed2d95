/*
 * Holds a working copy of one key's entry, sets up the function page and the PLC connection pages
 * over it, and stores it all in one scope. Init fills the general page's values and creates the
 * pages, so it has to succeed before Apply or the page accessors are used. Apply validates first,
 * then stores functions, key PC and LED PC in turn, because the ids they yield go into the row
 * that storeRow writes last. The use counters of the PCs move along with the ids in the row.
 */
#include "KeyAssignSheetModel.h"

#include "CDAOStructSet.h"
#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "SheetStoreScope.h"
#include "TransferServices.h"
#include "UserMessages.h"

// What a PLC page asks of its sheet, answered for the key's page or the LED's.
class KeyAssignSheetModel::PcSheet final : public SheetInterface {
public:
    PcSheet(KeyAssignSheetModel& sheet, bool led) : m_sheet(sheet), m_led(led) {}

    // The general page runs the sheet's apply.
    int OnSheetApply(int) override { return 1; }
    int OnSheetLoad(qint32, int) override { return 0; }
    QString OnGetName() override { return m_sheet.SymbolProposal(m_led); }
    int OnArrayPcMade(qint32 pcId, int kind) override
    {
        // Only the key's own array names the key bit; an LED array made meanwhile does not.
        if (!m_led)
            m_sheet.m_entry.row.FKeyID = pcId;
        return m_sheet.onArrayPcMade ? m_sheet.onArrayPcMade(pcId, kind) : 0;
    }

private:
    KeyAssignSheetModel& m_sheet;
    bool m_led;
};

KeyAssignSheetModel::KeyAssignSheetModel(CVisuDoc* doc, const KeyEntry& entry) : m_doc(doc), m_entry(entry)
{
    m_keySheet = std::make_unique<PcSheet>(*this, false);
    m_ledSheet = std::make_unique<PcSheet>(*this, true);
}

// Defaulted here and not in the header, because unique_ptr needs the complete PcSheet to delete
// it.
KeyAssignSheetModel::~KeyAssignSheetModel() = default;

SheetInterface& KeyAssignSheetModel::keySheet() { return *m_keySheet; }

SheetInterface& KeyAssignSheetModel::ledSheet() { return *m_ledSheet; }

void KeyAssignSheetModel::ToValues()
{
    const svFASTKEY& r = m_entry.row;
    name = r.Name;
    comment = r.Comment;
    group = r.Group1;
    // Kept within the ten levels 0 to 9: a stored 12 shows as 9. storeRow applies the same limit
    // on the way back.
    level = qBound(0, int(r.KeyPos), 9);
    firstMode = r.KeyFkt != 0;
    changed = false;
}

// Finds the array PC of the station used last, for a key that has no PC of its own yet. The result
// is 0 when there is no last station or its row is not found.
qint32 KeyAssignSheetModel::defaultArray(bool led) const
{
    qint32 driver = 0, station = 0;
    m_doc->plcDrivers().GetLastStation(&driver, &station);
    CDaoUserRecordset* stations = m_doc->recordset(TabStation);
    if (driver <= 0 || station <= 0 || !stations)
        return 0;
    svSTATION row;
    // The first Read starts at the driver; Read(-1) goes on from there until a nonzero result ends
    // the search.
    for (int rc = stations->Read(driver, &row); rc == 0; rc = stations->Read(-1, &row)) {
        if (row.ID == station)
            return led ? row.LedBitArrayPCID : row.KeyboardArrayPCID;
    }
    return 0;
}

int KeyAssignSheetModel::setUpPc(PlcConnectionPage& page, SheetInterface* sheet, int kind, qint32 id,
                                 int* fixedIndex)
{
    page.Setup(m_doc, sheet, PcMode);
    page.SetObjectId(kind);
    // GetFixedOffset takes the key by pointer, so it gets a local copy and cannot alter the row.
    int key = m_entry.row.Key;
    CDeviceDll* device = m_doc->currentDevice();
    *fixedIndex = device ? device->GetFixedOffset(kind, &key) : -1;
    svPC pc;
    CDaoUserRecordset* pcs = m_doc->recordset(TabPc);
    // Either bit of 0x30 is enough: types 0x10 and 0x20 pass, 0x08 does not. Otherwise the page
    // gets -1 for the index, though *fixedIndex keeps the device's value.
    const bool bitArray = id > 0 && pcs && pcs->Read(id, &pc) == 0 && (pc.PcType & 0x30);
    page.SetBitArrayInfo(bitArray ? *fixedIndex : -1, QString());
    return page.LoadPc(id);
}

int KeyAssignSheetModel::Init()
{
    if (!m_doc)
        return -1;
    ToValues();
    CDeviceDll* device = m_doc->currentDevice();
    m_levelsEnabled = device && device->GetDescInt712() != 0;
    m_functions = makeFunctionPage();
    m_hasFunctions = device && device->HasFeature(ObjectType);
    m_functions->SetDocument(m_doc);
    m_functions->SetEventMask(KeyEvents, 0);
    // Loaded even when the device lacks the feature, since functions() is handed out regardless;
    // m_hasFunctions alone decides whether Apply stores them.
    if (m_functions->LoadObject(m_entry.row.FktID) != 0)
        return -1;
    const svFASTKEY& r = m_entry.row;
    m_keyPc = makePlcConnectionPage();
    // The default array only goes to the page. The row keeps its 0 until storePc takes over the
    // page's id.
    if (setUpPc(*m_keyPc, m_keySheet.get(), KindKey, r.FKeyID != 0 ? r.FKeyID : defaultArray(false), &m_keyIndex) != 0)
        return -1;
    if (m_entry.hasLed()) {
        m_ledPc = makePlcConnectionPage();
        if (setUpPc(*m_ledPc, m_ledSheet.get(), KindLed, r.LedID != 0 ? r.LedID : defaultArray(true), &m_ledIndex) != 0)
            return -1;
    }
    return 0;
}

void KeyAssignSheetModel::ChooseMode(bool first)
{
    if (first == firstMode)
        return;
    firstMode = first;
    changed = true;
}

// The word is cut at its first underscore: with the name "F1", a word "ABC_DEF" gives "F1_ABC". A
// word without an underscore, or with one at the very start, is used whole.
QString KeyAssignSheetModel::SymbolProposal(bool led) const
{
    const QString word = loadText(led ? TextLedBits : TextKeyboard);
    const int cut = word.indexOf(u'_');
    return name + u'_' + (cut > 0 ? word.left(cut) : word);
}

// The page's PC, when it holds one, becomes the field's with the uses moved; 1 when it
// changed the field, 0 when not, -1 on failure.
int KeyAssignSheetModel::storePc(PlcConnectionPage* page, qint32& field)
{
    if (!page)
        return 0;
    if (page->SavePc() != 0)
        return -1;
    const qint32 id = page->GetPcId();
    // The field is left as it is, so the caller can still see the old id and give up its use.
    if (id <= 0)
        return 0;
    if (id != field) {
        // The new PC gains its use before the old one loses its own. Going from 5 to 7 adds one to
        // 7 and takes one from 5; going from 0 to 7 only adds.
        auto* pcs = static_cast<CDAOStructSet*>(m_doc->recordset(TabPc));
        if (!pcs || pcs->MoveCounter(id, 1) < 0 || (field > 0 && pcs->MoveCounter(field, -1) < 0))
            return -1;
    }
    field = id;
    // Also returned when the id stayed the same, so an apply with a PC on the page writes the row
    // even if nothing else changed.
    return 1;
}

int KeyAssignSheetModel::storeRow()
{
    svFASTKEY& r = m_entry.row;
    r.KeyFkt = firstMode ? 1 : 0;
    r.Group1 = group;
    r.Name = name.left(31);
    r.Comment = comment;
    r.KeyPos = quint8(qBound(0, level, 9));
    if (m_hasFunctions)
        r.FuncDesc = m_functions->GetFunctionNames();
    // Drawn once for a row that has none. A failed draw leaves it at 0 or below, which the check
    // before the write catches.
    if (r.CommonID <= 0)
        r.CommonID = m_doc->GetNewMasterID();
    CDaoUserRecordset* set = m_doc->recordset(TabFastKey);
    if (r.CommonID <= 0 || !set || set->Write(r.ID, &r) != 0)
        return -1;
    if (CNameList* groups = m_doc->nameList(TabGroup))
        groups->OnUpdate();
    if (CNameList* keys = m_doc->nameList(TabFastKey))
        keys->OnUpdate();
    return 0;
}

int KeyAssignSheetModel::Apply(KeyEntry* target)
{
    m_stop = Stop::None;
    if (name.trimmed().isEmpty()) {
        DisplayUserMessage(TextNameMissing, CaptionError, 0);
        m_stop = Stop::Name;
        return 0;
    }
    // All validation comes before the scope is opened, so refused input has touched neither
    // project nor row.
    if (!m_keyPc->ValidatePc()) {
        m_stop = Stop::KeyPc;
        return 0;
    }
    if (m_ledPc && !m_ledPc->ValidatePc()) {
        m_stop = Stop::LedPc;
        return 0;
    }
    // Nothing of a failed apply stays, in the project or in the row.
    const svFASTKEY kept = m_entry.row;
    SheetStoreScope scope(m_doc, {});
    // The scope only undoes the project. The row in memory has to be put back separately, or it
    // would keep ids that were rolled back.
    auto fail = [&] {
        scope.rollback();
        m_entry.row = kept;
        m_stop = Stop::Store;
        return 0;
    };
    if (!scope.isActive())
        return fail();
    svFASTKEY& r = m_entry.row;
    bool stored = false;
    if (m_hasFunctions && m_functions->IsModified()) {
        if (m_functions->StoreFunctions(r.FktID) != 0)
            return fail();
        r.FktID = m_functions->GetFirstFunctionId();
        stored = true;
    }
    const int key = storePc(m_keyPc.get(), r.FKeyID);
    if (key < 0)
        return fail();
    int led = storePc(m_ledPc.get(), r.LedID);
    if (led < 0)
        return fail();
    if (led == 0 && r.LedID > 0) {
        // The key gives up its LED bit: the use it held goes too.
        auto* pcs = static_cast<CDAOStructSet*>(m_doc->recordset(TabPc));
        if (!pcs || pcs->MoveCounter(r.LedID, -1) < 0)
            return fail();
        r.LedID = 0;
        // Forces the row to be written, since the cleared LedID exists only in memory so far.
        led = 1;
    }
    if ((stored || key > 0 || led > 0 || changed) && storeRow() != 0)
        return fail();
    if (!scope.commit())
        return fail();
    // Only after the commit, so the caller's entry never shows a row that was rolled back.
    if (target)
        target->row = r;
    changed = false;
    return 1;
}
