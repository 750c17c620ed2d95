#include "TransferState.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

std::atomic<int> g_nRunningTransfers{0};
std::atomic<int> g_bFlashRequest{0};
std::atomic<int> g_bMainWndMinimized{0};
std::atomic<int> g_bReactivateRequest{0};
std::atomic<int> g_bCloseAfterTransfer{0};
std::atomic<int> g_bCodeFreshlyGenerated{0};
std::atomic<int> g_bTransferFinished{0};
QPointer<QObject> g_pUploadReceiver;

namespace {

QMutex g_downloadLock;
QStringList g_downloads;

}  // namespace

bool IsDownloadRunning(const QString& projectPath)
{
    if (projectPath.isEmpty())
        return false;
    QMutexLocker lock(&g_downloadLock);
    return g_downloads.contains(projectPath, Qt::CaseInsensitive);
}

void RegisterDownload(const QString& projectPath)
{
    QMutexLocker lock(&g_downloadLock);
    g_downloads.append(projectPath);
}

void UnregisterDownload(const QString& projectPath)
{
    QMutexLocker lock(&g_downloadLock);
    for (qsizetype i = 0; i < g_downloads.size(); ++i) {
        if (g_downloads.at(i).compare(projectPath, Qt::CaseInsensitive) == 0) {
            g_downloads.removeAt(i);
            return;
        }
    }
}
