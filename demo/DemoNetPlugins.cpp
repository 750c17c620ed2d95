/*
 * Adds a TCP driver, its Ethernet port and one station to the demo project, taking the group from
 * the serial driver. New ids come from the project's master id counter, held in memory while the
 * rows are filled in. The station is written early to obtain its ID, its arrays are placed next,
 * and the finished rows are stored with the counter at the end.
 */
#include "DemoNetPlugins.h"

#include "CDaoUserRecordset.h"
#include "Database.h"
#include "DemoStation.h"
#include "DemoSteps.h"
#include "Filter.h"
#include "ProjectSchema.h"

namespace {

// "K" and the address packed high byte first, as the TCP plug-ins keep it.
QString packedAddress(quint8 a, quint8 b, quint8 c, quint8 d)
{
    return QStringLiteral("K%1").arg(qint32(quint32(a) << 24 | quint32(b) << 16 | quint32(c) << 8 | d));
}

}  // namespace

bool AddDemoNetPlugins(const QString& databasePath, QString* error)
{
    const std::unique_ptr<dao::Database> db = OpenDemoDatabase(databasePath, error);
    if (!db)
        return false;
    CDaoUserRecordset info(VCOMMON_Def, db.get());
    svCommon common;
    if (info.Read(-2, &common) != 0 || common.MasterID <= 0)
        return DemoFail(error, QStringLiteral("the demo project has no master id"));
    CDaoUserRecordset drivers(VDRIVER_Def, db.get());
    svDRIVER serial;
    if (drivers.Find(dao::Filter::equals(u"[Name]", QStringLiteral("Driver_COM1")), &serial) != 0)
        return DemoFail(error, QStringLiteral("the demo project has no driver on COM1"));

    // Protocol 1007 as its plug-in fills a new driver, on the panel's first Ethernet port (600).
    svDRIVER driver;
    drivers.Read(0, &driver);
    // Takes the current counter value and moves it on: with MasterID 50 the driver gets 50 and the
    // port below 51, leaving 52 for the next object.
    driver.CommonID = common.MasterID++;
    driver.Name = QStringLiteral("Driver_TCP");
    driver.Comment = QStringLiteral("Line controller over Ethernet");
    driver.Group1 = serial.Group1;
    driver.CycleTime = 5;
    // Its port uses it.
    driver.UseCount = 1;
    driver.ProtocolType = 1007;
    driver.ProtocolName = QStringLiteral("Default");
    driver.Baudrate = packedAddress(192, 168, 0, 10);
    driver.Databits = packedAddress(255, 255, 255, 0);
    const std::pair<QString*, quint8*> columns[] = {
        {&driver.Baudrate, &driver.BaudrateType},     {&driver.Databits, &driver.DatabitsType},
        {&driver.Stopbits, &driver.StopbitsType},     {&driver.Parity, &driver.ParityType},
        {&driver.StationNo, &driver.StationNoType},   {&driver.MaxStationNo, &driver.MaxStationNoType},
        {&driver.Retry, &driver.RetryType},           {&driver.Timeout, &driver.TimeoutType},
        {&driver.Parameter1, &driver.Parameter1Type}, {&driver.Parameter2, &driver.Parameter2Type},
        {&driver.Parameter3, &driver.Parameter3Type},
    };
    // Runs parallel to columns, so both need the same length and order. The two null entries keep
    // the packed addresses set above; for instance, the eighth value, K500, goes to Timeout.
    const char* const values[] = {nullptr, nullptr, "K0", "K0", "K1", "K4", "K3", "K500", "K0", "K0", "K0"};
    for (size_t i = 0; i < std::size(columns); ++i) {
        if (values[i])
            *columns[i].first = QString::fromLatin1(values[i]);
        *columns[i].second = quint8('K');
    }
    CDaoUserRecordset ports(VPORT_Def, db.get());
    svPORT port;
    ports.Read(0, &port);
    port.CommonID = common.MasterID++;
    port.Name = QStringLiteral("Ethernet1");
    port.PortType = 600;
    port.DriverID = driver.CommonID;
    // Driver and port refer to each other, so both ids must be drawn before either row is written.
    driver.PortID = port.CommonID;

    // A station on the driver; its arrays are PLC connections of their own, which the TCP
    // plug-in's PLC connection page edits.
    CDaoUserRecordset stations(VSTATION_Def, db.get());
    svSTATION station;
    stations.Read(0, &station);
    station.ParentID = driver.CommonID;
    station.Name = QStringLiteral("PLC_Line");
    station.Comment = QStringLiteral("Line controller");
    station.StationNo = 1;
    // This first write supplies station.ID, which the second write below uses as its key.
    if (stations.Write(0, &station) != 0 || station.ID <= 0)
        return DemoFail(error, QStringLiteral("cannot write the demo's TCP station"));
    driver.StationID = driver.CommonID;
    driver.StationCount = 1;

    // The address text as the plug-in writes it for station number 1.
    auto addressText = [](qint32 offset, qint16 bits) {
        // Offset 4 with 16 bits gives "1 a: 0.4.0; T0; F0; L16".
        return QStringLiteral("1 a: 0.%1.0; T0; F0; L%2").arg(offset).arg(bits);
    };
    // Runs before the final writes, so that whatever it changes in the counter, station or driver
    // is stored with them.
    if (!PlaceDemoStationArrays(db.get(), common, station, driver, addressText, error))
        return false;

    // The counter is stored last, and only if the three rows before it were written.
    if (drivers.Write(driver.CommonID, &driver) != 0 || ports.Write(port.CommonID, &port) != 0
        || stations.Write(station.ID, &station) != 0
        || info.Write(-2, &common) != 0)
        return DemoFail(error, QStringLiteral("cannot write the demo's TCP driver"));
    return true;
}
