/*
 * Puts one station under the demo's existing driver and binds the boiler connection to both. The
 * station is written before the other two rows, because the connection needs the ID that write
 * yields.
 */
#include "DemoDriverTables.h"

#include "CDaoUserRecordset.h"
#include "CVisuDoc.h"
#include "ProjectSchema.h"

namespace {
constexpr int StationTable = 146;
}

bool addDemoDriverStation(CVisuDoc& doc, const DemoProjectIds& ids)
{
    CDaoUserRecordset* drivers = doc.GetRecordsetForType('V');
    CDaoUserRecordset* stations = doc.GetRecordsetForType(StationTable);
    CDaoUserRecordset* pcs = doc.GetRecordsetForType('U');
    if (!drivers || !stations || !pcs)
        return false;
    svDRIVER driver;
    svPC boiler;
    if (drivers->Read(ids.driver, &driver) != 0 || pcs->Read(ids.boilerPc, &boiler) != 0)
        return false;
    svSTATION station;
    stations->Read(0, &station);
    station.ParentID = driver.CommonID;
    station.Name = QStringLiteral("PLC_Boiler");
    station.Comment = QStringLiteral("Boiler controller");
    station.StationNo = 1;
    // The station goes in under key 0, and its ID is usable only after this write, so an ID of
    // zero or less counts as failure.
    if (stations->Write(0, &station) != 0 || station.ID <= 0)
        return false;
    // A driver's station list is known by the driver's own id.
    driver.StationID = driver.CommonID;
    driver.StationCount = 1;
    boiler.DriverID = driver.CommonID;
    boiler.StationID = station.ID;
    boiler.DriverInfo = driver.Name;
    // The connection is written only when the driver row went in.
    return drivers->Write(driver.CommonID, &driver) == 0 && pcs->Write(boiler.CommonID, &boiler) == 0;
}
