/*
 * Ties a scratch folder to an object's lifetime, passing a failed deletion on to the retry list.
 */
#include "TempFolder.h"

#include "FileTree.h"
#include "TempDirectory.h"
#include "TempFolderList.h"

CTempFolder::CTempFolder() { g_CreateTempFolder(&m_folder); }

CTempFolder::~CTempFolder()
{
    // The path is empty after release() or a failed creation.
    if (!m_folder.isEmpty() && !g_DeleteRecursive(m_folder))
        rememberTempFolder(m_folder);
}

bool g_CreateTempFolder(QString* path)
{
    const QString folder = makeTempDirectory(QString(), QStringLiteral("vistrel-"));
    if (path)
        *path = folder;
    return !folder.isEmpty();
}
