#pragma once
// Packing a project into one archive: the database, the project folder (all of it, or
// for the panel upload only the databases, Project.ini and the pictures), with the
// pictures and driver files the project takes from the program folder copied in first.
// Stored names longer than 72 characters go into the nested "@.zip".
//
//     ProjectPackJob job = packJobFor(document, folder, mode);
//     ProjectPackResult result;
//     if (packProjectArchive(job, sinks, &result) == PackStatus::Packed) ...
#include "ArchiveSinks.h"

#include <QString>
#include <QStringList>

enum class PackMode { Interactive = 0, Upload = 1 };
enum class PackStatus { Packed, Cancelled, Refused, Failed };

struct ProjectPackJob {
    PackMode mode = PackMode::Interactive;
    QString databasePath;     // <folder>/<title>.mdb
    QString projectFolder;    // <folder>/<title>/
    QString title;
    QString programFolder;
    QString pictureSubFolder = QStringLiteral("Grafic\\");
    QStringList pictures;     // picture names of the project, relative to the picture sub-folder
    QString deviceFolder;     // the device's sub-folder of the program folder (driver files)
    QString targetFolder;     // interactive: where the archive goes
    QStringList leaveOut;     // files of the open session (its backups): never packed
};

struct ProjectPackResult {
    QString archivePath;
    QStringList storedNames;  // the main archive's entries
    int longNames = 0;
};

PackStatus packProjectArchive(const ProjectPackJob& job, const ArchiveSinks& sinks, ProjectPackResult* result);

// Driver.cfg of the project folder (any letter case), readable only by its owner: the
// panel reads the upload password from it in the clear.
void protectDriverConfig(const QString& projectFolder);
// Writes the upload password into "ProjectUpload" of Driver.cfg, owner-only.
bool writeUploadPassword(const QString& projectFolder, const QString& password);
