#pragma once
// The demo project: a new project database on the graphic panel QP-51 with a group, a few
// variables, a text list, error messages and a start page with a function, made through the program's own
// code (new project database, project document, record sets). Tests build their fixture
// projects with it as well.
#include <QString>

struct DemoProjectIds {
    qint32 group = 0;
    qint32 temperature = 0;   // analog variables
    qint32 pressure = 0;
    qint32 pumpOn = 0;        // digital variable
    qint32 batchName = 0;     // string variable
    qint32 modes = 0;         // text list
    qint32 overheat = 0;      // error messages
    qint32 lowPressure = 0;
    qint32 startPage = 0;     // page
    qint32 readings = 0;      // collection
};

// Replaces databasePath (and the project folder beside it) with the demo project. The
// device libraries are looked for in deviceFolder. False with the reason in *error.
bool BuildDemoProject(const QString& databasePath, const QString& deviceFolder, QString* error,
                      DemoProjectIds* ids = nullptr);
