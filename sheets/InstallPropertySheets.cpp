#include "InstallPropertySheets.h"

#include "CSheetAMIB.h"
#include "CSheetCollection.h"
#include "CSheetDriver.h"
#include "DriverPageCallbacks.h"
#include "HostFunctions.h"
#include "PropertyEntries.h"

void installPropertySheets()
{
    propertyEntries().OnPropertyAMIB = [](CVisuDoc* doc, const QString* name) { return int(OnPropertyAMIB(doc, name)); };
    registerHostFunction("OnPropertyAMIB", reinterpret_cast<void*>(&OnPropertyAMIB));
    propertyEntries().OnPropertyDriver = [](CVisuDoc* doc, int defaultName) { return int(OnPropertyDriver(doc, defaultName)); };
    propertyEntries().OnPropertyCollection = [](CVisuDoc* doc) { return OnPropertyCollection(doc); };
    registerDriverPageCallbacks();
}
