/*
 * Connects the program's service tables to the project dialogs, so code holding only those tables
 * can open them. Plain functions are stored directly, while the stored-query entries are lambdas
 * that add the arguments their callers do not pass. An entry has its target only after
 * installProjectDialogs has run.
 */
#include "ProjectDialogs.h"

#include "BrowserServices.h"
#include "CDlgGroup.h"
#include "CDlgPagePreview.h"
#include "CDlgPageLibraryImport.h"
#include "CDlgProjectStatistics.h"
#include "CDlgQueryDef.h"
#include "CVisuDoc.h"
#include "DocumentShell.h"
#include "LifecycleShell.h"
#include "PropertyEntries.h"
#include "StoredQueries.h"

#include <QApplication>

void installProjectDialogs()
{
    browserServices().OnPropertyGroup = OnPropertyGroup;
    propertyEntries().ShowChoiceDialog = OnPropertyGroup;
    // The active window is looked up on each call, not at installation, so the dialog gets the
    // window in use at that moment as parent.
    browserServices().NewStoredQuery = [](CVisuDoc* doc) { return NewStoredQuery(doc, QApplication::activeWindow()); };
    browserServices().EditStoredQuery = [](CVisuDoc* doc, const QString& name) {
        return EditStoredQuery(doc, name, QApplication::activeWindow());
    };
    // A null document becomes a null database, for which names() returns an empty list.
    browserServices().StoredQueryNames = [](CVisuDoc* doc) {
        return StoredQueries::names(doc ? doc->GetDatabase() : nullptr);
    };
    documentShell().showProjectStatistics = ShowProjectStatistics;
    installPagePreview();
    lifecycleShell().importTemplate = ImportTemplatePages;
    lifecycleShell().hasTemplate = HasTemplatePages;
}
