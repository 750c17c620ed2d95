#pragma once
// Keeping a project whole around its open and save: the messages of a refused open, and
// the removal of copies that a killed save or Save As left beside a project.
#include "DaoError.h"

#include <QString>

#include <memory>

namespace dao {
class HeldTemporary;
}

// The message for a project database that could not be opened (shown: the path as shown).
void ShowProjectOpenError(const dao::Error& error, const QString& shown);

// Removes the copies of our own making beside the database (".<name>.<12 hex>.tmp", the
// same for its backup and its archive "<name>.zip", a new project's ".<name>.new-<8 hex>")
// and beside its Project.ini, and the files an unpack was writing (".<file>.unpacking")
// beside the database and in its project folder, and the folders an archive import left
// beside the database (".<archive>.unpack-<8 hex>"), unless a running program still holds
// them. Returns how many went.
int RemoveStaleTemporaries(const QString& databasePath);

// Removes the backups a session that never closed left of the project at databasePath
// (the database's and its Project.ini's): a project put in its place by Save As or an
// archive does not go back to them.
void RemoveLeftBackups(const QString& databasePath);

// True when another program holds the project database (writes into it at this moment or
// keeps it open for writing): it is then neither written nor replaced.
bool HeldByAnotherProgram(const QString& databasePath);

// Copies source over target in one step: the copy is made beside the target (held while
// it is written) and renamed over it, so a failure leaves the target as it was. The copy
// keeps the narrower of the target's and the source's permissions (the source's under the
// umask where there is no target yet). 0 done, else the errno value.
int ReplaceFileWith(const QString& source, const QString& target);

// The same in two steps, for a target that is still open: the copy is written first (a
// full disk fails here, with the target untouched and still open), and put in place
// when the target has been let go.
class FileReplacement {
public:
    FileReplacement();
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    // 0 when the copy of source beside target is complete, else the errno value.
    int prepare(const QString& source, const QString& target);
    // 0 when the copy took the target's place, else the errno value.
    int commit();

private:
    std::unique_ptr<dao::HeldTemporary> m_copy;
    QString m_target;
};
