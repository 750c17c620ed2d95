#include "ClipCollectSupport.h"

namespace clipcollect {

qint32 idAfterLetter(QStringView text)
{
    if (text.size() < 2)
        return 0;
    qsizetype i = 1;
    while (i < text.size() && text[i].isSpace())
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    while (i < text.size() && text[i].isDigit() && i - start < 11)
        ++i;
    bool ok = false;
    const qint64 v = text.mid(start, i - start).toLongLong(&ok);
    return ok && v >= INT32_MIN && v <= INT32_MAX ? qint32(v) : 0;
}

}  // namespace clipcollect
