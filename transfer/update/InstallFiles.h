#pragma once
// Putting one file in place inside the installation folder so that a failure at any point
// leaves the previous file usable: the new file is copied beside the destination first,
// the old one moved to its numbered backup, and the new one renamed into place; a failed
// rename puts the backup back.
#include <QString>

#include <functional>

enum class ReplaceResult { Created, Replaced, InUse, Failed };

using MoveFn = std::function<bool(const QString& from, const QString& to)>;

// backup receives the backup's path when an existing file was moved away.
ReplaceResult replaceWithBackup(const QString& source, const QString& destination, QString* backup,
                                const MoveFn& move = {});

// True when path (existing or not) lies inside folder once symbolic links of its existing
// part are resolved, and path itself is no symbolic link.
bool staysInside(const QString& folder, const QString& path);

// The path without extension and ".%03u" with the lowest free number from 0.
QString numberedBackupName(const QString& path);
