/*
 * Holds the state of one dynamic menu line and moves it between the page's controls and four
 * linked rows: the digital variable, its shared text, its function call and the target page. Init
 * comes first, then Load fills the public fields, the page edits them, and Store or Delete changes
 * the database. The stored text and group and countedPageId remember what is already counted, so
 * that a store moves use counters only where something changed. TurnIntoCopy clears them, and the
 * copy's first store then counts its own uses.
 */
#include "DMenuModel.h"

#include "CDAOStructSet.h"
#include "CDaoUserRecordset.h"
#include "CNameList.h"
#include "CTextList.h"
#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "LanguagePackList.h"
#include "MakeNameUnique.h"
#include "SheetProtocol.h"
#include "UserMessages.h"
#include "VariableRecords.h"

namespace {

constexpr unsigned TextInUse = 51552;
constexpr unsigned TextDefaultName = 41892;

}  // namespace

DMenuModel::DMenuModel() = default;
DMenuModel::~DMenuModel() = default;

int DMenuModel::Init(CVisuDoc* doc, const QString* given)
{
    m_doc = doc;
    givenName = given ? given->left(VariableNameWidth) : QString();
    command = doc ? doc->currentCommand() : 0;
    m_set = doc ? doc->recordset(TabDmib) : nullptr;
    if (m_set)
        m_set->Read(0, &defaults);
    // Selects the language in which Store loads the function definition; every pack other than D
    // falls back to GB.
    m_languageKey = theLanguageDllList().Current().codeLetters == QLatin1String("D") ? QStringLiteral("D")
                                                                                     : QStringLiteral("GB");
    return 0;
}

QString DMenuModel::UniqueName(const QString& base) const
{
    if (!m_set)
        return base;
    QString unique = base.isEmpty() ? loadText(TextDefaultName) : base;
    if (unique.isEmpty())
        unique = defaults.Name;
    MakeNameUnique(*m_set, unique);
    return unique.left(VariableNameWidth);
}

QString DMenuModel::UniquePageName(const QString& base) const
{
    CDaoUserRecordset* pages = m_doc ? m_doc->recordset(TabFtast) : nullptr;
    QString unique = base;
    if (pages)
        MakeNameUnique(*pages, unique);
    return unique.left(VariableNameWidth);
}

int DMenuModel::Read(qint32 id)
{
    if (!m_set)
        return -1;
    shownId = id;
    svDMIB row;
    if (m_set->Read(id, &row) != 0)
        return -1;
    entry = row;
    QString shownName = entry.Name;
    // A row with CommonID 0 or a New command makes this an unsaved entry: shownId 0 tells Store to
    // fetch a new id, and the caller's name wins over a generated one.
    if (entry.CommonID == 0 || command == SheetCommand::New) {
        shownId = 0;
        shownName = !givenName.isEmpty() ? givenName : UniqueName(QString());
    }
    if (readDigitalText(m_doc, entry.Text_0ID, textRecord) != 0)
        return -1;
    name = shownName.left(VariableNameWidth);
    if (command == SheetCommand::New)
        entry.Name.clear();
    group = storedGroup = entry.Group1;
    textId = storedTextId = entry.Text_0ID > 0 ? entry.Text_0ID : 0;
    const int slot = m_doc->currentLanguage() - 1;
    text = textId > 0 && slot >= 0 && slot < 32 ? textRecord.text(slot) : QString();
    comment = entry.Comment;
    textChanged = false;
    localEdit = false;
    if (shownId == 0) {
        // A new entry counts its text and group at its first store.
        storedTextId = 0;
        storedGroup.clear();
    }
    return 0;
}

void DMenuModel::ReadTargetPage()
{
    pageIdRead = 0;
    pageComboId = 0;
    pageIdTyped = 0;
    pageChanged = false;
    pageName.clear();
    function = svFUNCT();
    CDaoUserRecordset* functions = m_doc->recordset(TabFunct);
    // Set only from a function row, so a start page used as the fallback is still uncounted and
    // gains its use at the first store.
    countedPageId = 0;
    if (entry.CommonID > 0 && functions && functions->Read(entry.CommonID, &function) == 0) {
        const QString parameter = function.FktParameter.trimmed();
        // A parameter of "P42;" yields page 42: the P is dropped and the part before the first
        // semicolon converted. Text that is no number gives 0 and leads to the start page.
        if (parameter.startsWith(QLatin1Char('P')))
            pageIdRead = countedPageId = parameter.mid(1).section(QLatin1Char(';'), 0, 0).toInt();
    } else {
        function = svFUNCT();
    }
    if (pageIdRead <= 0)
        pageIdRead = m_doc->projectInfo().StartPageID > 0 ? m_doc->projectInfo().StartPageID : -1;
    if (pageIdRead > 0) {
        svFTAST page;
        CDaoUserRecordset* pages = m_doc->recordset(TabFtast);
        if (pages && pages->Read(pageIdRead, &page) == 0 && page.CommonID == pageIdRead) {
            pageName = page.Name;
            pageComboId = pageIdRead;
        }
    }
}

