#pragma once
// A File › New over an existing project keeps the previous project's files beside their
// places (".<name>.old-<8 hex>") until the new project is saved. When the program stops
// before that, the next open of the path finds them and can bring the previous project
// back.
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

struct ReplacedProject {
    // (kept file, its place): the database, its backup, the project folder's own files
    // (ReplacedProjectFolderFiles) and Project.ini's backup.
    QList<std::pair<QString, QString>> kept;
    // The kept database; without it the rest is no project to bring back.
    QString database;
    bool hasDatabase() const { return !database.isEmpty(); }
    bool isEmpty() const { return kept.isEmpty(); }
};

// The previous project's own files of its project folder that a replacement keeps aside:
// the new project starts without them.
const QStringList& ReplacedProjectFolderFiles();
// A fresh tag for the files of one replacement.
QString NewReplacementTag();
// The name under which a replacement tagged so keeps the file at place.
QString KeptName(const QString& place, const QString& tag);

// The previous project's files kept beside the database path and its project folder.
ReplacedProject FindReplacedProject(const QString& databasePath);
// Puts each kept file back in its place; the unfinished project's files named in
// discard go first (its journal always: it must never roll back into the previous
// project). 0 done, else the errno value (what was not yet put back stays kept).
int BringBackReplacedProject(const ReplacedProject& project, const QString& databasePath,
                             const QStringList& discard);
// Removes the kept files: the project at the path stays as it is.
void DropReplacedProject(const ReplacedProject& project);
