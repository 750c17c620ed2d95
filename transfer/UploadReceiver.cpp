/*
 * Keeps a table from receiver object to handler and asks the handler of the object in
 * g_pUploadReceiver when an upload ends. The table has no lock, so all calls belong on the
 * user-interface thread.
 */
#include "UploadReceiver.h"

#include "TransferState.h"

#include <QHash>

namespace {

QHash<QObject*, UploadReceiverHandler>& handlers()
{
    static QHash<QObject*, UploadReceiverHandler> table;
    return table;
}

}  // namespace

void setUploadReceiverHandler(QObject* receiver, UploadReceiverHandler handler)
{
    if (!receiver)
        return;
    // Replacing a handler adds no second connection. Without the removal on destruction, a later
    // object at the same address would find the old handler.
    if (!handlers().contains(receiver))
        QObject::connect(receiver, &QObject::destroyed, [receiver] { handlers().remove(receiver); });
    if (handler)
        handlers().insert(receiver, std::move(handler));
    else
        handlers().remove(receiver);
}

bool uploadReceiverWaiting() { return !g_pUploadReceiver.isNull(); }

int notifyUploadReceiver(int number, const QString& folder)
{
    QObject* receiver = g_pUploadReceiver.data();
    if (!receiver)
        return 0;
    const auto it = handlers().constFind(receiver);
    if (it == handlers().constEnd())
        return 0;
    // A copy: the handler may replace itself.
    const UploadReceiverHandler handler = it.value();
    return handler(number, folder);
}
