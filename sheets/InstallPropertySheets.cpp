#include "InstallPropertySheets.h"

#include "CSheetAMIB.h"
#include "HostFunctions.h"
#include "PropertyEntries.h"

void installPropertySheets()
{
    propertyEntries().OnPropertyAMIB = [](CVisuDoc* doc, const QString* name) { return int(OnPropertyAMIB(doc, name)); };
    registerHostFunction("OnPropertyAMIB", reinterpret_cast<void*>(&OnPropertyAMIB));
}
