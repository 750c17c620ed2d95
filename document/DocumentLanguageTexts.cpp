/*
 * Connects language text export, import and removal to the project document. The two command
 * functions and the installed removal service each build a short-lived adapter on the stack and
 * pass it to the worker, which calls back for tables, ids, stamps and new languages. The adapter
 * owns nothing and checks its document pointer, answering null, empty, 0 or -1 when there is none.
 */
#include "DocumentLanguageTexts.h"

#include "AppContext.h"
#include "CExportLNGU.h"
#include "CImportLNGU.h"
#include "CVisuDoc.h"
#include "DeleteLanguageTexts.h"
#include "DocumentSave.h"
#include "ExchangeServices.h"
#include "MissingService.h"
#include "ProgramOptions.h"
#include "PropertyEntries.h"

#include "CDaoUserRecordset.h"

dao::Database* DocumentLanguageTexts::GetProjectDatabase() { return m_doc ? m_doc->GetDatabase() : nullptr; }

CDaoUserRecordset* DocumentLanguageTexts::GetRecordsetForType(int code)
{
    return m_doc ? m_doc->GetRecordsetForType(code) : nullptr;
}

CDAOColorSet* DocumentLanguageTexts::GetColorSet() { return m_doc ? m_doc->GetColorSet() : nullptr; }

QString DocumentLanguageTexts::GetProjectFolder() { return m_doc ? m_doc->GetProjectFolder() : QString(); }

QString DocumentLanguageTexts::GetProjectName() { return m_doc ? m_doc->GetProjectName() : QString(); }

QString DocumentLanguageTexts::GetTemplateFolder()
{
    return appContext().programFolder + localSubFolder(programOptions().projectsSubFolder);
}

int DocumentLanguageTexts::GetCurrentLanguage() { return m_doc ? m_doc->currentLanguage() : 0; }

qint32 DocumentLanguageTexts::GetProjectStamp() { return m_doc ? m_doc->projectInfo().Anker19ID : 0; }

// The stamp has to be in the project info before the save, as the save is what stores it. If
// saving fails, the old value is put back, so memory does not claim a stamp that was never stored;
// the caller gets -1.
int DocumentLanguageTexts::StampAndSave(qint32 stamp)
{
    if (!m_doc)
        return -1;
    const qint32 before = m_doc->projectInfo().Anker19ID;
    m_doc->projectInfo().Anker19ID = stamp;
    if (SaveDocument(*m_doc) == 0)
        return 0;
    m_doc->projectInfo().Anker19ID = before;
    return -1;
}

qint32 DocumentLanguageTexts::GetNewMasterID() { return m_doc ? m_doc->GetNewMasterID() : -1; }

// The property service takes its task from the document's current command and object, so these are
// set to New and 0 for the call. Both are put back afterwards, because the command that started
// the import is still running. Without a document the result is 0.
int DocumentLanguageTexts::NewLanguage()
{
    if (!m_doc)
        return 0;
    const int command = m_doc->currentCommand();
    const qint32 object = m_doc->currentObjectId();
    m_doc->setCurrentCommand(DocCommand::New);
    m_doc->setCurrentObjectId(0);
    const int language =
        callService(propertyEntries().OnPropertyLanguage, "OnPropertyLanguage", 0, m_doc, 1);
    m_doc->setCurrentCommand(command);
    m_doc->setCurrentObjectId(object);
    return language;
}

void DocumentLanguageTexts::ReloadAfterRollback()
{
    if (!m_doc)
        return;
    // The master id counter, and the names the run may have cached.
    svCommon info;
    // Read into a local first, so a failed read leaves the project info in memory as it was.
    if (m_doc->GetProjectInfoSet()->Read(-2, &info) == 0)
        m_doc->projectInfo() = info;
    m_doc->ReloadNameLists();
}

QDateTime DocumentLanguageTexts::CurrentTime() { return QDateTime::currentDateTime(); }

// Returns -1 before building the adapter if there is no document or its database is not open;
// otherwise the exporter's own result is passed on.
int ExportLanguageTexts(CVisuDoc* document, int language)
{
    if (!document || !document->GetDatabase())
        return -1;
    DocumentLanguageTexts project(document);
    CExportLNGU exporter;
    return exporter.ExportLanguage(&project, language);
}

int ImportLanguageTexts(CVisuDoc* document, int language)
{
    if (!document || !document->GetDatabase())
        return -1;
    DocumentLanguageTexts project(document);
    CImportLNGU importer;
    const int result = importer.ImportLanguage(&project, language);
    // The list view is refreshed only after a successful import; other results go back to the
    // caller without a refresh.
    if (result == 0)
        document->RefreshListView();
    return result;
}

// Call this before the removal service is used. The lambda captures nothing and builds its adapter
// per call, so it holds no document between calls; a nonzero ask becomes true.
void installLanguageTexts()
{
    exchangeServices().DeleteLanguageTexts = [](CVisuDoc* document, int language, int ask) {
        DocumentLanguageTexts project(document);
        return DeleteLanguageTexts(&project, language, ask != 0);
    };
}
