#include "PathJoin.h"

QString toSlashes(const QString& name)
{
    QString out = name;
    out.replace(u'\\', u'/');
    return out;
}

QString joinPath(const QString& folder, const QString& name)
{
    QString joined = toSlashes(folder);
    if (!joined.isEmpty() && !name.isEmpty())
        joined += u'/';
    joined += toSlashes(name);
    QString out;
    out.reserve(joined.size());
    for (QChar c : joined)
        if (c != u'/' || !out.endsWith(u'/'))
            out += c;
    return out;
}
