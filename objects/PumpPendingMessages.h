#pragma once
// Keeping the windows alive during a long operation on a document (copy, paste, delete,
// where-used) without letting anything else run on the same document in the middle.
//
//     DocumentOperation operation(document, textId, steps);
//     if (!operation.started()) return -1;     // another operation runs on it
//     for (...) { ...; operation.step(); }     // or PumpPendingMessages()
#include "ProgressSink.h"

#include <QElapsedTimer>

#include <memory>

class ClipboardDocument;

// Lets the events waiting on the user-interface thread run and returns when none is
// left. While an operation's progress shows, the user's input and close requests are
// refused, not delivered later.
void PumpPendingMessages();
// The same for loops of many short steps: pumps only when the last pump through this
// call lies at least PumpIntervalMs back, so the windows keep up without a pump per step.
void PumpPendingMessagesThrottled();
inline constexpr int PumpIntervalMs = 30;

class DocumentOperation {
public:
    // Marks the document busy and shows the progress (text textId, steps steps); does
    // neither when the document is busy already.
    DocumentOperation(ClipboardDocument& document, unsigned textId, int steps);
    ~DocumentOperation();
    DocumentOperation(const DocumentOperation&) = delete;
    DocumentOperation& operator=(const DocumentOperation&) = delete;

    bool started() const { return m_started; }
    // One step done; lets waiting events run (the first step always, later ones at most
    // once per PumpIntervalMs).
    void step();

private:
    ClipboardDocument& m_document;
    std::unique_ptr<ProgressSink> m_progress;
    bool m_started = false;
    QElapsedTimer m_sincePump;
};
