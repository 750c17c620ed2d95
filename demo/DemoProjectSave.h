#pragma once
// The demo's last step: the program's save, so that the demo is a project as the program
// leaves it (stamped, and with Project.ini's PLC defaults and colour map).
#include <QString>

bool SaveDemoProject(const QString& databasePath, const QString& programFolder, QString* error);
