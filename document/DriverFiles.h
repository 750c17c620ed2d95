#pragma once
// The driver files a panel PC loads for its PLC lines: Driver.cfg names what serves each
// line, line 1's newest dated driver file becomes the device's system file in the project
// folder, and the driver image is split into the driver areas.
//
//   DriverFileJob job = ...;          // folders, device file name, the document's lines
//   if (prepareDriverFiles(job) != 0) // the user has been told
//       return;
#include "CodeGeneratorServices.h"

#include <QString>

#include <functional>

struct DriverFileJob {
    QString programFolder;
    QString projectFolder;
    QString deviceFolder;     // the device's folder below the program and project folders
    QString systemFileName;   // "base.ext"
    int driverAreaMode = 0;   // 3: a driver image that does not split is no failure
    DriverLineTable* lines = nullptr;
    // The PLC driver plug-in's answer for a protocol type; 0 when none serves it.
    std::function<int(int protocolType, int code, void* data)> plcAnswer;
    // The driver-file dialog: 1 chosen (code, and the file name for a fixed file), 0 cancelled.
    std::function<int(int* code, QString* fixedFile)> chooseDriverFile;
    std::function<int(const QString& imageFile)> splitImage;
    std::function<int()> writeMemoryAreas;
    // Keeps the date of each newest file chosen in the document: the last one, the driver
    // image's, is the project's driver version.
    std::function<void(quint32 date)> storeDriverVersion;
};

// 0 when the files are ready, -1 on failure.
int prepareDriverFiles(const DriverFileJob& job);

// Driver.cfg in the folder: an existing file of any letter case, else the new name.
QString driverConfigPath(const QString& projectFolder);
