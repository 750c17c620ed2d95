#include "ProfileWriteAside.h"

#include <QDir>
#include <QFileInfo>
#include <QThreadPool>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <system_error>

namespace {

std::atomic<int> g_pending{0};
std::mutex g_mutex;
std::condition_variable g_finished;
std::multiset<QString> g_files;  // guarded by g_mutex
thread_local bool t_writing = false;

// One spelling per file: a path written otherwise must still wait.
QString fileKey(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()).toCaseFolded(); }

// The file's key, noted as being written.
QString enter(const QString& path)
{
    QString key = fileKey(path);
    std::lock_guard lock(g_mutex);
    g_files.insert(key);
    ++g_pending;
    return key;
}

void finish(const QString& key)
{
    {
        std::lock_guard lock(g_mutex);
        g_files.erase(g_files.find(key));
        --g_pending;
    }
    g_finished.notify_all();
}

bool writeAs(const QString& key, const std::function<bool()>& write)
{
    t_writing = true;
    const bool ok = write();
    t_writing = false;
    finish(key);
    return ok;
}

// The writes nobody waits for, on threads of their own: a pool that is busy with work that
// reads the file would never get to them.
QThreadPool& startedWrites()
{
    static QThreadPool pool;
    return pool;
}

}  // namespace

ProfileWriteAside::ProfileWriteAside(const QString& path, std::function<bool()> write)
{
    const QString key = enter(path);
    try {
        m_done = std::async(std::launch::async, [key, write] { return writeAs(key, write); });
    } catch (const std::system_error&) {
        // No thread to be had: written here and now.
        finish(key);
        std::promise<bool> done;
        done.set_value(write());
        m_done = done.get_future();
    }
}

ProfileWriteAside::~ProfileWriteAside() { wait(); }

void ProfileWriteAside::start(const QString& path, std::function<bool()> write)
{
    const QString key = enter(path);
    startedWrites().start([key, write = std::move(write)] { writeAs(key, write); });
}

void ProfileWriteAside::waitForStarted() { startedWrites().waitForDone(); }

bool ProfileWriteAside::wait()
{
    if (m_done.valid())
        m_result = m_done.get();
    return m_result;
}

void ProfileWriteAside::waitForFile(const QString& path)
{
    if (t_writing || g_pending.load() == 0)
        return;
    const QString key = fileKey(path);
    std::unique_lock lock(g_mutex);
    g_finished.wait(lock, [&key] { return g_files.find(key) == g_files.end(); });
}
