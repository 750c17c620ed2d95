#pragma once
// The window registered in g_pUploadReceiver answers through its handler when a VISU
// upload ends: (n, upload folder) when an upload is present, (-1, "") otherwise. A non-zero
// answer means it took the upload. User-interface thread only.
#include <QObject>
#include <QString>

#include <functional>

using UploadReceiverHandler = std::function<int(int number, const QString& folder)>;

// The handler lives as long as the receiver does (or until replaced).
void setUploadReceiverHandler(QObject* receiver, UploadReceiverHandler handler);
// The registered receiver's answer; 0 when none is registered or it has no handler.
int notifyUploadReceiver(int number, const QString& folder);
bool uploadReceiverWaiting();
