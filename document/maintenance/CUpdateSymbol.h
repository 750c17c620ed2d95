#pragma once
// The symbol update: every station's symbol database is walked and each symbol's address is
// written into the PLC connections and messages that name it and still hold a different
// address. Only rows that differ are selected (names compared exactly), so a second run
// writes nothing. Each database's updates are one transaction on the project.
#include "DeleteNegativeIdRecords.h"

class CVisuDoc;

class CUpdateSymbol {
public:
    // Runs the whole update.
    explicit CUpdateSymbol(CVisuDoc* document, const MaintenanceProgress& progress = {});

    // What it did: symbol databases read and PLC connections written.
    int databases() const { return m_databases; }
    int connections() const { return m_connections; }

private:
    int m_databases = 0;
    int m_connections = 0;
};
