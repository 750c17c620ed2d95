/*
 * Keeps the process-wide counters and flags of running transfers and, for downloads and uploads,
 * one locked slot list each. Adding or releasing a slot changes the list, its kind's counter and
 * the common counter together under that list's lock. The common counter is changed under two
 * different locks, so it relies on being atomic. Queries either copy the list or search it under
 * the same lock.
 */
#include "TransferState.h"

#include <QMutex>
#include <QMutexLocker>

std::atomic<int> g_nRunningTransfers{0};
std::atomic<int> g_nRunningDownloads{0};
std::atomic<int> g_nRunningUploads{0};
std::atomic<int> g_bFlashRequest{0};
std::atomic<int> g_bMainWndMinimized{0};
std::atomic<int> g_bReactivateRequest{0};
std::atomic<int> g_bDownloadActivateRequest{0};
std::atomic<int> g_bUploadActivateRequest{0};
std::atomic<int> g_bCloseAfterTransfer{0};
std::atomic<int> g_bCodeFreshlyGenerated{0};
std::atomic<int> g_bTransferFinished{0};
QPointer<QObject> g_pUploadReceiver;

namespace {

const QString FreeSlot = QStringLiteral("-");

struct SlotList {
    QMutex lock;
    QStringList entries;
    std::atomic<int>* counter;
};

SlotList& downloads()
{
    static SlotList list{{}, {}, &g_nRunningDownloads};
    return list;
}

SlotList& uploads()
{
    static SlotList list{{}, {}, &g_nRunningUploads};
    return list;
}

// Under the list's lock.
int append(SlotList& list, const QString& name)
{
    list.entries.append(name);
    ++*list.counter;
    ++g_nRunningTransfers;
    return int(list.entries.size() - 1);
}

// Returns how many transfers of the kind remain. With A, B, C, releasing 1 gives A, -, C, so C
// keeps index 2; releasing 2 then drops C and the free slot before it, leaving A. An index out of
// range or already free changes nothing.
int release(SlotList& list, int index)
{
    QMutexLocker lock(&list.lock);
    if (index < 0 || index >= list.entries.size() || list.entries.at(index) == FreeSlot)
        return list.counter->load();
    if (index == list.entries.size() - 1) {
        list.entries.removeLast();
        while (!list.entries.isEmpty() && list.entries.last() == FreeSlot)
            list.entries.removeLast();
    } else {
        list.entries[index] = FreeSlot;
    }
    --g_nRunningTransfers;
    return --*list.counter;
}

bool running(SlotList& list, const QString& name, Qt::CaseSensitivity cs)
{
    // The counter answers the common idle case without taking the lock.
    if (list.counter->load() <= 0 || name.isEmpty())
        return false;
    QMutexLocker lock(&list.lock);
    for (const QString& slot : std::as_const(list.entries))
        if (slot != FreeSlot && slot.compare(name, cs) == 0)
            return true;
    return false;
}

}  // namespace

bool IsDownloadRunning(const QString& projectPath) { return running(downloads(), projectPath, Qt::CaseInsensitive); }

bool IsUploadRunning(const QString& uploadName) { return running(uploads(), uploadName, Qt::CaseSensitive); }

int AddDownloadSlot(const QString& projectPath)
{
    QMutexLocker lock(&downloads().lock);
    return append(downloads(), projectPath);
}

// makeName runs while the lock is held, so two uploads cannot be given the same slot count. It
// must not call anything that locks the upload list, because QMutex is not recursive.
int AddUploadSlot(const std::function<QString(int slotCount)>& makeName, QString* name)
{
    SlotList& list = uploads();
    QMutexLocker lock(&list.lock);
    const QString made = makeName(int(list.entries.size()));
    if (name)
        *name = made;
    return append(list, made);
}

int ReleaseDownloadSlot(int index) { return release(downloads(), index); }
int ReleaseUploadSlot(int index) { return release(uploads(), index); }

QStringList downloadSlots()
{
    QMutexLocker lock(&downloads().lock);
    return downloads().entries;
}

QStringList uploadSlots()
{
    QMutexLocker lock(&uploads().lock);
    return uploads().entries;
}

void RegisterDownload(const QString& projectPath) { AddDownloadSlot(projectPath); }

void UnregisterDownload(const QString& projectPath)
{
    int index = -1;
    {
        QMutexLocker lock(&downloads().lock);
        const QStringList& entries = downloads().entries;
        for (qsizetype i = 0; i < entries.size() && index < 0; ++i)
            if (entries.at(i) != FreeSlot && entries.at(i).compare(projectPath, Qt::CaseInsensitive) == 0)
                index = int(i);
    }
    // Called after the block above has let go of the lock, which release() takes again. With no
    // match the index is still -1 and is ignored; of two equal paths only the first is released.
    ReleaseDownloadSlot(index);
}
