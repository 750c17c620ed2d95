#pragma once
// The whole demo project as the build makes it (every builder step), and the objects that
// give each table of a generation run something to hold.
#include "DemoProject.h"

#include <QString>

class CVisuDoc;

// BuildDemoProject and every later step of the demo builder, in the builder's order.
bool BuildWholeDemoProject(const QString& databasePath, const QString& programFolder, QString* error,
                           DemoProjectIds* ids = nullptr);
