#include "TempDirectory.h"

#include "PathJoin.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>

QString makeTempDirectory(const QString& parent, const QString& prefix)
{
    if (prefix.contains(u'/') || prefix.contains(u'\\')) {
        errno = EINVAL;
        return {};
    }
    QString folder = parent;
    if (folder.isEmpty()) {
        // Not QDir::tempPath(): it answers "" for a missing $TMPDIR, which would put the
        // folder into the current directory.
        folder = qEnvironmentVariable("TMPDIR");
        if (folder.isEmpty())
            folder = QStringLiteral("/tmp");
    }
    QByteArray pattern = QFile::encodeName(joinPath(folder, prefix + QStringLiteral("XXXXXX")));
    if (!mkdtemp(pattern.data()))
        return {};
    return QFile::decodeName(pattern);
}
