#pragma once
// Process-wide state of the running downloads and uploads, read by the main window to
// guard closing and to flash when a transfer ends while it is minimised.
#include <QPointer>
#include <QObject>
#include <QString>

#include <atomic>

extern std::atomic<int> g_nRunningTransfers;   // downloads and uploads running
extern std::atomic<int> g_bFlashRequest;       // a transfer ended while the window was minimised
extern std::atomic<int> g_bMainWndMinimized;
extern std::atomic<int> g_bReactivateRequest;  // taken (exchanged with 0) by a progress window
extern std::atomic<int> g_bCloseAfterTransfer; // the last transfer to end closes the main window
// Set by the generate command, read by the download: code freshly generated, and a
// transfer finished since.
extern std::atomic<int> g_bCodeFreshlyGenerated;
extern std::atomic<int> g_bTransferFinished;

// A dialog that accepts uploaded panel projects while it is open; user-interface thread only.
extern QPointer<QObject> g_pUploadReceiver;

// The projects being downloaded, by path (letter case ignored). Thread-safe.
bool IsDownloadRunning(const QString& projectPath);
void RegisterDownload(const QString& projectPath);
void UnregisterDownload(const QString& projectPath);
