/*
 * Runs a payload reader on a thread of its own and passes its objects to the consumer through a
 * queue guarded by a mutex. read() appends until the reader returns null, while next() waits for
 * an object or the end and takes from the front. If no thread can be started, next() drives the
 * reader itself.
 */
#include "ClipboardObjectStream.h"

#include <system_error>

ClipboardObjectStream::ClipboardObjectStream(QByteArray bytes)
    : m_reader(std::move(bytes)), m_count(m_reader.count())
{
    try {
        m_thread = std::thread([this] { read(); });
    } catch (const std::system_error&) {
        m_inline = true;
    }
}

ClipboardObjectStream::~ClipboardObjectStream()
{
    {
        std::lock_guard lock(m_mutex);
        // Looked at only between objects, so the join below waits for the one being read.
        m_stop = true;
    }
    if (m_thread.joinable())
        m_thread.join();
}

void ClipboardObjectStream::read()
{
    for (;;) {
        // Read without the lock, so that next() can hand out queued objects meanwhile.
        std::unique_ptr<CClipboardData> object = m_reader.next();
        {
            std::lock_guard lock(m_mutex);
            if (!object) {
                m_finished = true;
                m_refused = m_reader.refused();
            } else {
                m_objects.push_back(std::move(object));
            }
        }
        m_ready.notify_one();
        std::lock_guard lock(m_mutex);
        if (m_finished || m_stop)
            return;
    }
}

std::unique_ptr<CClipboardData> ClipboardObjectStream::next()
{
    std::unique_lock lock(m_mutex);
    if (m_inline) {
        if (m_finished)
            return nullptr;
        std::unique_ptr<CClipboardData> object = m_reader.next();
        if (!object) {
            m_finished = true;
            m_refused = m_reader.refused();
        }
        return object;
    }
    // Objects queued before a refusal are still handed out; null comes once the queue is empty.
    m_ready.wait(lock, [this] { return !m_objects.empty() || m_finished; });
    if (m_objects.empty())
        return nullptr;
    std::unique_ptr<CClipboardData> object = std::move(m_objects.front());
    m_objects.pop_front();
    return object;
}

bool ClipboardObjectStream::finished() const
{
    std::lock_guard lock(m_mutex);
    return m_finished;
}

bool ClipboardObjectStream::refused() const
{
    std::lock_guard lock(m_mutex);
    return m_refused;
}
