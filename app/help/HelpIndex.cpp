/*
 * Builds an INI file that maps help numbers to .chm names. The map files are listed first and
 * their count and newest time compared with the index; only on a difference is the old index
 * removed and written again through one batch. That batch is also the lookup for numbers already
 * seen, so a duplicate ends up in the error section and the first entry stays.
 */
#include "HelpIndex.h"

#include "PrivateProfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace {

const QString Info = QStringLiteral("Info");
const QString FileCount = QStringLiteral("FileCount");
const QString HelpFile = QStringLiteral("HelpFile");
const QString Errors = QStringLiteral("Errors");
constexpr int MaxLine = 1023;

}  // namespace

bool UpdateHelpIndex(const QString& mapFolder, const QString& indexPath)
{
    // The name order makes the result repeatable: when two files define one number, the first by
    // name keeps it.
    const QFileInfoList maps = QDir(mapFolder).entryInfoList({QStringLiteral("*.hm")}, QDir::Files,
                                                              QDir::Name | QDir::IgnoreCase);
    QDateTime newest;
    for (const QFileInfo& map : maps) {
        if (!newest.isValid() || map.lastModified() > newest)
            newest = map.lastModified();
    }

    int fileCount = 0;
    QDateTime indexTime;
    const QFileInfo index(indexPath);
    if (index.exists()) {
        indexTime = index.lastModified();
        // This comes before the freshness check, so a read-only index becomes writable even when
        // it turns out to be current.
        QFile::setPermissions(indexPath, QFile::permissions(indexPath) | QFile::WriteOwner);
        fileCount = PrivateProfile(indexPath).getInt(Info, FileCount, 0);
    }
    // A deleted map file shows only through the count, such as 12 stored against 11 found, because
    // the newest time may not change. Without map files an existing index is kept.
    if (maps.isEmpty() || (fileCount == maps.size() && indexTime.isValid() && indexTime >= newest))
        return false;

    QFile::remove(indexPath);
    // Thousands of keys: one parse, one store.
    const PrivateProfile profile(indexPath);
    PrivateProfile::Batch ini(profile);
    ini.writeString(Info, FileCount, QString::number(maps.size()));

    static const QRegularExpression define(QStringLiteral("^#define\\s+\\S+\\s+([+-]?\\d+)"));
    int errors = 0;
    for (const QFileInfo& map : maps) {
        QFile file(map.filePath());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        const QString title = map.completeBaseName();
        const QString helpFile = title + QStringLiteral(".chm");
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QString line = in.readLine().left(MaxLine);
            const QString trimmed = QString(line).remove(QRegularExpression(QStringLiteral("^\\s+")));
            const QRegularExpressionMatch m = define.match(trimmed);
            if (!m.hasMatch())
                continue;
            const long long number = m.captured(1).toLongLong();
            // Zero also covers a number too large for long long, since toLongLong returns 0 on
            // failure.
            if (number == 0)
                continue;
            const QString section = QString::number(number);
            // The duplicate check relies on the batch returning values that are not committed yet.
            const QString stored = ini.getString(section, HelpFile);
            if (!stored.isEmpty()) {
                ++errors;
                ini.writeString(Errors, QStringLiteral("Error%1").arg(errors),
                                QStringLiteral("ID %1 re-definition: in file %2 (noticed in %3)")
                                    .arg(number)
                                    .arg(helpFile, stored));
            } else {
                ini.writeString(section, HelpFile, helpFile);
            }
        }
    }
    ini.commit();
    return true;
}
