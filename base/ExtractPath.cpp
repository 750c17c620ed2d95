#include "ExtractPath.h"

#include <algorithm>

QString& g_ExtractPath(QString& path)
{
    // After the last separator, not where the file name first occurs: folder names may
    // contain it ("C:\a.mdb.old\a.mdb").
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    path.truncate(cut + 1);
    return path;
}
