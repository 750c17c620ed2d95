/*
 * Points three slots of the common property entries at the list sheets' entry functions, so it
 * must run before those slots are called for these object kinds.
 */
#include "InstallListSheets.h"

#include "CSheetGMIB.h"
#include "CSheetSemigrafic.h"
#include "CSheetTMIB.h"
#include "PropertyEntries.h"

void installListSheets()
{
    PropertyEntries& entries = propertyEntries();
    entries.OnPropertyTMIB = [](CVisuDoc* doc, const QString* name) { return OnPropertyTMIB(doc, name); };
    entries.OnPropertyGMIB = [](CVisuDoc* doc, const QString* name) { return OnPropertyGMIB(doc, name); };
    entries.OnPropertySemigrafic = [](CVisuDoc* doc, const QString* name) { return OnPropertySemigrafic(doc, name); };
}
