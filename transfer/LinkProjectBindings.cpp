/*
 * Connects the download settings model to the project database and the station record through
 * function objects. The lookup captures the database pointer and the limits query a reference to
 * the record, so both must outlive the functions made from them.
 */
#include "LinkProjectBindings.h"

#include "CDaoUserRecordset.h"
#include "CInitStationEx.h"
#include "SchemaStations.h"

PortDriverLookup makePortDriverLookup(dao::Database* db)
{
    return [db](int panelPort) -> std::optional<PortDriverFacts> {
        if (!db)
            return std::nullopt;
        // Both recordsets are local to one call, so none stays open on the database between
        // lookups.
        CDaoUserRecordset ports(VPORT_Def, db);
        ports.SetDisplayMode(0);
        if (ports.FindTable() < 0)
            return std::nullopt;
        svPORT port;
        // Walks the port rows until one has the wanted PortType; a non-zero result ends the search
        // without a driver.
        int rc = ports.Read(-2, &port);
        while (rc == 0 && port.PortType != panelPort)
            rc = ports.Read(-3, &port);
        if (rc != 0 || port.DriverID == 0)
            return std::nullopt;
        CDaoUserRecordset drivers(VDRIVER_Def, db);
        drivers.SetDisplayMode(0);
        svDRIVER driver;
        if (drivers.FindTable() < 0 || drivers.Read(port.DriverID, &driver) != 0)
            return std::nullopt;
        return PortDriverFacts{driver.ProtocolType, driver.Baudrate, driver.Databits, driver.Stopbits, driver.Parity,
                               driver.StationNo};
    };
}

StationLimitsQuery makeStationLimitsQuery(CInitStationPageClass& record,
                                          std::function<int(quint16 protocolType, int code, void* data)> plcAnswer)
{
    return [&record, plcAnswer](const PortDriverFacts* driver, quint32* minStation, quint32* maxStation) {
        // Must run before the limits are read, since the answer goes into the record. Without a
        // driver the record's present values are returned.
        if (driver && plcAnswer)
            plcAnswer(quint16(driver->protocolType), -2, &record);
        *minStation = record.m_nMinStation;
        *maxStation = record.m_nMaxStation;
    };
}

CInitStationPageClass& programStationPageRecord()
{
    // Created at the first call and shared by all callers, so it lives long enough for the
    // reference makeStationLimitsQuery keeps.
    static CInitStationPageClass record;
    return record;
}
