#pragma once
// The objects of a payload read on another thread and handed out in order as each is
// checked: a large paste writes the first objects while the reader is still on the rest.
// Damage is found only where the reader reaches it, so the caller must be able to take back
// what it did with the objects it was handed before.
//
//     ClipboardObjectStream stream(bytes);
//     while (auto object = stream.next()) ...   // in the payload's order
//     if (stream.refused()) ...                 // take it all back
#include "ClipboardPayload.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class ClipboardObjectStream {
public:
    explicit ClipboardObjectStream(QByteArray bytes);
    // Stops the reader and waits for it.
    ~ClipboardObjectStream();
    ClipboardObjectStream(const ClipboardObjectStream&) = delete;
    ClipboardObjectStream& operator=(const ClipboardObjectStream&) = delete;

    // The objects the payload says it holds.
    quint32 count() const { return m_count; }
    // The next object, waiting for the reader; null after the last one and once the
    // payload is refused.
    std::unique_ptr<CClipboardData> next();
    // Whether the reader is through the whole payload, without waiting.
    bool finished() const;
    // Whether the payload was refused; final once finished().
    bool refused() const;

private:
    void read();

    // After the start only the reading thread touches the reader.
    ClipPayloadReader m_reader;
    const quint32 m_count;
    mutable std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::unique_ptr<CClipboardData>> m_objects;  // guarded by m_mutex
    bool m_finished = false;                                 // guarded by m_mutex
    bool m_refused = false;                                  // guarded by m_mutex
    bool m_stop = false;                                     // guarded by m_mutex
    // Without a thread to be had the objects are read as next() asks for them.
    bool m_inline = false;
    std::thread m_thread;
};
