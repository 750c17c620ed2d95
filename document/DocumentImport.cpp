/*
 * Gives the object import its access to the target project and undoes the in-memory effects of a
 * failed run. Reads shared with the export go through an embedded DocumentExport, so both see
 * tables and groups alike. One deleter serves the whole run and collects count releases, which it
 * hands over on destruction unless ReloadAfterRollback drops them first. The document must outlive
 * the adapter.
 */
#include "DocumentImport.h"

#include "AppContext.h"
#include "CDAOStructSet.h"
#include "CDaoUserRecordset.h"
#include "CDelete.h"
#include "CUpdateDatabase.h"
#include "CVisuDoc.h"
#include "DocumentObjectDelete.h"

DocumentImport::DocumentImport(CVisuDoc* doc)
    : m_doc(doc), m_export(doc), m_objects(std::make_unique<DocumentObjectDelete>(doc))
{
    // Replaced objects go hard, after the user confirmed their deletion.
    m_deleter = std::make_unique<CDelete>();
    if (doc)
        m_deleter->Begin(m_objects.get(), false, true, true);
}

DocumentImport::~DocumentImport()
{
    m_deleter.reset();  // hands its releases over while the document is there
}

dao::Database* DocumentImport::GetProjectDatabase() { return m_export.GetProjectDatabase(); }

CDaoUserRecordset* DocumentImport::GetRecordsetForType(int code) { return m_export.GetRecordsetForType(code); }

int DocumentImport::CollectGroupMembers(long groupId, CMibListArray* members)
{
    return m_export.CollectGroupMembers(groupId, members);
}

qint32 DocumentImport::GetNewMasterID() { return m_doc ? m_doc->GetNewMasterID() : -1; }

QString DocumentImport::GetProjectFolder() { return m_doc ? m_doc->GetProjectFolder() : QString(); }

QString DocumentImport::GetProgramFolder() { return appContext().programFolder; }

QString DocumentImport::GetTypeName(int code)
{
    QString name;
    if (m_doc)
        m_doc->GetTypeName(name, code);
    return name;
}

// Brings the use count back to zero by moving it by its own negative: a count of 5 is moved by -5.
// Counts of 0 or less, and types without a struct set, are left alone.
void DocumentImport::ResetUse(int code, long id)
{
    if (CDAOStructSet* set = m_doc ? m_doc->GetStructSetForType(code) : nullptr) {
        const int count = set->GetCounter(id);
        if (count > 0)
            set->MoveCounter(id, -count);
    }
}

int DocumentImport::DeleteByTable(int code, long id, bool ask)
{
    return m_deleter->DeleteByTable(code, id, ask);
}

// Call this after the database rollback, since it reads the restored rows. The pending releases go
// first: they belong to deletions that were undone, and the destructor would otherwise still hand
// them over.
void DocumentImport::ReloadAfterRollback()
{
    if (!m_doc)
        return;
    m_deleter->DropReleases();
    // The master id counter and whatever else the run had changed in memory.
    svCommon info;
    // The project info in memory is replaced only after a successful read, so a failed one does
    // not overwrite it with an unfilled record.
    if (m_doc->GetProjectInfoSet()->Read(-2, &info) == 0)
        m_doc->projectInfo() = info;
    m_doc->ReloadNameLists();
}

int DocumentImport::RunConsistencyUpdate() { return m_doc ? CUpdateDatabase().Run(m_doc) : -1; }
