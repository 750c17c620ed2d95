/*
 * Keeps the path of the settings file and opens a profile on it for each read or write. The path
 * is either set explicitly or settled as the default on first use.
 */
#include "ProgramSettings.h"

#include "PrivateProfile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <mutex>

namespace {
// Guards the path only, not the reading and writing of the file.
std::mutex g_mutex;
QString g_file;
}  // namespace

namespace ProgramSettings {

QString defaultFile()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/vistrel/vistrel.ini");
}

void setFile(const QString& path)
{
    std::lock_guard lock(g_mutex);
    g_file = path;
    QDir().mkpath(QFileInfo(path).absolutePath());
}

QString file()
{
    std::lock_guard lock(g_mutex);
    // The default is remembered, so later changes of XDG_CONFIG_HOME have no effect. Setting an
    // empty path brings the default back on the next call.
    if (g_file.isEmpty()) {
        g_file = defaultFile();
        QDir().mkpath(QFileInfo(g_file).absolutePath());
    }
    return g_file;
}

// Calls file(), which takes the lock, so it must not be called with g_mutex held: the mutex is not
// recursive.
PrivateProfile profile() { return PrivateProfile(file(), codepage::Utf8); }

int getInt(const QString& section, const QString& key, int defaultValue)
{
    return profile().getInt(section, key, defaultValue);
}

QString getString(const QString& section, const QString& key, const QString& defaultValue)
{
    return profile().getString(section, key, defaultValue);
}

bool writeInt(const QString& section, const QString& key, int value)
{
    return profile().writeInt(section, key, value);
}

bool writeString(const QString& section, const QString& key, const QString& value)
{
    return profile().writeString(section, key, value);
}

}  // namespace ProgramSettings
