/*
 * Gives the demo project's existing COM1 driver a protocol by rewriting its row in place. The
 * project must be built first, because a missing driver is reported as an error and not created.
 */
#include "DemoPlcProtocol.h"

#include "CDaoUserRecordset.h"
#include "Database.h"
#include "DemoSteps.h"
#include "ProjectSchema.h"

bool UseDemoPlcProtocol(const QString& databasePath, QString* error)
{
    const std::unique_ptr<dao::Database> db = OpenDemoDatabase(databasePath, error);
    if (!db)
        return false;
    CDaoUserRecordset drivers(VDRIVER_Def, db.get());
    svDRIVER driver;
    // Find also fills the whole row, so columns not set below keep their values when it is written
    // back.
    if (drivers.Find(dao::Filter::equals(u"[Name]", QStringLiteral("Driver_COM1")), &driver) != 0)
        return DemoFail(error, QStringLiteral("the demo project has no driver on COM1"));
    // "Tabula demo serial" of the shipped Profile.Prf, as its profile fills a new driver.
    driver.ProtocolType = 1101;
    driver.ProtocolName = QStringLiteral("Tabula demo serial");
    const std::pair<QString*, quint8*> columns[] = {
        {&driver.Baudrate, &driver.BaudrateType},     {&driver.Databits, &driver.DatabitsType},
        {&driver.Stopbits, &driver.StopbitsType},     {&driver.Parity, &driver.ParityType},
        {&driver.StationNo, &driver.StationNoType},   {&driver.MaxStationNo, &driver.MaxStationNoType},
        {&driver.Retry, &driver.RetryType},           {&driver.Timeout, &driver.TimeoutType},
        {&driver.Parameter1, &driver.Parameter1Type}, {&driver.Parameter2, &driver.Parameter2Type},
        {&driver.Parameter3, &driver.Parameter3Type},
    };
    // Matched to the columns by position: entry 0 puts K19200 into Baudrate and 'K' into
    // BaudrateType. The loop runs over the columns, so a column added there needs its value here
    // at the same place.
    const char* const values[] = {"K19200", "K8", "K1", "K2", "K1", "K4", "K3", "K500", "K0", "K0", "K0"};
    for (size_t i = 0; i < std::size(columns); ++i) {
        *columns[i].first = QString::fromLatin1(values[i]);
        *columns[i].second = quint8('K');
    }
    if (drivers.Write(driver.CommonID, &driver) != 0)
        return DemoFail(error, QStringLiteral("cannot write the demo driver"));
    return true;
}
