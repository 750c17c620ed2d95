#pragma once
// Unpacking a project archive into a folder (the archive's own by default). Nothing in the
// folder changes until every entry is written and checked beside it; a project another
// program holds, a project database entry that is no database, or files that would not fit
// on the disk (by the sizes the archive declares) stop it before. Every entry is written
// inside that folder only: names with "..", absolute paths, drive letters and symbolic links
// are refused with an error line, and so is a database's journal ("-journal", "-wal",
// "-shm"), which the engine would roll into the database beside it. Entries named longer than 72 characters
// are skipped; those the pack put into the nested "@.zip" come back to their places.
//
//     ProjectUnpackResult result;
//     if (unpackProjectArchive({archive}, sinks, &result) == UnpackStatus::Unpacked) ...
#include "ArchiveSinks.h"

#include <QString>
#include <QStringList>

#include <optional>

enum class UnpackStatus { Unpacked, Cancelled, Failed };

struct ProjectUnpackJob {
    QString archivePath;
    QString targetFolder{};          // empty: the archive's folder
    bool noReplaceQuestion = false;  // a nested archive overwrites without asking
    // The bytes free where the target folder lies; none: asked of the system.
    std::optional<quint64> freeSpace{};
};

struct ProjectUnpackResult {
    QString databasePath;        // the unpacked project database (a top-level ".mdb" entry), empty when none
    QStringList storedNames;     // the archive's entries as stored
    int restored = 0;
    int skipped = 0;
    int refused = 0;
};

UnpackStatus unpackProjectArchive(const ProjectUnpackJob& job, const ArchiveSinks& sinks,
                                  ProjectUnpackResult* result);

// The project databases (in targetFolder, the archive's folder when empty) that unpacking
// the archive would write: those of its top-level ".mdb" entries and the existing ones whose
// project folder it fills, whatever the archive is called ("./Demo.mdb" is "Demo.mdb").
QStringList projectsAnArchiveWrites(const QString& archivePath, const QString& targetFolder);

// An archive named "Import_..." (at least 8 characters, letter case ignored) is the
// template of a panel model: unpacked, never opened as a project.
bool isTemplateArchive(const QString& fileName);
