/*
 * Loads the general page row and, for object type 5, its conditions and functions, then writes
 * them back together. Init has to succeed first: it sets the document and builds the parts that
 * StoreAll uses. A store takes the page's data, makes the copy or a new id where needed, saves
 * conditions and functions, and writes the row last because it carries their ids. Any failure
 * after the data is taken rolls back the scope and restores the values held in memory.
 */
#include "PageFtastSheetModel.h"

#include "CDark.h"
#include "CDeviceDll.h"
#include "CObjectCopier.h"
#include "CVisuDoc.h"
#include "DocumentClipboard.h"
#include "RecountUses.h"
#include "SheetPages.h"
#include "SheetProtocol.h"
#include "SheetStoreScope.h"

namespace {
// Events 9 to 12: page select, open, leave, refresh.
constexpr quint32 PageEvents = (1u << 9) | (1u << 10) | (1u << 11) | (1u << 12);
constexpr int FunctionFeature = 5;
}  // namespace

// Both are defined here because the header only forward declares the classes held by its
// unique_ptr members, and deleting them needs the complete types.
PageFtastSheetModel::PageFtastSheetModel() = default;
PageFtastSheetModel::~PageFtastSheetModel() = default;

int PageFtastSheetModel::Init(CVisuDoc* doc, int languageIndex)
{
    if (!doc)
        return -1;
    m_doc = doc;
    m_entryId = doc->currentObjectId();
    m_entryCommand = doc->currentCommand();
    m_page.Init(doc, languageIndex);
    const qint32 id = m_entryCommand == SheetCommand::New ? 0 : m_entryId;
    if (m_page.Read(id) != 0)
        return -1;
    // Other object types stop here with m_dark and m_functions null, which is why StoreAll tests
    // both before use.
    if (doc->currentObjectType() != 5)
        return 0;
    CDeviceDll* device = doc->currentDevice();
    m_clipboard = std::make_unique<DocumentClipboard>(*doc);
    m_dark = std::make_unique<CDark>(*m_clipboard);
    if (m_dark->Load(m_page.record.DarkID) < 0)
        return -1;
    m_conditionPage = device && device->GetDescInt640() != 0;
    m_functions = makeFunctionPage();
    m_functions->SetDocument(doc);
    m_functions->SetEventMask(PageEvents, 0);
    if (m_functions->LoadObject(m_page.record.FktID) != 0)
        return -1;
    m_functionPage = device && device->HasFeature(FunctionFeature) != 0;
    return 0;
}

int PageFtastSheetModel::StoreAll(int* control)
{
    if (!m_doc)
        return -1;
    SheetStoreScope scope(m_doc, {&m_page.uses()});
    if (!scope.isActive())
        return -1;
    const qint32 savedBase = m_page.countedBase();
    if (!m_page.TakeData(control))
        return -1;
    // What the page holds before the store, put back when the savepoint is rolled back.
    const svFTAST savedRecord = m_page.record;
    const bool savedCopied = m_copied;
    const int savedCommand = m_doc->currentCommand();
    std::vector<svCondition> savedConditions;
    if (m_dark)
        savedConditions = m_dark->records();
    // The rollback undoes what was written; the members are put back by hand, since a retry would
    // otherwise start from ids of rows that are gone.
    auto fail = [&] {
        scope.rollback();
        m_page.record = savedRecord;
        m_page.setCountedBase(savedBase);
        m_copied = savedCopied;
        m_doc->setCurrentCommand(savedCommand);
        if (m_dark)
            m_dark->records() = savedConditions;
        return -1;
    };

    qint32 key = m_page.currentId() > 0 ? m_page.currentId() : 0;
    // m_entryCommand keeps CopyAs for the life of the sheet, so m_copied is what stops a second
    // store from copying again.
    const bool copiedNow = m_entryCommand == SheetCommand::CopyAs && !m_copied;
    if (copiedNow) {
        ClipboardDocument& clip = m_clipboard ? *m_clipboard : *(m_clipboard = std::make_unique<DocumentClipboard>(*m_doc));
        CObjectCopier copier;
        copier.Init(&clip);
        svFTAST copy = m_page.record;
        const qint16 shownKey = copy.MenuKey;
        const qint32 id = copier.CopyObject('P', &copy, CObjectCopier::PageSheet);
        if (id <= 0)
            return fail();
        copy.MenuKey = shownKey;
        m_page.record = copy;
        if (markFunctionsChanged)
            markFunctionsChanged();
        // The conditions are written again as the copy's own, with or without their page.
        if (m_dark)
            m_dark->ClearIds();
        m_doc->setCurrentCommand(SheetCommand::Properties);
        m_copied = true;
        key = id;
    }
    // No id yet means a new row, so one is drawn; a current id of -1 or 0 ends up here, while a
    // copy already has its id.
    if (key <= 0) {
        key = m_doc->GetNewMasterID();
        if (key <= 0)
            return fail();
    }
    m_doc->setCurrentObjectId(key);
    if (m_dark) {
        if (m_conditionPage && takeConditions)
            takeConditions();
        // Save comes before the row is stored, because the group id it yields goes into DarkID and
        // Store writes the record.
        const int rc = m_dark->Save(m_page.record.DarkID);
        if (rc != 0)
            return fail();
        m_page.record.DarkID = m_dark->groupId();
    }
    const bool functionsChanged = functionsModified ? functionsModified() : false;
    if (m_functionPage && m_functions && functionsChanged) {
        if (m_functions->StoreFunctions(m_page.record.FktID) != 0)
            return fail();
        const qint32 first = m_functions->GetFirstFunctionId();
        if (first > 0)
            m_page.record.FktID = first;
    }
    if (m_page.Store(key, true) != 0)
        return fail();
    if (!scope.commit())
        return fail();
    // A copy's uses are counted as the consistency update counts them.
    if (copiedNow)
        RecountUses(m_doc);
    m_doc->setCurrentCommand(SheetCommand::Properties);
    m_storedId = key;
    return 0;
}
