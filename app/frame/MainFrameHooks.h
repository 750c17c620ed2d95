#pragma once
// Work of the main window's commands and messages that other parts of the program
// carry out: uploads and storing what was uploaded, the help, the PLC driver scan.
// Left empty, the commands say in the output window that they are not available yet.
#include <QList>
#include <QStringList>

#include <functional>

class FrameDocument;

struct MainFrameHooks {
    // Upload from a panel: mode 1 and 2 panel upload, 3 upload of a VISU panel.
    std::function<void(int mode)> upload;
    // An upload thread ended: (number, 0) after success, (-1, -1) after failure.
    // The panel upload's result is ignored; the VISU upload's is 1 when a receiver took it.
    std::function<int(int number, int second)> storeUploadedProject;
    std::function<int(int number, int second)> storeUploadedArchive;
    // The help at its start.
    std::function<void()> openHelp;
    // The document's PLC driver plug-ins into names and protocol types; 0 on success.
    std::function<int(FrameDocument*, QStringList*, QList<quint16>*)> scanPlcDrivers;
};

MainFrameHooks& mainFrameHooks();