int DMenuModel::Load(qint32 id)
{
    // The document's command changes here, while the member command keeps the one Init read, which
    // Read needs to recognise a new entry.
    if (m_doc)
        m_doc->setCurrentCommand(SheetCommand::Properties);
    if (Read(id) != 0)
        return -1;
    ReadTargetPage();
    modified = command == SheetCommand::New;
    return 0;
}

int DMenuModel::storeText()
{
    const int slot = m_doc->currentLanguage() - 1;
    CDaoUserRecordset* set = m_doc->recordset(TabDmibText);
    if (!set || slot < 0 || slot >= 32)
        return -1;
    svDMIB_TEXT row;
    if (readDigitalText(m_doc, textId, row) != 0)
        return -1;
    // A new text stands in for every language that has none yet.
    for (int s = 0; s < 32; ++s) {
        if (row.text(s).isEmpty())
            row.text(s) = text;
    }
    row.text(slot) = text;
    // A local edit must not change the text for other entries that share it, so it goes into a new
    // row. UseCount starts at 0 because Store, seeing textId differ from storedTextId, adds this
    // use and releases the old text.
    if (textId <= 0 || localEdit) {
        const qint32 id = m_doc->GetNewMasterID();
        if (id <= 0)
            return -1;
        row.ParentID = id;
        row.UseCount = 0;
        textId = id;
    }
    if (set->Write(row.ParentID, &row) != 0)
        return -1;
    textRecord = row;
    textChanged = false;
    localEdit = false;
    if (CTextList* list = m_doc->GetTextList())
        list->OnUpdate();
    return 0;
}

bool DMenuModel::movePageUse(qint32 from, qint32 to)
{
    CDAOStructSet* pages = m_doc->GetStructSetForType('P');
    if (!pages)
        return false;
    return (from <= 0 || pages->MoveCounter(from, -1) >= 0) && (to <= 0 || pages->MoveCounter(to, +1) >= 0);
}

int DMenuModel::storeTargetPage(qint32 pageId)
{
    CDaoUserRecordset* pages = m_doc->recordset(TabFtast);
    if (!pages)
        return -1;
    svFTAST page;
    const int found = pages->Read(pageId, &page);
    if (found < 0)
        return -1;
    if (found == 0 && page.CommonID == pageId) {
        if (!pageName.isEmpty() && page.Name != pageName) {
            page.Name = pageName.left(VariableNameWidth);
            return pages->Write(pageId, &page) == 0 ? 0 : -1;
        }
        return 0;
    }
    // A page typed into the combo that does not exist yet: a copy of the default page.
    if (pages->Read(0, &page) != 0)
        return -1;
    page.CommonID = pageId;
    page.Name = pageName.left(VariableNameWidth);
    // The copied count belongs to the default page; Store adds the first use through movePageUse
    // afterwards.
    page.UseCount = 0;
    if (pages->Write(pageId, &page) != 0)
        return -1;
    if (CNameList* names = m_doc->nameList(TabFtast))
        names->OnUpdate();
    return 0;
}

