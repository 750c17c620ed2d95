#pragma once
// Process-wide state of the running downloads and uploads, read by the main window to
// guard closing and to flash when a transfer ends while it is minimised.
#include <QPointer>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

extern std::atomic<int> g_nRunningTransfers;   // downloads and uploads running
extern std::atomic<int> g_nRunningDownloads;
extern std::atomic<int> g_nRunningUploads;
extern std::atomic<int> g_bFlashRequest;       // a transfer ended while the window was minimised
extern std::atomic<int> g_bMainWndMinimized;
extern std::atomic<int> g_bReactivateRequest;  // the main window was restored
// Another transfer of the kind ended: taken (exchanged with 0) by a progress window.
extern std::atomic<int> g_bDownloadActivateRequest;
extern std::atomic<int> g_bUploadActivateRequest;
extern std::atomic<int> g_bCloseAfterTransfer; // the last download to end closes the main window
// Set by the generate command, read by the download: code freshly generated, and a
// transfer finished since.
extern std::atomic<int> g_bCodeFreshlyGenerated;
extern std::atomic<int> g_bTransferFinished;

// A dialog that accepts uploaded panel projects while it is open; user-interface thread only.
extern QPointer<QObject> g_pUploadReceiver;

// The projects being downloaded, by path (letter case ignored). Thread-safe.
bool IsDownloadRunning(const QString& projectPath);
// The uploads running, by upload folder name (letter case kept).
bool IsUploadRunning(const QString& uploadName);

// The two slot lists: a running transfer keeps its index; a slot that ends before the last
// one becomes "-", and the list shrinks from its end. Adding and releasing a slot also
// counts the transfer in and out.
int AddDownloadSlot(const QString& projectPath);
// The name is made under the list's lock from the number of slots (the new slot's index).
int AddUploadSlot(const std::function<QString(int slotCount)>& makeName, QString* name = nullptr);
// The transfers of the kind still running afterwards.
int ReleaseDownloadSlot(int index);
int ReleaseUploadSlot(int index);
QStringList downloadSlots();
QStringList uploadSlots();

// The slot of a download started elsewhere (the document's tests); released by path.
void RegisterDownload(const QString& projectPath);
void UnregisterDownload(const QString& projectPath);
