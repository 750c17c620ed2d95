/*
 * Reads the protocol list and filters it down to the protocols that can be offered.
 * ReadProtocolEntries walks the numbered sections, and ReadProfileList then drops foreign types
 * and entries whose profile fails IsProfileValid. The result is read from the files on each call;
 * nothing is kept here.
 */
#include "ProtocolList.h"

#include "ProfileFile.h"
#include "ProfilePaths.h"

QList<sProtocolEntry> ReadProtocolEntries(const QString& programFolder)
{
    QList<sProtocolEntry> entries;
    const ProfileFile list(protocolListPath(programFolder));
    if (!list.exists())
        return entries;
    // The section count is bounded by the file: a section without a name ends the list.
    for (int n = 0;; ++n) {
        const QString section = QString::number(n);
        const QString name = list.getString(section, QStringLiteral("Name"));
        if (name.isEmpty())
            break;
        const int type = list.getInt(section, QStringLiteral("ProtocolType"), 0);
        // The default of 0 makes a missing type, one without a number and an explicit 0 all end
        // the list.
        if (type == 0)
            break;
        const QString tag = list.getString(section, QStringLiteral("DriverTag"));
        if (tag.isEmpty())
            break;
        // A refused tag skips just its own entry; the sections after it are still read.
        if (!isSafeDriverTag(tag))
            continue;
        // The cast keeps the low 16 bits of the type: 65543 would be stored as 7.
        entries.append({name.left(MaxProtocolNameLength), quint16(type), tag});
    }
    return entries;
}

bool IsProfileValid(const QString& programFolder, const sProtocolEntry& entry)
{
    const QString path = protocolProfilePath(programFolder, entry.driverTag);
    if (path.isEmpty())
        return false;
    // One object serves all twelve lookups below, so they see the same state of the file.
    const ProfileFile profile(path);
    if (!profile.exists())
        return false;
    for (int kind : {1, 2, 4, 8, 16, 32}) {
        const QString section = QStringLiteral("Values%1").arg(kind);
        if (profile.getString(section, QStringLiteral("Read0")).isEmpty()
            || profile.getString(section, QStringLiteral("Write0")).isEmpty())
            return false;
    }
    return true;
}

QList<sProtocolEntry> ReadProfileList(const QString& programFolder, const QList<quint16>& foreignTypes)
{
    QList<sProtocolEntry> kept;
    // The type is tested first, so a foreign entry costs no access to its profile.
    for (const sProtocolEntry& entry : ReadProtocolEntries(programFolder))
        if (!foreignTypes.contains(entry.protocolType) && IsProfileValid(programFolder, entry))
            kept.append(entry);
    return kept;
}

QString ProfileVersion(const QString& profilePath)
{
    // A missing file and a missing key both give an empty version.
    return ProfileFile(profilePath).getString(QStringLiteral("Version"), QStringLiteral("Ver"));
}
