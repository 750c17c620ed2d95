#pragma once
// The demo project: a new project database on the graphic panel QP-51 with a group, a few
// variables, a text list, error messages, a base page and a start page with shapes, texts and a function, made through the program's own
// code (new project database, project document, record sets). Tests build their fixture
// projects with it as well.
#include <QString>

struct DemoProjectIds {
    qint32 group = 0;
    qint32 temperature = 0;   // analog variables
    qint32 pressure = 0;
    qint32 pumpOn = 0;        // digital variables
    qint32 mixerOn = 0;       // shares the pump's texts
    qint32 menuStart = 0;     // dynamic menu line to the start page
    qint32 batchName = 0;     // string variable
    qint32 modes = 0;         // text list
    qint32 valve = 0;         // graphic list of two pictures in the project's picture folder
    qint32 arrows = 0;        // semigraphic object of three characters
    qint32 level = 0;         // bar graph, with its scale
    qint32 gauge = 0;         // pointer instrument, with its scale
    qint32 overheat = 0;      // error messages
    qint32 lowPressure = 0;
    qint32 startPage = 0;     // page with shapes and texts on the base page
    qint32 basePage = 0;      // base page with a window frame
    qint32 detailsPage = 0;   // second page: a key calls it, a soft key leads back, two fields
    qint32 readings = 0;      // collection
    qint32 driver = 0;        // PLC driver without protocol, on port COM1
    qint32 port = 0;
    qint32 boilerPc = 0;      // PLC connection without driver, used by Temperature
    qint32 protocol = 0;      // print record on the pump's start, with its three pages
    qint32 recipe = 0;        // recipe of both readings and the batch name, with its pages
    qint32 boilerAlarm = 0;   // error message whose text shows the temperature
    qint32 pumpRunning = 0;   // status message
    qint32 recipeDone = 0;    // system message
    qint32 curve = 0;         // curve of temperature and pressure
    qint32 window = 0;        // window 4 (message line)
    qint32 trend = 0;         // trend of the boiler curve, line and bars, three axes
    qint32 valveKey = 0;      // touch-field graphic list: the valve pressed and released
};

// Replaces databasePath (and the project folder beside it) with the demo project. The
// device libraries are looked for in deviceFolder. False with the reason in *error.
bool BuildDemoProject(const QString& databasePath, const QString& deviceFolder, QString* error,
                      DemoProjectIds* ids = nullptr);