int DMenuModel::Store(qint32 id)
{
    if (!m_set || !m_doc)
        return -1;
    entry.Comment = comment;
    entry.Name = name.left(VariableNameWidth);
    entry.Group1 = group;
    entry.VarState = 0;
    if (group != storedGroup && moveGroupUse(m_doc, storedGroup, group) != 0)
        return -1;
    // The id passed in wins over the shown one; if neither is positive, the entry is new and gets
    // a fresh master id and no uses.
    if (id <= 0)
        id = shownId;
    if (id <= 0) {
        id = m_doc->GetNewMasterID();
        if (id <= 0)
            return -1;
        entry.UseCount = 0;
    }
    shownId = id;
    // The text goes first because it may get a new id, which the entry row below has to carry.
    if (textChanged && storeText() != 0)
        return -1;
    entry.Text_0ID = textId;
    function.ParentID = id;
    entry.CommonID = id;
    entry.FktID = id;
    if (m_set->Write(id, &entry) != 0)
        return -1;
    storedId = id;
    storedGroup = group;

    CDAOStructSet* texts = countingSet(m_doc, TabDmibText);
    if (textId != storedTextId) {
        if (textId > 0 && (!texts || texts->MoveCounter(textId, +1) < 0))
            return -1;
        if (releaseDigitalText(m_doc, storedTextId) != 0)
            return -1;
        storedTextId = textId;
    } else if (textId > 0 && texts) {
        // Older projects may have counted the text short: it is used at least by every
        // entry that names it.
        const int users = countTextUsers(m_doc, textId);
        // With 3 entries naming the text and a count of 1, the counter rises by 2; a count above
        // the number of entries is left alone. This has to follow the write of the entry, which is
        // itself one of the users.
        const int counted = texts->GetCounter(textId);
        if (counted >= 0 && users > counted && texts->MoveCounter(textId, users - counted) < 0)
            return -1;
    }
    if (CTextList* list = m_doc->GetTextList())
        list->OnUpdate();

    qint32 pageId = 0;
    // The listed page comes first, then a typed or new one, then the one read. NewTargetPage sets
    // pageComboId to 0 so that its new id is taken here.
    if (pageComboId > 0)
        pageId = pageComboId;
    else if (pageIdTyped > 0)
        pageId = pageComboId = pageIdTyped;
    else if (pageIdRead > 0)
        pageId = pageComboId = pageIdTyped = pageIdRead;
    if (pageId > 0) {
        m_doc->UpdateProjectPaths();
        if (!m_functions)
            m_functions = std::shared_ptr<FunctionPage>(makeFunctionPage());
        m_functions->SetDocument(m_doc);
        function.FktFile = QString::fromLatin1(DefinitionFile);
        // The entry is known as a dynamic menu line by this number, also without its file.
        if (m_functions->LoadDefinition(m_languageKey, function) != 0 || function.FktID == 0)
            function.FktID = qint16(DefinitionNumber);
        // Ended by the ";" that ends every parameter item, as the generator and the recount read it.
        function.FktParameter = QStringLiteral("P%1;").arg(pageId);
        if (storeTargetPage(pageId) != 0)
            return -1;
        function.FktFile = QString::fromLatin1(DefinitionFile);
        function.Index = 1;
        function.State = 0;
        function.State1 = 0;
        function.ParentID = id;
        function.ID = 0;
        // The old function rows of this entry are removed before the new one is written, so
        // storing twice does not leave two calls.
        CDaoUserRecordset* functions = m_doc->recordset(TabFunct);
        if (!functions || functions->Del(id, 0, false) < 0 || functions->Write(0, &function) != 0)
            return -1;
        // The call is one use of the page it opens, as the recount and the generator see it.
        if (pageId != countedPageId && !movePageUse(countedPageId, pageId))
            return -1;
        // From here the page counts as used, so a second store with the same page moves nothing; a
        // later change from page 5 to 9 takes one use from 5 and gives one to 9.
        countedPageId = pageId;
        pageIdRead = pageId;
    }
    // After the first store the entry exists; left at New, the next Read would treat it as unsaved
    // and set shownId to 0.
    if (command == SheetCommand::New)
        command = SheetCommand::Properties;
    pageChanged = false;
    if (CNameList* names = m_doc->nameList(TabDmib))
        names->OnUpdate();
    m_doc->setCurrentObjectId(shownId);
    modified = false;
    return 0;
}

int DMenuModel::Delete()
{
    if (!m_set || shownId == 0)
        return -1;
    if (entry.UseCount > 0) {
        DisplayUserMessage(TextInUse, 0, 0, entry.Name, QString::number(entry.UseCount));
        return -1;
    }
    if (m_set->Del(shownId, 0, false) < 0)
        return -1;
    // entry holds the text ids of the row as last read or stored, whereas textId may already be an
    // unsaved choice.
    for (const qint32 id : {entry.Text_0ID, entry.Text_1ID}) {
        if (releaseDigitalText(m_doc, id) != 0)
            return -1;
    }
    if (CTextList* list = m_doc->GetTextList())
        list->OnUpdate();
    CDaoUserRecordset* functions = m_doc->recordset(TabFunct);
    if (!functions || functions->Del(shownId, 0, false) < 0)
        return -1;
    if (!movePageUse(countedPageId, 0))
        return -1;
    countedPageId = 0;
    return 0;
}

// Prepares a new entry under a name made unique. A following Read, seeing New, takes givenName as
// the shown name and sets shownId to 0.
void DMenuModel::TurnIntoNew(const QString& typed)
{
    countedPageId = 0;
    command = SheetCommand::New;
    if (m_doc)
        m_doc->setCurrentCommand(SheetCommand::New);
    givenName = UniqueName(typed);
    name = givenName;
    modified = true;
}

void DMenuModel::TurnIntoCopy()
{
    // The copy's first store counts its own use of the page.
    countedPageId = 0;
    command = SheetCommand::New;
    if (m_doc)
        m_doc->setCurrentCommand(SheetCommand::New);
    name = UniqueName(name);
    givenName = name;
    // With shownId 0 the first store fetches a new id, and since storedTextId and storedGroup are
    // cleared too, the shared text and the group are counted again for the copy.
    shownId = storedId = 0;
    entry.UseCount = 0;
    entry.Name.clear();
    storedTextId = 0;
    storedGroup.clear();
    modified = true;
}

// Only reserves the id and the name; the page row itself is created by storeTargetPage during
// Store.
void DMenuModel::NewTargetPage(const QString& typed)
{
    pageName = UniquePageName(typed);
    const qint32 id = m_doc ? m_doc->GetNewMasterID() : 0;
    pageComboId = 0;
    pageIdTyped = id > 0 ? id : 0;
    pageChanged = true;
    modified = true;
}

void DMenuModel::RenameTargetPage(const QString& typed)
{
    if (pageComboId > 0)
        pageIdTyped = pageComboId;
    pageName = typed.left(VariableNameWidth);
    pageChanged = true;
    modified = true;
}
