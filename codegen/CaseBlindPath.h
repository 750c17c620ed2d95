#pragma once
// Files of the project folder by a name that may differ in letter case from the one on
// disk, as projects made on Windows have them.
#include <QString>
#include <QStringList>

// The existing entry of folder named name in any letter case; else folder/name.
QString caseBlindPath(const QString& folder, const QString& name);
// The files of folder matching any of the patterns ("*.img"), in any letter case.
QStringList caseBlindFiles(const QString& folder, const QStringList& patterns);
// Clears a read-only attribute and removes the file; true when it is gone.
bool removeFile(const QString& path);
