#pragma once
// Where the pictures of a project live: the project's picture folder, then the program's.
// Stored names ("Symbols\Pump.bmp") are found case-blind and only inside those folders.
#include <QString>
#include <QStringList>

// project folder + picture sub-folder, program folder + picture sub-folder (empty parts left out).
QStringList PictureFolders(const QString& projectFolder, const QString& programFolder);
// The existing file of a stored name in the first folder that has it; empty when none
// has it or the name would leave them.
QString FindPictureFile(const QStringList& folders, const QString& name);
