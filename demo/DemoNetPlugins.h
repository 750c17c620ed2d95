#pragma once
// The demo's Ethernet port with a driver of the TCP download protocol (PLC___Netrun), a
// station on it and the station's arrays, so that the driver sheet and the PLC
// connection page of the TCP plug-ins have something to show.
#include <QString>

bool AddDemoNetPlugins(const QString& databasePath, QString* error);
