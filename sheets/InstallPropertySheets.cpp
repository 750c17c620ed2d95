/*
 * Connects the document side to the property sheets by filling the callbacks in propertyEntries()
 * and running the installers of the other sheet groups. The callbacks must be in place before the
 * document opens a sheet through them. The lambdas capture nothing and only pass their arguments
 * on, converting most results to int.
 */
#include "InstallPropertySheets.h"

#include "CSheetAMIB.h"
#include "CSheetCollection.h"
#include "CSheetDMIB.h"
#include "CSheetDriver.h"
#include "CSheetSMIB.h"
#include "CSheetSoftkey.h"
#include "CSheetStation.h"
#include "DriverPageCallbacks.h"
#include "HostFunctions.h"
#include "InstallFieldSheets.h"
#include "InstallInstrumentSheets.h"
#include "InstallListSheets.h"
#include "CSheetTrendProp.h"
#include "PropertyEntries.h"

void installPropertySheets()
{
    propertyEntries().OnPropertyAMIB = [](CVisuDoc* doc, const QString* name) { return int(OnPropertyAMIB(doc, name)); };
    // This entry is also registered by name. The cast to void* drops its signature, so a caller
    // has to convert it back to the exact function type.
    registerHostFunction("OnPropertyAMIB", reinterpret_cast<void*>(&OnPropertyAMIB));
    propertyEntries().OnPropertyDMIB = [](CVisuDoc* doc, const QString* name) { return int(OnPropertyDMIB(doc, name)); };
    propertyEntries().OnPropertySMIB = [](CVisuDoc* doc, const QString* name, qint16 length) {
        return int(OnPropertySMIB(doc, name, length));
    };
    propertyEntries().OnPropertySoftkey = [](CVisuDoc* doc, svSOFTKEY* record) {
        return int(OnPropertySoftkey(doc, record));
    };
    propertyEntries().OnPropertyDriver = [](CVisuDoc* doc, int defaultName) { return int(OnPropertyDriver(doc, defaultName)); };
    propertyEntries().OnPropertyCollection = [](CVisuDoc* doc) { return OnPropertyCollection(doc); };
    registerDriverPageCallbacks();
    installStationSheet();
    installInstrumentSheets();
    installListSheets();
    installTrendSheet();
    installFieldSheets();
}
