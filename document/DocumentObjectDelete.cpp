/*
 * Carries the object deletion's requests to the project document. Most calls pass straight through
 * and turn a null document into null, false or -1, so the deletion needs no document check of its
 * own. NewUseCounts decides once, from the flag given at construction, whether releases reach the
 * document's use counts or vanish. installObjectDeleteServices must run before the tidy-up can be
 * called through objectServices().
 */
#include "DocumentObjectDelete.h"

#include "CDeleteUnused.h"
#include "CUpdateUseCount.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "ExchangeServices.h"
#include "MissingService.h"
#include "ObjectServices.h"
#include "ProjectSchema.h"
#include "PropertyEntries.h"

namespace {

constexpr int CommandDelete = 57632;
constexpr int CommandCut = 57635;

class DocumentUseCounts final : public ObjectUseCounts {
public:
    explicit DocumentUseCounts(CVisuDoc* doc) : m_uses(doc) {}
    int RemoveUse(qint16 type, long id) override { return m_uses.RemoveUse(type, id); }
    int Commit() override { return m_uses.Commit(); }

private:
    CUpdateUseCount m_uses;
};

}  // namespace

dao::Database* DocumentObjectDelete::GetProjectDatabase() { return m_doc ? m_doc->GetDatabase() : nullptr; }

CDaoUserRecordset* DocumentObjectDelete::GetRecordsetForType(int code)
{
    return m_doc ? m_doc->GetRecordsetForType(code) : nullptr;
}

CDAOStructSet* DocumentObjectDelete::GetStructSetForType(int code)
{
    return m_doc ? m_doc->GetStructSetForType(code) : nullptr;
}

CNameList* DocumentObjectDelete::GetNameListForType(int code)
{
    return m_doc ? m_doc->GetNameListForType(code) : nullptr;
}

CDaoUserRecordset* DocumentObjectDelete::GetRecipeListSet()
{
    // The database is checked first, so without an open project the recordset is not asked for at
    // all.
    return m_doc && m_doc->GetDatabase() ? m_doc->recordset(TabRmibList) : nullptr;
}

CDaoUserRecordset* DocumentObjectDelete::GetRecipePagesSet()
{
    // Reading a table that is not there would make it.
    dao::Database* db = m_doc ? m_doc->GetDatabase() : nullptr;
    return db && db->tableExists(VRECTEMP_Def.tableName()) ? m_doc->recordset(TabRecTemp) : nullptr;
}

svCommon* DocumentObjectDelete::GetProjectInfo()
{
    return m_doc && m_doc->GetDatabase() ? &m_doc->projectInfo() : nullptr;
}

namespace {

class NoReleases final : public ObjectUseCounts {
public:
    // Takes the same calls as the real counter and reports 0 for each, so the deletion code needs
    // no branch for the uncounted case.
    int RemoveUse(qint16, long) override { return 0; }
    int Commit() override { return 0; }
};

}  // namespace

std::unique_ptr<ObjectUseCounts> DocumentObjectDelete::NewUseCounts()
{
    if (!m_releases)
        return std::make_unique<NoReleases>();
    return std::make_unique<DocumentUseCounts>(m_doc);
}

bool DocumentObjectDelete::ActivateViewForPage(qint32 id) { return m_doc && m_doc->ActivateViewForPage(id); }

int DocumentObjectDelete::DeleteLanguageTexts(int language, bool ask)
{
    return callService(exchangeServices().DeleteLanguageTexts, "DeleteLanguageTexts", -1, m_doc, language,
                       ask ? 1 : 0);
}

int DocumentObjectDelete::DeletePlcVariable(qint32 id, bool interactive)
{
    if (!m_doc)
        return -1;
    // The sheet takes its target from the document, so the current object and command are borrowed
    // for the call and put back before returning.
    const qint32 object = m_doc->currentObjectId();
    const int command = m_doc->currentCommand();
    m_doc->setCurrentObjectId(id);
    // A current 57635 stays; whatever else is current, 0 for example, becomes 57632 for the call.
    if (command != CommandCut)
        m_doc->setCurrentCommand(CommandDelete);
    // While the sheet is not installed the result is 0, unlike the -1 for a null document.
    const int rc = callService(propertyEntries().OnPropertyPC, "OnPropertyPC", 0, m_doc, 0, interactive ? 1 : 0);
    m_doc->setCurrentObjectId(object);
    m_doc->setCurrentCommand(command);
    return rc;
}

void installObjectDeleteServices()
{
    objectServices().DeleteUnused = [](CVisuDoc* doc) {
        // Lives on the stack just for this run. A null document is passed on as a null pointer,
        // not as an adapter around nothing.
        DocumentObjectDelete project(doc);
        CDeleteUnused().Run(doc ? &project : nullptr);
    };
}
