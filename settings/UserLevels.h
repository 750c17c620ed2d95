#pragma once
// The names of the access levels in Project.ini [LevelName] (keys "0" to "9") and the
// level texts "n - name" the user-management pages show.
#include <QString>
#include <QStringList>

// The Project.ini of a project folder (found case-blind; the usual name when missing).
QString ProjectIniPath(const QString& projectFolder);
// The name of each level 0..9; a missing or empty name gives "Level n".
QStringList LoadLevelNames(const QString& projectFolder);
// Ten texts "n - name" for the levels 0 to 9.
QStringList LoadLevelTexts(const QString& projectFolder);
QString LevelText(int level, const QString& name);
// Writes the names of levels 1 to 9 (empty names as empty values); false when the file
// cannot be written.
bool StoreLevelNames(const QString& projectFolder, const QStringList& names);
