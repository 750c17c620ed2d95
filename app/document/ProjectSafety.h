#pragma once
// Keeping a project whole around its open and save: the messages of a refused open, and
// the removal of copies that a killed save or Save As left beside a project.
#include "DaoError.h"

#include <QString>

// The message for a project database that could not be opened (shown: the path as shown).
void ShowProjectOpenError(const dao::Error& error, const QString& shown);

// Removes the copies of our own making beside the database (".<name>.<12 hex>.tmp", the
// same for its backup, a new project's ".<name>.new-<8 hex>") and beside its Project.ini,
// unless a running program still holds them. Returns how many went.
int RemoveStaleTemporaries(const QString& databasePath);

// Copies source over target in one step: the copy is made beside the target (held while
// it is written) and renamed over it, so a failure leaves the target as it was. 0 done,
// else the errno value.
int ReplaceFileWith(const QString& source, const QString& target);
