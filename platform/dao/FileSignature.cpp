#include "FileSignature.h"

#include "HeldTemporary.h"

#include <QFile>
#include <QFileInfo>

namespace dao {

FileFormat detectFileFormat(const QByteArray& head)
{
    if (head.isEmpty())
        return FileFormat::Empty;
    if (head.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return FileFormat::SQLite;
    const QByteArray at4 = head.mid(4, 15);
    if (at4 == "Standard ACE DB")
        return FileFormat::Ace;
    // The engine version at 0x14 tells the page layout; any later version is no Jet.
    if (at4 == "Standard Jet DB" && head.size() > 0x14) {
        if (head.at(0x14) == 0)
            return FileFormat::Jet3;
        if (head.at(0x14) == 1)
            return FileFormat::Jet4;
    }
    return FileFormat::Unknown;
}

FileFormat detectFileFormat(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return FileFormat::Missing;
    if (!info.isFile())
        return FileFormat::Unknown;
    // A database this process holds is one of ours; closing a look at its header would drop
    // the hold.
    if (fileHeldHere(path))
        return FileFormat::SQLite;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileFormat::Unreadable;
    return detectFileFormat(file.read(32));
}

}  // namespace dao
