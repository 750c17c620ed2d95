#include "PumpPendingMessages.h"

#include "ClipboardDocument.h"

#include <QCoreApplication>
#include <QThread>

void PumpPendingMessages()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    QCoreApplication::processEvents();
}

void PumpPendingMessagesThrottled()
{
    thread_local QElapsedTimer sincePump;
    if (sincePump.isValid() && !sincePump.hasExpired(PumpIntervalMs))
        return;
    sincePump.start();
    PumpPendingMessages();
}

DocumentOperation::DocumentOperation(ClipboardDocument& document, unsigned textId, int steps) : m_document(document)
{
    if (document.isBusy())
        return;
    m_started = true;
    document.setBusy(true);
    m_progress = startProgress(textId, steps);
}

DocumentOperation::~DocumentOperation()
{
    m_progress.reset();
    if (m_started)
        m_document.setBusy(false);
}

void DocumentOperation::step()
{
    // Without a status bar the progress is silent and pumps nothing itself.
    if (m_progress)
        m_progress->StepIt();
    if (m_sincePump.isValid() && !m_sincePump.hasExpired(PumpIntervalMs))
        return;
    m_sincePump.start();
    PumpPendingMessages();
}
