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

namespace {

// Pumps when the last pump timed by sincePump lies at least PumpIntervalMs back.
void pumpWhenDue(QElapsedTimer& sincePump)
{
    if (sincePump.isValid() && !sincePump.hasExpired(PumpIntervalMs))
        return;
    sincePump.start();
    PumpPendingMessages();
}

}  // namespace

void PumpPendingMessagesThrottled()
{
    thread_local QElapsedTimer sincePump;
    pumpWhenDue(sincePump);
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
    pumpWhenDue(m_sincePump);
}
