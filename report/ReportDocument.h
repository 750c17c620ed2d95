#pragma once
// What the project report needs of the open project: its folder and name, its database,
// the panel's capabilities, saving and the consistency update, and the devices it writes
// to. The project document provides it (document/); tests fake it.
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

class ReportPrinter;
class ReportProgress;
namespace dao {
class Database;
}

// The answers of the project's device library the report asks for (0 where there is none).
struct ReportDevice {
    int deviceType = 0;  // 1 TEXT, 2 GRAPHIC, 3 VISU, 4 IPC
    int errorMessages = 0;     // GetDescInt728
    int statusMessages = 0;    // GetDescInt756
    int systemMessages = 0;    // GetDescInt780
    int digitalVariables = 0;  // GetDescInt984
    int analogVariables = 0;   // GetDescInt980
    int stringVariables = 0;   // GetDescInt988
    int curves = 0;            // GetDescInt992
    int graphicLists2 = 0;     // GetDescInt144
    int pages = 0;             // GetDescInt656
    int printRecords = 0;      // GetDescInt680
    int recipes160 = 0;        // GetDescInt160
    int recipes1016 = 0;       // GetDescInt1016
    int recipes1020 = 0;       // GetDescInt1020
    int serialPorts = 0;       // GetDescInt72: station kinds 30 + i
    int busPorts = 0;          // GetDescInt76: 38 + i
    int networkPorts = 0;      // GetDescInt84: 40 + i
    int printerPort = 0;       // GetDescInt80: 44
    int ethernetPorts = 0;     // GetDescInt1384: 45 + i
    int limitA5 = 0;           // GetObjectLimitA(5) ... J(5)
    int limitE5 = 0;
    int limitF5 = 0;
    int limitG5 = 0;
    int limitH5 = 0;
    int limitJ5 = 0;
    unsigned errorAttributes = 0;   // GetDescWord740: message attributes the panel has
    unsigned statusAttributes = 0;  // GetDescWord764
    int messageAttribute88 = 0;     // GetDescInt88
    int barScales = 0;              // GetDescInt968
    int defaultValues = 0;          // GetDescInt1004
    int variableModes = 0;          // GetDescInt1008
};

class ReportDocument {
public:
    virtual ~ReportDocument() = default;

    // Ends with a separator; file names are appended directly.
    virtual QString projectFolder() const = 0;
    virtual QString projectName() const = 0;
    virtual dao::Database* projectDatabase() = 0;
    virtual ReportDevice device() const = 0;
    // The language the project is edited in (1 to 32).
    virtual int currentLanguage() const = 0;

    // Saves the project; 0 when saved.
    virtual int save() = 0;
    // The consistency update before a report: -1 stop, 0 go on, 1 changed (save again).
    virtual int runConsistencyUpdate() = 0;

    // The default printer; null when there is none.
    virtual std::unique_ptr<ReportPrinter> defaultPrinter() = 0;
    // The progress window of a running report, with its Cancel storing 2 into *error; it
    // keeps the main window disabled while it lives. Null when it cannot be shown.
    virtual std::unique_ptr<ReportProgress> openProgress(int* error) = 0;

    // The panel's page size in pixels; empty without a device.
    virtual QSize panelPageSize() const { return {}; }
    // A page with its base page, or a print record, drawn off screen at panel size; a null
    // image when it cannot be drawn.
    virtual QImage renderPage(qint32 /*pageId*/) { return {}; }
    virtual QImage renderPrintRecord(qint32 /*printRecordId*/) { return {}; }
    // The program's folder of function definition files, with its closing separator.
    virtual QString functionFolder() const { return {}; }
    // Updated function definition files, looked at before the program's own; empty for none.
    virtual QString installedFunctionFolder() const { return {}; }
    // The program's folder (its "Grafic" folder holds the shared pictures), with its closing
    // separator; empty when unknown.
    virtual QString programFolder() const { return {}; }
};
