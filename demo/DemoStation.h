#pragma once
// The demo's PLC station on the driver of COM1, counted in its driver, so that the station
// list and the station sheet have something to show.
#include <QString>

#include <functional>

namespace dao {
class Database;
}
struct svCommon;
struct svDRIVER;
struct svSTATION;

bool AddDemoStation(const QString& databasePath, QString* error);

// The station's five system arrays (keyboard, LEDs, faults, message register, acknowledge),
// named "<kind>_<station>", each with the address text its plug-in writes; the station
// record takes their ids.
bool PlaceDemoStationArrays(dao::Database* db, svCommon& common, svSTATION& station, const svDRIVER& driver,
                            const std::function<QString(qint32 offset, qint16 bits)>& addressText, QString* error);
