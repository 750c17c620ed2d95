#pragma once
// The download settings' view of the open project: the PLC driver of a panel port (VPORT,
// then VDRIVER) and the station limits the port's PLC driver gives.
#include "DownloadSettingsModel.h"

#include <functional>

class CInitStationPageClass;
namespace dao {
class Database;
}

// Null database: no port has a driver.
PortDriverLookup makePortDriverLookup(dao::Database* db);
// The limits of the program's station-page record; with a driver, the plug-in's answer
// (code -2 for its protocol type) fills the record first.
StationLimitsQuery makeStationLimitsQuery(CInitStationPageClass& record,
                                          std::function<int(quint16 protocolType, int code, void* data)> plcAnswer);
// The program's station-page record (limits unset until a plug-in fills them).
CInitStationPageClass& programStationPageRecord();
