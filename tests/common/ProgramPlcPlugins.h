// The program's own PLC plug-ins, for tests that store or generate drivers that use them:
// the plug-in host answers with the program folder, and the list scans it while it lives.
// The host in place before comes back after.
#pragma once

#include "CPlcDriverList.h"
#include "CVisuDoc.h"
#include "PlcDriverHost.h"

#include <QDir>

class ProgramPlcPlugins {
public:
    explicit ProgramPlcPlugins(const QString& folder = QStringLiteral(VISTREL_BIN_DIR))
        : m_host(folder), m_previous(&plcDriverHost())
    {
        setPlcDriverHost(&m_host);
        m_list.ScanDrivers();
    }
    ~ProgramPlcPlugins() { setPlcDriverHost(m_previous); }
    ProgramPlcPlugins(const ProgramPlcPlugins&) = delete;
    ProgramPlcPlugins& operator=(const ProgramPlcPlugins&) = delete;

private:
    struct Host final : PlcDriverHost {
        explicit Host(const QString& folder) : folder(QDir(folder).absolutePath() + u'/') {}
        QString programFolder() const override { return folder; }
        QString languageCode() const override { return QStringLiteral("GB"); }
        bool startingUp() const override { return false; }
        CVisuDoc* activeDocument() const override { return nullptr; }
        dao::Database* database(CVisuDoc* d) const override { return d ? d->GetDatabase() : nullptr; }
        CDeviceDll* currentDevice(CVisuDoc*) const override { return nullptr; }
        QString folder;
    };
    Host m_host;
    PlcDriverHost* m_previous;
    CPlcDriverList m_list;
};
