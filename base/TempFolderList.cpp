/*
 * Keeps the folders still to be deleted, each once, and retries them on request; a registered
 * callback starts the timer that makes those requests.
 */
#include "TempFolderList.h"

#include "FileTree.h"

#include <QFileInfo>

QStringList g_aTempFolders;

namespace {
std::function<void()>& retryStarter()
{
    static std::function<void()> start;
    return start;
}
}  // namespace

void setTempFolderRetryStarter(std::function<void()> start) { retryStarter() = std::move(start); }

void startTempFolderRetry()
{
    if (retryStarter())
        retryStarter()();
}

void rememberTempFolder(const QString& path)
{
    if (path.isEmpty())
        return;
    if (!g_aTempFolders.contains(path))
        g_aTempFolders.append(path);
    startTempFolderRetry();
}

int g_RetryTempFolders()
{
    // Runs backwards, so removeAt() only shifts entries already visited.
    for (qsizetype i = g_aTempFolders.size() - 1; i >= 0; --i) {
        const QString& path = g_aTempFolders.at(i);
        // exists() follows links, so a dangling link would pass for gone without the second test.
        const bool present = QFileInfo::exists(path) || QFileInfo(path).isSymLink();
        if (!present || g_DeleteRecursive(path))
            g_aTempFolders.removeAt(i);
    }
    return int(g_aTempFolders.size());
}
