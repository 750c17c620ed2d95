#pragma once
// The demo's PLC station on the driver of COM1, counted in its driver, so that the station
// list and the station sheet have something to show.
#include <QString>

bool AddDemoStation(const QString& databasePath, QString* error);
