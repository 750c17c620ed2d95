#pragma once
// Deleting and copying whole folder trees. Paths may use '\' or '/'.
#include <QString>

// Deletes a file or a folder with everything in it (read-only entries too; symbolic
// links are removed, not followed). True when the path no longer exists afterwards.
bool g_DeleteRecursive(const QString& path);

// Copies the folder tree source into destination, creating destination with its missing
// parents; sub-folders whose names begin with '.' are skipped, files of the same name are
// overwritten. Every entry that cannot be copied shows the system's error text and the
// copy goes on.
// Returns 1 when everything was copied (also when source does not exist: nothing to copy),
// 0 when destination could not be created, and -n when n entries failed.
int TreeCopy(const QString& source, const QString& destination);
