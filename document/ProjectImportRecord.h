#pragma once
// What the device library's import of an older product's project hands the document: it
// fills the record during CDeviceDll::ProjectImport, the document reads the base window,
// the model and the PLC protocol, and writes back the driver binding and page it chose.
#include <QString>

struct ProjectImportRecord {
    // Base window of the old project: left, top, right, bottom.
    qint32 left = 0;
    qint32 top = 0;
    qint32 right = 0;
    qint32 bottom = 0;
    QString deviceModel;
    // Protocol type of the old project's PLC connection.
    qint32 protocolType = 0;
    // Written by the document: the PLC driver binding and its page for that protocol.
    void* plcDriver = nullptr;
    qint32 pageIndex = 0;
    // The old project's panel system file.
    QString systemFileFolder;
    QString systemFileName;
};
