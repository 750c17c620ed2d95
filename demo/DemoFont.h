#pragma once
// The demo project's panel font: its file in the project's fonts folder, the project font
// built from it beside it, and the first language's first character set drawn with it.
#include <QString>

bool AddDemoFont(const QString& databasePath, const QString& fontSource, QString* error);
