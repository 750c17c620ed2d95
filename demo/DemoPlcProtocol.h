#pragma once
// The demo's PLC driver on COM1 speaks PLC___Tabula's serial demo protocol, with the
// parameters that protocol's profile gives a new driver.
#include <QString>

// The demo builder sets it; tests that build the demo keep a driver without protocol
// unless they call this, so their program folders need no plug-in.
bool UseDemoPlcProtocol(const QString& databasePath, QString* error);
