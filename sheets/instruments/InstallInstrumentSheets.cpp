/*
 * Fills the property entry table with the three sheet functions, each wrapped in a lambda that
 * converts its qint32 result to int.
 */
#include "InstallInstrumentSheets.h"

#include "CSheetBMIB.h"
#include "CSheetCurve.h"
#include "CSheetWindow.h"
#include "PropertyEntries.h"

void installInstrumentSheets()
{
    PropertyEntries& entries = propertyEntries();
    entries.OnPropertyBMIB = [](CVisuDoc* doc, const QString* name) { return int(OnPropertyBMIB(doc, name)); };
    entries.OnPropertyCurve = [](CVisuDoc* doc, const QString* name) { return int(OnPropertyCurve(doc, name)); };
    entries.OnPropertyWindow = [](CVisuDoc* doc) { return int(OnPropertyWindow(doc)); };
}
