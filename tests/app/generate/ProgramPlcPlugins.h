// The program's own PLC plug-ins, for tests that generate a project whose drivers use them:
// the plug-in host answers with the program folder, and the list scans it while it lives.
#pragma once

#include "CPlcDriverList.h"
#include "CVisuDoc.h"
#include "PlcDriverHost.h"

class ProgramPlcPlugins {
public:
    ProgramPlcPlugins()
    {
        setPlcDriverHost(&m_host);
        m_list.ScanDrivers();
    }
    ~ProgramPlcPlugins() { setPlcDriverHost(nullptr); }
    ProgramPlcPlugins(const ProgramPlcPlugins&) = delete;
    ProgramPlcPlugins& operator=(const ProgramPlcPlugins&) = delete;

private:
    struct Host final : PlcDriverHost {
        QString programFolder() const override { return QStringLiteral(VISTREL_BIN_DIR "/"); }
        QString languageCode() const override { return QStringLiteral("GB"); }
        bool startingUp() const override { return false; }
        CVisuDoc* activeDocument() const override { return nullptr; }
        dao::Database* database(CVisuDoc* d) const override { return d ? d->GetDatabase() : nullptr; }
        CDeviceDll* currentDevice(CVisuDoc*) const override { return nullptr; }
    };
    Host m_host;
    CPlcDriverList m_list;
};
