/*
 * Converts the path spelling, leaves the work to the tree helpers and turns their results into the
 * return codes callers expect.
 */
#include "FileTree.h"

#include "CopyTree.h"
#include "PathJoin.h"
#include "RemoveTree.h"
#include "UserMessages.h"

#include <QDir>
#include <QFileInfo>

bool g_DeleteRecursive(const QString& path)
{
    return removeTree(toSlashes(path)).rootOk;
}

int TreeCopy(const QString& source, const QString& destination)
{
    const QString from = toSlashes(source);
    const QString to = toSlashes(destination);
    if (!QDir().mkpath(to))
        return 0;
    // The destination exists by now, so a missing source still leaves an empty folder behind.
    if (!QFileInfo(from).isDir())
        return 1;
    const TreeResult result = copyTree(from, to, {.skipDotFolders = true},
                                       [](const QString&, int error) { DisplaySystemMessage(error); });
    if (!result.rootOk)
        return 0;
    // Three failed entries return -3.
    return result.failed ? -result.failed : 1;
}
