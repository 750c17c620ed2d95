#pragma once
// A second program on the same files: this test binary run again on one disabled case,
// which does the other program's part. Signals go through marker files in a folder both
// see. When it runs as root the child gets a mount namespace of its own, so that it may
// mount a small or read-only file system that nobody else sees.
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QThread>

#include <functional>
#include <unistd.h>

namespace safetychild {

inline QString selfPath() { return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(); }

// Starts the disabled case Suite.DISABLED_name with the given variables.
inline void start(QProcess& process, const QString& testName, const QProcessEnvironment& extra, bool ownMounts)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& key : extra.keys())
        env.insert(key, extra.value(key));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args{QStringLiteral("--gtest_filter=") + testName, QStringLiteral("--gtest_also_run_disabled_tests")};
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (ownMounts && ::geteuid() == 0 && !unshare.isEmpty()) {
        args.prepend(selfPath());
        args.prepend(QStringLiteral("--propagation=private"));
        args.prepend(QStringLiteral("--mount"));
        process.start(unshare, args);
    } else {
        process.start(selfPath(), args);
    }
    process.waitForStarted();
}

// Waits until the marker exists or the process ended; true when the marker came.
inline bool waitForMarker(QProcess& process, const QString& marker, int milliseconds = 60000)
{
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(marker)) {
        if (process.state() == QProcess::NotRunning || clock.elapsed() > milliseconds)
            return false;
        process.waitForFinished(10);
    }
    return true;
}

inline void touch(const QString& marker)
{
    QFile file(marker);
    file.open(QIODevice::WriteOnly);
}

// The child's side: waits for the parent's marker.
inline bool waitForParent(const QString& marker, int milliseconds = 60000)
{
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(marker)) {
        if (clock.elapsed() > milliseconds)
            return false;
        QThread::msleep(5);
    }
    return true;
}

}  // namespace safetychild
