#include "DemoStation.h"

#include "CDaoUserRecordset.h"
#include "Database.h"
#include "Filter.h"
#include "ProjectSchema.h"

namespace {

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

}  // namespace

bool AddDemoStation(const QString& databasePath, QString* error)
{
    dao::Error openError;
    const std::unique_ptr<dao::Database> db = dao::Database::open(databasePath, &openError);
    if (!db)
        return fail(error, QStringLiteral("cannot open %1").arg(databasePath));
    CDaoUserRecordset drivers(VDRIVER_Def, db.get());
    svDRIVER driver;
    if (drivers.Find(dao::Filter::equals(u"[Name]", QStringLiteral("Driver_COM1")), &driver) != 0)
        return fail(error, QStringLiteral("the demo project has no driver on COM1"));
    CDaoUserRecordset info(VCOMMON_Def, db.get());
    svCommon common;
    if (info.Read(-2, &common) != 0 || common.MasterID <= 0)
        return fail(error, QStringLiteral("the demo project has no master id"));
    CDaoUserRecordset stations(VSTATION_Def, db.get());
    svSTATION station;
    stations.Read(0, &station);
    station.ParentID = driver.CommonID;
    station.ID = common.MasterID++;
    station.Name = QStringLiteral("PLC_Boiler");
    station.Comment = QStringLiteral("Boiler controller");
    station.StationNo = 1;
    if (info.Write(-2, &common) != 0 || stations.Write(station.ID, &station) != 0)
        return fail(error, QStringLiteral("cannot write the demo station"));
    driver.StationID = driver.CommonID;
    driver.StationCount = 1;
    if (drivers.Write(driver.CommonID, &driver) != 0)
        return fail(error, QStringLiteral("cannot count the demo station"));
    return true;
}
