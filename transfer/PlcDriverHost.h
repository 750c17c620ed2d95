#pragma once
// What the PLC driver registry needs of the application and of the project documents,
// which this library does not know: app/ installs its answers at start-up, tests their own.
#include <QString>

class CDeviceDll;
class CVisuDoc;
namespace dao {
class Database;
}

class PlcDriverHost {
public:
    virtual ~PlcDriverHost() = default;
    // The program folder, with its closing separator.
    virtual QString programFolder() const = 0;
    // The letters after "LNG" in the name of the language pack in use ("GB", "D").
    virtual QString languageCode() const = 0;
    // Set until the main window is shown; lists made meanwhile neither scan nor count.
    virtual bool startingUp() const = 0;
    // The application's active project document; null when none.
    virtual CVisuDoc* activeDocument() const = 0;
    virtual dao::Database* database(CVisuDoc* document) const = 0;
    virtual CDeviceDll* currentDevice(CVisuDoc* document) const = 0;
};

// Never null: until one is installed, a host with the program's folder, no language,
// not starting up and no documents.
PlcDriverHost& plcDriverHost();
// Null puts the plain host back. The caller keeps ownership.
void setPlcDriverHost(PlcDriverHost* host);
