#include "DemoTrendTables.h"

#include "CDAOStructSet.h"
#include "CDaoUserRecordset.h"
#include "CDrawDynField.h"
#include "CVisuDoc.h"
#include "DemoPageObjects.h"
#include "DemoPanelKey.h"
#include "DocumentEditor.h"
#include "DrawPage.h"
#include "ProjectSchema.h"

bool addTrendTables(CVisuDoc& doc, const DemoProjectIds& ids)
{
    // The trend's bar curve records a curve of its own: a curve used twice is warned about.
    svCURVE pressure;
    doc.recordset(TabCurve)->Read(0, &pressure);
    pressure.CommonID = doc.GetNewMasterID();
    pressure.Name = QStringLiteral("PressureTrend");
    pressure.Comment = QStringLiteral("Pressure against temperature");
    pressure.TriggerMode = 1;
    pressure.MibID1 = ids.pressure;
    pressure.MibID2 = ids.temperature;
    pressure.BufferSize = 100;
    if (pressure.CommonID <= 0 || doc.recordset(TabCurve)->Write(pressure.CommonID, &pressure) != 0)
        return false;
    doc.GetStructSetForType('A')->IncCounter(ids.pressure);
    doc.GetStructSetForType('A')->IncCounter(ids.temperature);

    svHMIB trend;
    if (doc.recordset(TabHmib)->Read(ids.trend, &trend) != 0)
        return false;
    CDaoUserRecordset* curves = doc.recordset(TabHCurve);
    svHCURVE curve;
    for (int rc = curves->Read(trend.CurveID, &curve); rc == 0; rc = curves->Read(-1, &curve)) {
        if (curve.BarWidth == 0)
            continue;
        curve.CurveID = pressure.CommonID;
        if (curves->Write(curve.ID, &curve) != 0)
            return false;
        doc.GetStructSetForType('C')->DecCounter(ids.curve);
        doc.GetStructSetForType('C')->IncCounter(pressure.CommonID);
        break;
    }

    // As many bars as the trend field is wide: 30 values of 10 pixels in 304.
    trend.ValueNumber = 30;
    if (doc.recordset(TabHmib)->Write(ids.trend, &trend) != 0)
        return false;
    // A panel key that opens the details page.
    if (!addDetailsPanelKey(doc, ids.detailsPage))
        return false;

    // A reading multiplexed over the collection, indexed by the pressure.
    svCOLLECTION readings;
    if (doc.recordset(TabCollection)->Read(ids.readings, &readings) != 0 || readings.MIBListID <= 0)
        return false;
    svMULTIPLEX multiplex;
    doc.recordset(TabMultiplex)->Read(0, &multiplex);
    multiplex.ParentID = doc.GetNewMasterID();
    multiplex.MibType = 'A';
    multiplex.MibID = ids.pressure;
    // [State] 1: the list is the named collection's, which the multiplex uses as a whole.
    multiplex.State = 1;
    multiplex.MuxCount = 2;
    multiplex.MuxTabID = readings.CommonID;
    if (multiplex.ParentID <= 0 || doc.recordset(TabMultiplex)->Write(0, &multiplex) != 0)
        return false;
    doc.GetStructSetForType('A')->IncCounter(ids.pressure);
    doc.GetStructSetForType('N')->IncCounter(readings.CommonID);
    // The trend and the reading on the details page, placed as the page editor places them.
    DocumentEditor editor(&doc);
    DrawPage page(&editor);
    page.Open(5, ids.detailsPage);
    PageField history{ShapeTrend, corners(8, 80, 312, 200), 'A', 0, ids.trend, 0, 15, 0};
    history.comment = "Boiler history";
    addPageField(editor, page, history);
    PageField reading{ShapeActualValue, corners(120, 40, 120, 40), 'A', 0, 0, 6, 15, 0};
    reading.multiplex = multiplex.ParentID;
    reading.comment = "Reading chosen by the pressure";
    addPageField(editor, page, reading);
    return page.StorePage() == 0;
}
