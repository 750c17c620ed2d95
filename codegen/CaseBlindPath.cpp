/*
 * Finds and removes project files through Qt's directory filters, which ignore letter case unless
 * told otherwise.
 */
#include "CaseBlindPath.h"

#include <QDir>
#include <QFile>

QString caseBlindPath(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    // An exact match wins over one that differs only in case.
    if (dir.exists(name))
        return dir.filePath(name);
    const QStringList found = dir.entryList({name}, QDir::Files | QDir::Hidden);
    return found.isEmpty() ? dir.filePath(name) : dir.filePath(found.first());
}

QStringList caseBlindFiles(const QString& folder, const QStringList& patterns)
{
    const QDir dir(folder);
    QStringList paths;
    for (const QString& entry : dir.entryList(patterns, QDir::Files | QDir::Hidden))
        paths << dir.filePath(entry);
    return paths;
}

bool removeFile(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return true;
    // Windows refuses to delete a read-only file, so write permission is added first.
    file.setPermissions(file.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    return file.remove();
}
