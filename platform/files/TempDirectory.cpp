#include "TempDirectory.h"

#include "PathJoin.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>

QString makeTempDirectory(const QString& parent, const QString& prefix)
{
    if (prefix.contains(u'/') || prefix.contains(u'\\')) {
        errno = EINVAL;
        return {};
    }
    const QString folder = parent.isEmpty() ? QDir::tempPath() : parent;
    QByteArray pattern = QFile::encodeName(joinPath(folder, prefix + QStringLiteral("XXXXXX")));
    if (!mkdtemp(pattern.data()))
        return {};
    return QFile::decodeName(pattern);
}
